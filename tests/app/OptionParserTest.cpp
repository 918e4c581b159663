#include "app/OptionParser.h"

#include <gtest/gtest.h>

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
            if (!app::OptionParser::ReadNumber(v, read) || read < 1) {
                return std::string("--level takes a whole number above 0");
            }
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
    parser.Value("--mode", "book|runner  the kind", [](const std::string&) { return std::string(); });
    parser.Flag("--check", "fail loudly", [] {});
    EXPECT_EQ(parser.Usage("usage: tool\n"),
              "usage: tool\n  --check fail loudly\n  --mode book|runner  the kind\n");
}

} // namespace
