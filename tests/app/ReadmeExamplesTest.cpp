// The README's example runs print what the README shows below them.
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// An indented "$ topple ARGS" line of README.md and the line under it.
struct ReadmeExample {
    // Counted from 1, so a failure message points at the prompt line in README.md.
    int line;
    std::string arguments;
    std::string expected;
};

std::vector<ReadmeExample> ReadmeExamples() {
    constexpr std::string_view kPrompt = "    $ topple ";
    std::ifstream in(topple::test::SourceDir() / "README.md");
    std::vector<ReadmeExample> examples;
    std::string text;
    std::string next;
    for (int number = 1; std::getline(in, text); ++number) {
        // The second getline takes the output line, which is why the number goes up once more
        // below. A prompt on the file's last line gives no example. The line under a prompt must
        // hold some text, as substr throws when no character is found.
        if (text.rfind(kPrompt, 0) == 0 && std::getline(in, next)) {
            examples.push_back(
                {number, text.substr(kPrompt.size()), next.substr(next.find_first_not_of(' '))});
            ++number;
        }
    }
    return examples;
}

TEST(Readme, EveryExampleRunPrintsTheLineShownUnderIt) {
    const std::vector<ReadmeExample> examples = ReadmeExamples();
    ASSERT_FALSE(examples.empty()) << "no \"    $ topple\" line in README.md";
    for (const ReadmeExample& example : examples) {
        const topple::test::TempFolder empty;
        std::string arguments = example.arguments;
        if (const std::size_t at = arguments.find("EMPTY_DIR"); at != std::string::npos) {
            // 9 is the length of "EMPTY_DIR"; only its first occurrence is replaced, with a folder
            // that is new for each example.
            arguments.replace(at, 9, empty.Path().string());
        }
        // Run from the source folder, so relative paths in the examples are found there.
        const topple::test::RunResult result =
            topple::test::RunApp(arguments, "cd '" + topple::test::SourceDir().string() + "' &&");
        EXPECT_EQ(result.exitCode, 0) << result.out;
        EXPECT_EQ(topple::test::LastLine(result.out), example.expected)
            << "README.md:" << example.line << ": topple " << example.arguments;
    }
}

} // namespace
