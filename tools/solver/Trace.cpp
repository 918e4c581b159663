/*
 * Replays recorded input through a fresh session and samples where the avatar stands, turning the
 * run into a plan. Book spots are added as the landed count grows and runner lanes are overwritten
 * within each half second, so both end up in the form that Play reads. Sampling ends with a win, a
 * loss or the last recorded frame.
 */
#include "tools/solver/Trace.h"

#include "game/flow/PlayerDataManager.h"
#include "game/level/BookLevel.h"

namespace solver {

std::optional<Traced> Trace(const std::filesystem::path& contentDir, const engine::Replay& replay) {
    const engine::ReplayStart& start = replay.Start();
    const auto level = start.store.find(PlayerDataManager::LEVEL_DATA_KEY);
    if ((start.mode != "book" && start.mode != "runner") || level == start.store.end()) {
        return std::nullopt;
    }
    Traced traced;
    traced.kind = start.mode == "runner" ? Kind::Runner : Kind::Book;
    traced.level = level->second;
    traced.seed = start.seed.value_or(1);
    Session session(contentDir, traced.kind, traced.level, traced.seed);
    using GS = MainGameManager::GAME_STATE;
    float playTime = 0.0f;
    for (int frame = 0; frame < replay.Length() && traced.result == Result::Playing; ++frame) {
        // Events go in before the step, since the session takes them for the coming frame.
        if (auto events = replay.Frames().find(frame); events != replay.Frames().end()) {
            for (const engine::InputEvent& event : events->second) {
                session.Queue(event);
            }
        }
        session.Step();
        MainGameManager* game = session.Manager();
        const engine::Transform* avatar = session.Avatar();
        if (game == nullptr || avatar == nullptr) {
            continue;
        }
        const glm::vec3 at = avatar->Position();
        const bool ended = game->InGameState(GS::END) || game->InGameState(GS::DEAD);
        if (traced.kind == Kind::Book) {
            const BookLevel* book = game->CurrentBookLevel();
            const std::size_t landed =
                book != nullptr ? static_cast<std::size_t>(book->CurrentFallingIndex()) : 0;
            // A loss leaves the avatar where it stood for the page that hit it.
            const std::size_t known = landed + (game->InGameState(GS::DEAD) ? 1 : 0);
            if (game->InGameState(GS::PLAYING) || ended) {
                // Fills up to the count, so pages landing in one frame share a spot. A loss with
                // two pages landed makes known 3, adding the spot for the page that hit.
                while (traced.plan.spots.size() < known) {
                    traced.plan.spots.emplace_back(at.x, at.z);
                }
            }
        } else if (game->InGameState(GS::PLAYING)) {
            playTime += kStep;
            const auto slot = static_cast<std::size_t>(playTime / kLaneSlot);
            // Growing the list fills new slots with the current x. The write below then repeats
            // each frame, so the slot keeps its last position: 0.75 seconds falls in slot 1.
            traced.plan.lanes.resize(slot + 1, at.x);
            traced.plan.lanes[slot] = at.x;
        }
        if (ended) {
            traced.result = game->InGameState(GS::END) ? Result::Won : Result::Lost;
        }
    }
    // Without a single sample there is no plan to hand back.
    if (traced.plan.spots.empty() && traced.plan.lanes.empty()) {
        return std::nullopt;
    }
    return traced;
}

} // namespace solver
