/*
 * Checks the option parser on small sets of options, without starting a program. Handlers write to
 * local variables, so each case can compare the error returned with the values the handlers left
 * behind. Parse is tested for its messages, Usage for its text, and ParseCommandLine for what it
 * prints and which exit code it asks for.
 */
#include "app/OptionParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(OptionParser, TakesFlagsAndValuesEitherWayAndNamesTheFirstMistake) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        bool flag;
        int level;
    };
    // Rejected rows expect flag and level at their starting values, false and 1. A value may
    // follow as the next argument or after an equals sign, and a single dash does not stand for
    // two.
    const Case cases[] = {
        {{}, "", false, 1},
        {{"--still", "--level", "7"}, "", true, 7},
        {{"--level=12"}, "", false, 12},
        {{"--level", "7x"}, "--level takes a whole number above 0", false, 1},
        {{"--level", "-3"}, "--level takes a whole number above 0", false, 1},
        {{"--level", ""}, "--level takes a whole number above 0", false, 1},
        {{"--level"}, "--level needs a value", false, 1},
        {{"--still=yes"}, "--still takes no value", false, 1},
        {{"--levels", "3"}, "unknown option '--levels'", false, 1},
        {{"-level", "3"}, "unknown option '-level'", false, 1},
    };
    for (const Case& c : cases) {
        bool flag = false;
        int level = 1;
        app::OptionParser parser;
        parser.Flag("--still", "stand still", [&flag] { flag = true; });
        parser.Value("--level", "N  the level", [&level](const std::string& v) {
            int read = 0;
            // Both checks are needed: "-3" reads as a number and fails only the range, while "7x"
            // is no whole number at all.
            if (!app::OptionParser::ReadNumber(v, read) || read < 1) {
                return std::string("--level takes a whole number above 0");
            }
            // Assigned only after the checks, so a rejected value leaves the level at 1. The
            // handler returns an empty string to accept.
            level = read;
            return std::string();
        });
        const std::string joined = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(parser.Parse(c.arguments), c.error) << joined;
        EXPECT_EQ(flag, c.flag) << joined;
        EXPECT_EQ(level, c.level) << joined;
    }
}

TEST(OptionParser, UsageListsEveryOptionInNameOrderUnderItsHead) {
    app::OptionParser parser;
    // Registered before --check but expected after it, so the order cannot come from registration.
    parser.Value("--mode", "book|runner  the kind", [](const std::string&) { return std::string(); });
    parser.Flag("--check", "fail loudly", [] {});
    EXPECT_EQ(parser.Usage("usage: tool\n"),
              "usage: tool\n  --check fail loudly\n  --mode book|runner  the kind\n");
}

// What a tool prints and the exit code it gets, for help, a mistake, and arguments it can go on with.
TEST(OptionParser, ParseCommandLineStopsForHelpAndMistakesAndOtherwiseGoesOn) {
    // --help is listed although the test registers only --check; ParseCommandLine brings it along.
    const std::string usage = "usage: tool [options]\n  --check fail loudly\n  --help show this text\n";
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> stop;
        std::string out;
        std::string err;
        bool check;
    };
    // No stop value means the tool goes on, 0 that help was shown, 2 a mistake. In the last row
    // the mistake wins although --help comes first, and the usage goes to the error stream. With
    // --check before --help the flag has already been set.
    const Case cases[] = {
        {{}, std::nullopt, "", "", false},
        {{"--check"}, std::nullopt, "", "", true},
        {{"--help"}, 0, usage, "", false},
        {{"--check", "--help"}, 0, usage, "", true},
        {{"--chek"}, 2, "", "tool: unknown option '--chek'\n" + usage, false},
        {{"--help", "--chek"}, 2, "", "tool: unknown option '--chek'\n" + usage, false},
    };
    for (const Case& c : cases) {
        bool check = false;
        app::OptionParser parser;
        parser.Flag("--check", "fail loudly", [&check] { check = true; });
        std::ostringstream out;
        std::ostringstream err;
        const std::string joined = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(parser.ParseCommandLine("tool", c.arguments, out, err), c.stop) << joined;
        EXPECT_EQ(out.str(), c.out) << joined;
        EXPECT_EQ(err.str(), c.err) << joined;
        EXPECT_EQ(check, c.check) << joined;
    }
}

} // namespace
