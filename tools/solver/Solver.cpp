#include "tools/solver/Solver.h"

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/BookLevel.h"
#include "game/level/FinishLine.h"
#include "game/level/RunnerLevel.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace solver {

namespace {

// Spots the avatar can stand on between the book's rims, and the lane positions of a runner.
constexpr float kSpotXs[] = {-4.5f, -4.25f, -4.0f, -3.75f, -3.5f, -3.25f, -3.0f, -2.75f, -2.5f, -2.25f,
                             -2.0f, -1.75f, -1.5f, -1.25f, -1.0f, -0.75f, -0.5f, -0.25f, 0.0f,  0.25f,
                             0.5f,  0.75f,  1.0f,  1.25f,  1.5f,  1.75f,  2.0f,  2.25f,  2.5f,  2.75f,
                             3.0f,  3.25f,  3.5f,  3.75f,  4.0f,  4.25f,  4.5f};
constexpr float kSpotZs[] = {-5.8f, -6.6f, -7.4f, -8.2f, -9.0f};
constexpr float kLanes[] = {-1.9f, -1.3f, -0.65f, 0.0f, 0.65f, 1.3f, 1.9f};
// How far from a tooth's landing place a spot must keep: the avatar's radius and some room.
constexpr float kClearance = 0.6f;
// Spots are ranked by their room to the nearest tooth in steps of this much, up to kRoomCap
// (more room than that helps no one), and by their distance from where the avatar is.
constexpr float kRoomStep = 0.1f;
constexpr float kRoomCap = 1.5f;
// A runner check looks this far past the slot it decides; a roomy one looks further, with the
// avatar this far to either side of the lane too.
constexpr float kLookAhead = 0.3f;
constexpr float kLaneLead = 1.2f;
constexpr float kLaneRoom = 0.25f;

// A rectangle on the ground; the y of each vec2 holds a world z.
struct Rect {
    glm::vec2 min;
    glm::vec2 max;
};

class Searcher {
public:
    explicit Searcher(const Search& search) : m_search(search) {}

    std::optional<Found> Run() {
        if (!Probe()) {
            return std::nullopt;
        }
        if (m_search.still) {
            m_plan.spots.assign(m_spotCount, m_start);
            m_plan.lanes.assign(m_spotCount, 0.0f);
        }
        const bool found = m_search.still || (m_search.kind == Kind::Book ? SearchBook() : SearchRunner());
        if (!found) {
            return std::nullopt;
        }
        Session session(m_search.contentDir, m_search.kind, m_search.level, m_search.seed);
        Found result;
        result.plan = m_plan;
        result.outcome = Play(session, m_plan, Stop{}, Way{Steering::Plan, {}, m_search.startWait});
        Count(session);
        result.replay = session.Recording();
        result.runs = m_runs;
        result.frames = m_frames;
        const Result wanted = m_search.lose ? Result::Lost : Result::Won;
        if (!m_search.still && result.outcome.result != wanted) {
            return std::nullopt;
        }
        return result;
    }

private:
    // Counts the probe and the final run too. With maxRuns at 4000, a winning search gets 3999
    // checks after the probe, and the final run may be number 4001.
    void Count(const Session& session) {
        ++m_runs;
        m_frames += session.Frame();
    }

    Outcome Check(const Stop& stop) {
        Session session(m_search.contentDir, m_search.kind, m_search.level, m_search.seed);
        Outcome outcome = Play(session, m_plan, stop, Way{Steering::Plan, {}, m_search.startWait});
        Count(session);
        return outcome;
    }

    // Plays up to the start of play to learn the level: where each book page's teeth land, or how
    // long a runner takes to reach its finish line.
    bool Probe() {
        Session session(m_search.contentDir, m_search.kind, m_search.level, m_search.seed);
        Play(session, m_plan, Stop{0, 0.0f}, Way{Steering::Plan, {}, m_search.startWait});
        Count(session);
        MainGameManager* manager = session.Manager();
        if (manager == nullptr) {
            return false;
        }
        if (m_search.kind == Kind::Book) {
            const BookLevel* level = manager->CurrentBookLevel();
            if (level == nullptr || !level->m_pageRoot) {
                return false;
            }
            const glm::mat4 root = level->m_pageRoot->GetTransform().LocalToWorldMatrix();
            for (std::size_t k = 0; k < level->Pages().size(); ++k) {
                m_footprints.push_back(Landed(*level->Pages()[k], root, level->m_stackHeightDelta * (k + 1)));
            }
            const glm::vec3 start = session.Avatar()->Position();
            m_start = {start.x, start.z};
            m_spotCount = level->Pages().size();
            return true;
        }
        const RunnerLevel* level = manager->CurrentRunnerLevel();
        const FinishLine* finish = session.World().FindFirst<FinishLine>();
        if (level == nullptr || finish == nullptr) {
            return false;
        }
        const float playTime = (finish->GetTransform().Position().z - session.Avatar()->Position().z) / 6.0f;
        m_spotCount = static_cast<std::size_t>(std::ceil(playTime / kLaneSlot)) + 2;
        return true;
    }

