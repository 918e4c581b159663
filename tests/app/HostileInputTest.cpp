/*
 * Runs the real program once per table row against files that are damaged, unreadable, endless or
 * the wrong kind, and checks how it ends. The whole set of files is planted first in one temporary
 * folder, so the runs share it. Each row gives the arguments, the exit code and one output line,
 * with {dir} standing for that folder in both texts. The loop picks the default options the row's
 * arguments are added to, expands {dir}, runs the command under a time limit and compares the
 * captured output line by line.
 */
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using topple::test::RunApp;

// Splits at newlines so that a whole line can be compared. A newline at the very end adds no empty
// line, and empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Searches from the start again after each replacement, so dir must not itself contain "{dir}", or
// the loop would not end.
std::string Expand(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        text.replace(at, 5, dir);
    }
    return text;
}

// Files a careless or hostile user may hand the program, each with what the user must see.
TEST(HostileInput, EachBadFileEndsWithItsExitCodeAndOneClearLine) {
    using namespace std::string_view_literals;
    topple::test::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    // A fatal assertion returns only from the lambda, which is why the lambda must return void.
    // The test goes on after a failed mkfifo, but is marked as failed.
    auto fifo = [&dir](const std::string& relative) {
        std::filesystem::create_directories((dir / relative).parent_path());
        ASSERT_EQ(::mkfifo((dir / relative).c_str(), 0600), 0);
    };
    folder.Write("broken.json", "{\"frames\": [\n  {\"frame\": 0, \"events\": []}\n  {\"frame\": 1}]}");
    // The largest 32-bit signed number, so arithmetic on the length could overflow if the program
    // did not cut it to its own limit.
    folder.Write("long.json", R"({"length": 2147483647, "frames": []})");
    // An ordinary file that rows below use as if it were a folder, as in plain/out.json.
    folder.Write("plain", "a file");
    std::filesystem::create_directory(dir / "replays");
    // Opening a pipe for reading normally blocks until someone writes, and nobody does here. The
    // program has to look at the kind of file before it opens it.
    fifo("pipe.json");
    // Reading /dev/zero has no end, so a loader that reads up to the end of the file would hang or
    // run out of memory.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    // The sv suffix keeps the four zero bytes. As a plain C string the text would be cut at the
    // first of them and the store would look whole.
    folder.Write("nul/store.json", "{\"LEVEL_DATA_KEY\": 3}\n\0\0\0\0"sv);
    fifo("pipe/store.json");
    const auto locked = folder.Write("content/scenes/Locked.json", R"({"objects": []})");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Two bad templates in one scene: the load must go on past the first, since rows below expect
    // a line for each and exit code 0.
    folder.Write("content/scenes/Piped.json",
                 R"({"objects": [{"name": "A", "template": "Pipe"}, {"name": "B", "template": "Zero"}]})");
    fifo("content/resources/Pipe.json");
    std::filesystem::create_symlink("/dev/zero", dir / "content/resources/Zero.json");
    // 1e400 is beyond the largest double, about 1.8e308. Column 47 is the last character of that
    // number.
    folder.Write("content/scenes/Huge.json", R"({"objects": [{"name": "Far", "position": [1e400, 0, 0]}]})");
    folder.Write("content/scenes/Null.json", "null");
    folder.Write("content/scenes/Negative.json",
                 R"({"objects": [{"name": "Box", "components": [{"type": "BoxCollider", "fields": )"
                 R"({"Size": [-1, 1, 1]}}]}]})");
    // A chain of copies deeper than the nesting cap, and copies that double at every level.
    for (int i = 0; i < 200; ++i) {
        // Chain0 copies Chain1 and so on down to Chain200, which is well past the 128 levels that
        // the expected line names.
        folder.Write("content/resources/Chain" + std::to_string(i) + ".json",
                     R"({"name": "L", "children": [{"template": "Chain)" + std::to_string(i + 1) + R"("}]})");
    }
    folder.Write("content/resources/Chain200.json", R"({"name": "End"})");
    for (int i = 0; i < 22; ++i) {
        // Each level names the next one twice, so Bomb0 would grow to 2^23 - 1 = 8388607 objects.
        // It is only 22 levels deep, so the nesting cap does not catch it and the object limit of
        // 100000 must.
        const std::string next = R"({"template": "Bomb)" + std::to_string(i + 1) + R"("})";
        folder.Write("content/resources/Bomb" + std::to_string(i) + ".json",
                     R"({"name": "B", "children": [)" + next + ", " + next + "]}");
    }
    folder.Write("content/resources/Bomb22.json", R"({"name": "End"})");
    folder.Write("content/scenes/Chain.json", R"({"objects": [{"name": "Top", "template": "Chain0"}]})");
    folder.Write("content/scenes/Bomb.json", R"({"objects": [{"name": "Bomb", "template": "Bomb0"}]})");
    // Root reads through permission bits unless it gives up the capability to. A run that hangs
    // is stopped, so it fails its case instead of stalling the suite.
    const std::string asUser =
        ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search" : "";
    // The leading space separates this from the setpriv prefix, which comes first when a row asks
    // for it. On expiry timeout exits with 124, a code that no row expects.
    const std::string timeLimit = " timeout 60";

    struct Case {
        const char* arguments;
        int exitCode;
        const char* line;
        // Runs without root's power to read past permission bits.
        bool asUser = false;
    };
    // Both option sets end in a space because the row's arguments are appended directly.
    const std::string boot = "--headless --scene Boot --frames 2 --data-dir {dir}/data ";
    const std::string own = "--headless --frames 2 --data-dir {dir}/data --content-dir {dir}/content ";
    // Rows with equal arguments look for different lines of the same output. Exit code 0 marks
    // input the program reports and then carries on without.
    const Case cases[] = {
        {"--replay {dir}/broken.json", 1,
         "topple: {dir}/broken.json: not valid JSON at line 3, column 3: syntax error while parsing array - "
         "unexpected '{'; expected ']'"},
        {"--replay {dir}/replays", 1, "topple: {dir}/replays: is a directory, not a file"},
        {"--replay {dir}/pipe.json", 1, "topple: {dir}/pipe.json: is a named pipe, not a file"},
        {"--replay {dir}/zero.json", 1, "topple: {dir}/zero.json: is a device, not a file"},
        {"--replay {dir}/long.json", 0,
         "topple: {dir}/long.json: the replay lasts 2147483647 frames; only the first 216000 are played"},
        {"--record {dir}/plain/out.json", 1,
         "error: [Recorder] - Could not write \"{dir}/plain/out.json\": Not a directory"},
        {"--data-dir /dev/null", 0,
         "warning: [Store] - Progress cannot be saved in /dev/null (/dev/null is not a directory); "
         "it is kept in memory for this run."},
        {"--data-dir {dir}/plain/progress", 0,
         "warning: [Store] - Progress cannot be saved in {dir}/plain/progress "
         "({dir}/plain is not a directory); it is kept in memory for this run."},
        {"--data-dir {dir}/nul", 0,
         "error: [Store] - {dir}/nul/store.json is damaged; starting from an empty store."},
        {"--data-dir {dir}/pipe", 0,
         "error: [Store] - {dir}/pipe/store.json: is a named pipe, not a file; "
         "starting from an empty store."},
        {"--scene Locked", 1,
         "error: [Content] - {dir}/content/scenes/Locked.json: cannot be read: permission denied", true},
        {"--scene Locked", 1, "error: [World] - Scene \"Locked\" could not be loaded.", true},
        {"--scene Piped", 0,
         "error: [Content] - {dir}/content/resources/Pipe.json: is a named pipe, not a file"},
        {"--scene Piped", 0, "error: [Content] - {dir}/content/resources/Zero.json: is a device, not a file"},
        {"--scene Huge", 1,
         "error: [Content] - {dir}/content/scenes/Huge.json: bad JSON at line 1, column 47: "
         "number overflow parsing '1e400'"},
        {"--scene Null", 1,
         "error: [Content] - {dir}/content/scenes/Null.json: a scene is {\"objects\": [...]}"},
        {"--scene Negative", 0,
         "error: [Content] - {dir}/content/scenes/Negative.json: Box BoxCollider.Size: must not be negative"},
        {"--scene Chain", 0,
         "error: [Content] - {dir}/content/scenes/Chain.json: Top: template \"Chain0\" nests copies deeper "
         "than 128 levels (through \"Chain128\"); it is left out"},
        {"--scene Bomb", 0,
         "error: [Content] - {dir}/content/scenes/Bomb.json: Bomb: template \"Bomb0\" would take this load "
         "past 100000 objects; it and the rest are left out"},
    };
    for (const Case& c : cases) {
        const std::string arguments = c.arguments;
        // Later options win, so each case overrides the defaults it needs.
        const std::string base = arguments.find("--scene") == 0 ? own : boot;
        const std::string command = Expand(base + arguments, dir.string());
        SCOPED_TRACE(command);
        const auto result = RunApp(command, (c.asUser ? asUser : "") + timeLimit);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out;
        const auto lines = Lines(result.out);
        // Compares whole lines and wants exactly one match, so extra words fail the row as surely
        // as a message printed twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), Expand(c.line, dir.string())), 1) << result.out;
        // Whatever the exit code, the output may neither say that the current scene stays nor
        // mention a .tmp file.
        EXPECT_EQ(result.out.find("the current scene stays"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find(".tmp"), std::string::npos) << result.out;
    }
}

} // namespace
