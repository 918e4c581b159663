/*
 * Judges levels in two rounds of RunTasks and turns the outcomes into a table and one pass or
 * fail. The first round studies each level: it counts obstacles, searches for a winning plan and
 * traces the stored replay. The second plays those plans as seeded players, in batches. Tasks may
 * run in forked processes, so what they learn comes back as one line of text each, written by
 * StudyLevel or the play lambda and read by ReadStudy or the tally loop. A writer and its reader
 * must keep the same field order.
 */
#include "tools/judge/Judge.h"

#include "engine/input/Replay.h"
#include "game/level/Obstacle.h"
#include "tools/judge/Workers.h"
#include "tools/solver/Solver.h"
#include "tools/solver/Trace.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

namespace judge {

namespace {

// Seeds a task plays at most, so the work spreads over the workers.
constexpr int kSeedsPerTask = 10;
constexpr double kStillOrRandomCap = 0.05;
constexpr double kStoredFloor = 0.90;

struct Level {
    solver::Kind kind;
    int number;
};

// These words are also the start of the stored replays' file names, so changing one changes which
// files are looked up.
std::string KindName(solver::Kind kind) {
    return kind == solver::Kind::Runner ? "runner" : "book";
}

// Each list is written as its length and then its values, so the reader knows where it ends. One
// spot at (0.5, 0.25) with lanes 1 and 2 gives "1 0.5 0.25 2 1 2".
std::string Encode(const solver::Plan& plan) {
    std::ostringstream text;
    text << plan.spots.size();
    for (glm::vec2 spot : plan.spots) {
        text << ' ' << spot.x << ' ' << spot.y;
    }
    text << ' ' << plan.lanes.size();
    for (float lane : plan.lanes) {
        text << ' ' << lane;
    }
    return text.str();
}

// Takes exactly the fields Encode wrote and leaves the stream at the next one, which lets
// ReadStudy read two plans from a single line.
solver::Plan Decode(std::istream& text) {
    solver::Plan plan;
    std::size_t count = 0;
    text >> count;
    plan.spots.resize(count);
    for (glm::vec2& spot : plan.spots) {
        text >> spot.x >> spot.y;
    }
    text >> count;
    plan.lanes.resize(count);
    for (float& lane : plan.lanes) {
        text >> lane;
    }
    return plan;
}

// What is learnt of a level before it is played many times.
struct Study {
    // Stays false when the search was skipped as well as when it found nothing; the plan, runs and
    // play time below mean something only when it is true.
    bool solved = false;
    int solverRuns = 0;
    float playTime = 0.0f;
    int obstacles = 0;
    solver::Plan plan;
    // The stored replay: whether there is one, what it comes to, and its line.
    bool stored = false;
    // Playing also fills this field when there is no stored replay, so check the stored flag
    // first.
    solver::Result storedResult = solver::Result::Playing;
    solver::Plan storedLine;
};

// Level 3 of the runner kind is looked up as replays/runner_3.json under the content directory.
std::filesystem::path StoredReplay(const Settings& settings, const Level& level) {
    return settings.contentDir / "replays" /
           (KindName(level.kind) + "_" + std::to_string(level.number) + ".json");
}

// Runs as a task, possibly in a forked child, where changes to memory are lost to the parent;
// everything learnt must therefore go into the returned line, which ReadStudy takes apart.
std::string StudyLevel(const Settings& settings, const Level& level) {
    std::ostringstream text;
    int obstacles = 0;
    {
        // This session exists just to count obstacles, inactive ones presumably aside from play.
        // Its own block ends it before the search and the trace set up their runs.
        solver::Session session(settings.contentDir, level.kind, level.number, 1);
        solver::Play(session, {}, solver::Stop{0, 0.0f});
        obstacles = static_cast<int>(session.World().FindAll<Obstacle>(true).size());
    }
    solver::Plan plan;
    int runs = 0;
    float playTime = 0.0f;
    bool solved = false;
    if (!settings.storedOnly) {
        solver::Search search;
        search.contentDir = settings.contentDir;
        search.kind = level.kind;
        search.level = level.number;
        search.startWait = settings.startWait;
        if (const std::optional<solver::Found> found = solver::Solve(search)) {
            solved = true;
            plan = found->plan;
            runs = found->runs;
            playTime = found->outcome.playTime;
        }
    }
    // An unsolved level still writes all these fields, with zeros and an empty plan, so the stored
    // replay's fields keep their place in the line.
    text << solved << ' ' << runs << ' ' << playTime << ' ' << obstacles << ' ' << Encode(plan);
    engine::Replay::LoadResult loaded = engine::Replay::Load(StoredReplay(settings, level));
    std::optional<solver::Traced> traced;
    if (loaded.replay) {
        traced = solver::Trace(settings.contentDir, *loaded.replay);
    }
    text << ' ' << traced.has_value() << ' '
         << static_cast<int>(traced ? traced->result : solver::Result::Playing) << ' '
         << Encode(traced ? traced->plan : solver::Plan{});
    return text.str();
}

// Mirrors the order in which StudyLevel writes; a field added there has to be read here at the
// same position.
Study ReadStudy(const std::string& line) {
    std::istringstream text(line);
    Study study;
    text >> study.solved >> study.solverRuns >> study.playTime >> study.obstacles;
    study.plan = Decode(text);
    int result = 0;
    text >> study.stored >> result;
    study.storedResult = static_cast<solver::Result>(result);
    study.storedLine = Decode(text);
    return study;
}

// A column without plays shows a dash, which also avoids dividing by zero. 2 wins of 3 show as
// "67%".
std::string Percent(int wins, int runs) {
    if (runs == 0) {
        return "-";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * wins / runs);
    return text;
}

} // namespace

// The first two follow the solver's plan with a delay and an aiming error; the other two take no
// skill values. The names "still" and "random" are compared in Judge to apply the win cap, so
// renaming one here turns its check off.
std::vector<Player> Players(float startWait) {
    return {
        {"150-300ms", {solver::Steering::Plan, {0.15f, 0.30f, 0.03f, 1}, startWait}},
        {"300-450ms", {solver::Steering::Plan, {0.30f, 0.45f, 0.05f, 1}, startWait}},
        {"still", {solver::Steering::Still, {}, startWait}},
        {"random", {solver::Steering::Random, {}, startWait}},
    };
}

// The same numbers as the faster plan player, so that the two columns differ in the line played
// and not in the skill.
solver::Skill StoredSkill() {
    return {0.15f, 0.30f, 0.03f, 1};
}

bool Judge(const Settings& settings, std::ostream& out) {
    std::vector<Level> levels;
    for (solver::Kind kind : settings.kinds) {
        for (int n = settings.firstLevel; n <= settings.lastLevel; ++n) {
            levels.push_back({kind, n});
        }
    }
    // Results come back by task number, so studied[i], and then studies[i], belongs to levels[i].
    const std::vector<std::string> studied = RunTasks(static_cast<int>(levels.size()), settings.workers,
                                                      [&](int i) { return StudyLevel(settings, levels[i]); });
    std::vector<Study> studies;
    studies.reserve(studied.size());
    for (const std::string& line : studied) {
        studies.push_back(ReadStudy(line));
    }

    // Columns: the players on the solver's line, then the stored replay's line played late and off.
    std::vector<Player> players = settings.storedOnly ? std::vector<Player>{} : Players(settings.startWait);
    // Must stay the last entry: the code below knows the stored column by its position, and the
    // table checks it by its name.
    players.push_back({"stored", {solver::Steering::Plan, StoredSkill(), settings.startWait}});
    struct Task {
        std::size_t level;
        std::size_t player;
        int firstSeed;
        int seeds;
    };
    std::vector<Task> tasks;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t p = 0; p < players.size(); ++p) {
            const bool stored = p + 1 == players.size();
            // The stored column needs a stored replay and the others need a solved level; without
            // that line there is nothing to play, and the pair gets no tasks.
            if (stored ? !studies[l].stored : !studies[l].solved) {
                continue;
            }
            // Seeds count from 1 and the last batch takes what is left: 25 runs become seeds 1-10,
            // 11-20 and 21-25, the last with min(10, 25 - 21 + 1) = 5.
            for (int seed = 1; seed <= settings.runs; seed += kSeedsPerTask) {
                tasks.push_back({l, p, seed, std::min(kSeedsPerTask, settings.runs - seed + 1)});
            }
        }
    }
    const std::vector<std::string> played =
        RunTasks(static_cast<int>(tasks.size()), settings.workers, [&](int i) {
            const Task& task = tasks[static_cast<std::size_t>(i)];
            const Level& level = levels[task.level];
            const bool stored = task.player + 1 == players.size();
            const solver::Plan& plan = stored ? studies[task.level].storedLine : studies[task.level].plan;
            int wins = 0;
            std::ostringstream losses;
            for (int seed = task.firstSeed; seed < task.firstSeed + task.seeds; ++seed) {
                // A copy, so that setting the seed leaves the shared player as it is.
                solver::Way way = players[task.player].way;
                way.skill.seed = static_cast<std::uint64_t>(seed);
                solver::Session session(settings.contentDir, level.kind, level.number, 1);
                const solver::Outcome outcome =
                    solver::Play(session, plan, solver::Stop{std::nullopt, 1e9f}, way);
                wins += outcome.result == solver::Result::Won;
                // A play that ends neither won nor lost adds no time here, yet it still counts
                // among the runs and so lowers the win rate.
                if (outcome.result == solver::Result::Lost) {
                    losses << ' ' << outcome.playTime;
                }
            }
            // The win count comes first, then the play time of each loss: "8 12.5 30.1" is 8 wins
            // and two losses.
            return std::to_string(wins) + losses.str();
        });
    std::map<std::pair<std::size_t, std::size_t>, std::pair<int, int>> tally;
    std::map<std::pair<std::size_t, std::size_t>, std::map<int, int>> lossesAt;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Several batches share one level and player, so their wins and runs are added up under
        // that pair.
        auto& [wins, runs] = tally[{tasks[i].level, tasks[i].player}];
        std::istringstream fields(played[i]);
        int won = 0;
        fields >> won;
        wins += won;
        runs += tasks[i].seeds;
        // The cast drops the fraction, so a loss at 12.5 s is counted under second 12. The loop
        // ends when the line has no more numbers.
        for (float at = 0.0f; fields >> at;) {
            ++lossesAt[{tasks[i].level, tasks[i].player}][static_cast<int>(at)];
        }
    }

    bool passed = true;
    out << "start wait " << settings.startWait << " s, " << settings.runs << " plays per column;";
    for (const Player& player : players) {
        const solver::Skill& skill = player.way.skill;
        // Only players with a reaction time are explained in the heading. Skills are held in
        // seconds and fractions of the screen: 0.15 prints as 150 ms and 0.03 as 3 %.
        if (skill.reactMax > 0.0f) {
            out << ' ' << (player.name == "stored" ? "stored (the stored replay's line)" : player.name)
                << ": " << std::lround(skill.reactMin * 1000) << '-' << std::lround(skill.reactMax * 1000)
                << " ms late, up to " << std::lround(skill.aimError * 100) << " % of the screen off;";
        }
    }
    out << "\n";
    out << std::left << std::setw(10) << "level" << std::right << std::setw(8) << "play s" << std::setw(11)
        << "obstacles" << std::setw(8) << "solver";
    for (const Player& player : players) {
        out << std::setw(11) << player.name;
    }
    out << std::setw(9) << "replay"
        << "\n";
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const Study& study = studies[l];
        std::ostringstream name;
        name << KindName(levels[l].kind) << ' ' << levels[l].number;
        std::ostringstream playTime;
        playTime << std::fixed << std::setprecision(1) << study.playTime;
        out << std::left << std::setw(10) << name.str() << std::right << std::setw(8)
            << (study.solved ? playTime.str() : std::string("-")) << std::setw(11) << study.obstacles
            << std::setw(8)
            << (settings.storedOnly ? std::string("-")
                : study.solved      ? std::to_string(study.solverRuns)
                                    : "none");
        // With only the stored replays asked for, no search was made, so an unsolved level is no
        // failure.
        if (!settings.storedOnly && !study.solved) {
            passed = false;
        }
        for (std::size_t p = 0; p < players.size(); ++p) {
            // A pair that had no tasks is created here as 0 wins of 0 runs, which Percent shows as
            // a dash.
            const auto [wins, runs] = tally[{l, p}];
            out << std::setw(11) << Percent(wins, runs);
            const std::string& column = players[p].name;
            // Exactly 5 % still passes: of 100 plays, 5 wins are accepted and 6 fail. A column
            // without plays is not held against the level.
            if ((column == "still" || column == "random") && runs > 0 && wins > kStillOrRandomCap * runs) {
                passed = false;
            }
            // Unlike the cap above, no plays at all is a failure here. Of 100 plays, 90 wins pass
            // and 89 fail.
            if (column == "stored" && (runs == 0 || wins < kStoredFloor * runs)) {
                passed = false;
            }
        }
        // STUCK covers a replay that ends with the level neither won nor lost.
        const char* replay = !study.stored                                ? "missing"
                             : study.storedResult == solver::Result::Won  ? "wins"
                             : study.storedResult == solver::Result::Lost ? "LOSES"
                                                                          : "STUCK";
        if (!study.stored || study.storedResult != solver::Result::Won) {
            passed = false;
        }
        out << std::setw(9) << replay << "\n";
    }
    if (settings.losses) {
        out << "losses by the second of play they happen in (second: plays):\n";
        // The map's order lists levels as in the table, then players by column, then seconds
        // rising; pairs without a loss do not appear.
        for (const auto& [key, seconds] : lossesAt) {
            out << "  " << KindName(levels[key.first].kind) << ' ' << levels[key.first].number << ", "
                << players[key.second].name << ":";
            for (const auto& [second, count] : seconds) {
                out << ' ' << second << ": " << count;
            }
            out << "\n";
        }
    }
    return passed;
}

} // namespace judge