    // The ground each tooth of a page covers once the page has landed: the page turned to
    // (-135, 0, 0) about its hinge, lifted by its place in the stack, under the opened page root.
    static std::vector<Rect> Landed(const BookPage& page, const glm::mat4& root, float lift) {
        // Read from right to left: the page is tilted about its hinge, lifted to its place in the
        // stack, then taken into the world by the root.
        const glm::mat4 landed = root * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, lift, 0.0f)) *
                                 glm::mat4_cast(engine::math::FromEuler({-135.0f, 0.0f, 0.0f}));
        std::vector<Rect> rects;
        for (const auto& handle : page.Colliders()) {
            const auto* box = dynamic_cast<const engine::BoxCollider*>(handle.Get());
            if (box == nullptr) {
                continue;
            }
            const engine::Transform& tooth = box->GetTransform();
            // Uses the tooth's placement relative to its parent, not its world pose, because the
            // landed matrix supplies where the page will be after its fall.
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), tooth.LocalPosition()) *
                                    glm::mat4_cast(tooth.LocalRotation()) *
                                    glm::scale(glm::mat4(1.0f), tooth.LocalScale());
            // Starts inside out, so the first corner sets both bounds.
            Rect rect{glm::vec2(1e9f), glm::vec2(-1e9f)};
            // The three low bits of the index choose the side on x, y and z: corner 5 is binary
            // 101, giving (+1, -1, +1). Halving the size makes these offsets from the box's
            // centre.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                     (corner & 4) ? 1.0f : -1.0f);
                const glm::vec4 p =
                    landed * local * glm::vec4(box->Center() + sign * box->Size() * 0.5f, 1.0f);
                // Height is dropped, and the bounds follow the axes, so a tooth turned on the
                // ground gets a rectangle somewhat larger than itself.
                rect.min = glm::min(rect.min, glm::vec2(p.x, p.z));
                rect.max = glm::max(rect.max, glm::vec2(p.x, p.z));
            }
            rects.push_back(rect);
        }
        return rects;
    }

    // The distance from the spot to the nearest tooth of the page once it has landed.
    float Room(std::size_t page, glm::vec2 spot) const {
        float room = 1e9f;
        for (const Rect& rect : m_footprints[page]) {
            room = std::min(room, glm::length(spot - glm::clamp(spot, rect.min, rect.max)));
        }
        return room;
    }

    bool SearchBook() {
        m_plan.spots.assign(m_spotCount, m_start);
        // To lose, only the first page matters: the spots its teeth will cover are tried, nearest
        // first, until one run is lost. The grid has 37 by 5 spots, so this takes at most 185
        // runs.
        if (m_search.lose) {
            for (glm::vec2 spot : Candidates(0, m_start, false)) {
                m_plan.spots[0] = spot;
                if (Check(Stop{1, std::nullopt}).result == Result::Lost) {
                    return true;
                }
            }
            return false;
        }
        return BookFrom(0, m_start);
    }

    std::vector<glm::vec2> Candidates(std::size_t page, glm::vec2 from, bool clear) const {
        struct Ranked {
            glm::vec2 spot;
            int room;
            float distance;
        };
        std::vector<Ranked> ranked;
        for (float z : kSpotZs) {
            for (float x : kSpotXs) {
                const float room = Room(page, {x, z});
                if ((room >= kClearance) == clear) {
                    ranked.push_back({{x, z},
                                      clear ? static_cast<int>(std::min(room, kRoomCap) / kRoomStep) : 0,
                                      glm::length(glm::vec2(x, z) - from)});
                }
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            return a.room != b.room ? a.room > b.room : a.distance < b.distance;
        });
        std::vector<glm::vec2> spots;
        spots.reserve(ranked.size());
        for (const Ranked& each : ranked) {
            spots.push_back(each.spot);
        }
        return spots;
    }

    // Settles one page and recurses for the next, with the spots of earlier pages already fixed by
    // the callers. Returning false sends the caller on to its own next candidate.
    bool BookFrom(std::size_t page, glm::vec2 from) {
        if (page == m_spotCount) {
            return true;
        }
        for (glm::vec2 spot : Candidates(page, from, true)) {
            // Once the allowance is used up, each level of the recursion returns here before
            // another run, so the whole search unwinds.
            if (m_runs >= m_search.maxRuns) {
                return false;
            }
            m_plan.spots[page] = spot;
            // Later pages hold the same spot, which also wipes what a failed deeper branch left in
            // the plan.
            for (std::size_t later = page + 1; later < m_spotCount; ++later) {
                m_plan.spots[later] = spot;
            }
            // The footprints only narrow the choice; the run shows whether the avatar really
            // survives. For page index 2 it stops at 3 landed pages, and a run that got stuck with
            // only 2 landed does not pass.
            const Outcome outcome = Check(Stop{static_cast<int>(page) + 1, std::nullopt});
            const bool passed =
                outcome.result == Result::Won ||
                (outcome.result != Result::Lost && outcome.pagesLanded > static_cast<int>(page));
            if (passed && BookFrom(page + 1, spot)) {
                return true;
            }
        }
        return false;
    }

    bool SearchRunner() {
        m_plan.lanes.assign(m_spotCount, 0.0f);
        if (m_search.lose) {
            // Holds one lane for the whole run and takes the first that loses. With 23 slots each
            // run may last 11.5 s of play.
            for (float lane : kLanes) {
                m_plan.lanes.assign(m_spotCount, lane);
                if (Check(Stop{std::nullopt, static_cast<float>(m_spotCount) * kLaneSlot}).result ==
                    Result::Lost) {
                    return true;
                }
            }
            return false;
        }
        return RunnerFrom(0, 0.0f);
    }

    void Hold(std::size_t slot, float lane) {
        for (std::size_t later = slot; later < m_spotCount; ++later) {
            m_plan.lanes[later] = lane;
        }
    }

    // Holding `lane` from `slot` on (the plan before it kept) outlasts the slot by `ahead` seconds,
    // or wins.
    bool Holds(std::size_t slot, float lane, float ahead) {
        Hold(slot, lane);
        return Check(Stop{std::nullopt, static_cast<float>(slot + 1) * kLaneSlot + ahead}).result !=
               Result::Lost;
    }

    // Keeps the lane while it stays clear, nearest lanes first. A lane is first held only if it
    // stays clear well ahead with room to both sides, so that lanes change early and a little off
    // still passes; only where no lane does is the short look ahead without room taken.
    bool RunnerFrom(std::size_t slot, float from) {
        if (slot == m_spotCount) {
            return true;
        }
        std::vector<float> lanes(std::begin(kLanes), std::end(kLanes));
        std::stable_sort(lanes.begin(), lanes.end(),
                         [from](float a, float b) { return std::fabs(a - from) < std::fabs(b - from); });
        for (const bool roomy : {true, false}) {
            for (float lane : lanes) {
                if (m_runs >= m_search.maxRuns) {
                    return false;
                }
                const float ahead = roomy ? kLaneLead : kLookAhead;
                bool holds = true;
                for (float side :
                     roomy ? std::vector<float>{-kLaneRoom, kLaneRoom, 0.0f} : std::vector<float>{0.0f}) {
                    holds = holds && Holds(slot, lane + side, ahead);
                }
                if (holds && RunnerFrom(slot + 1, lane)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Held by reference, so the Search must outlive the Searcher, as it does within Solve.
    const Search& m_search;
    Plan m_plan;
    // One list per page, in page order; filled by the probe on book levels only.
    std::vector<std::vector<Rect>> m_footprints;
    glm::vec2 m_start{0.0f};
    // How many choices a plan needs: the pages of a book, or the half-second slots of a runner.
    std::size_t m_spotCount = 0;
    int m_runs = 0;
    long long m_frames = 0;
};

} // namespace

std::optional<Found> Solve(const Search& search) {
    return Searcher(search).Run();
}

} // namespace solver
