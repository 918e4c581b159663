// The game installed under a prefix, or copied as one folder, plays from its own files wherever it
// is started from, with nothing of the build tree's environment.
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using topple::test::LastLine;
using topple::test::RunProgram;
using topple::test::RunResult;
using topple::test::TempFolder;

// Single quotes keep a path with spaces as one shell word; the path itself must not contain a
// single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The replay is taken from the given content folder, so each layout is tested with its own copy of
// the file.
std::string ReplayArguments(const fs::path& content, const fs::path& data) {
    return "--headless --replay " + Quoted(content / "replays" / "book_1.json") + " --data-dir " +
           Quoted(data);
}

TEST(InstalledGame, AnInstalledOrCopiedGameReadsItsOwnFilesAndPlaysAReplayAlike) {
    const TempFolder prefix;
    const std::string install = std::string(TOPPLE_CMAKE) + " --install " + Quoted(TOPPLE_BINARY_DIR) +
                                " --prefix " + Quoted(prefix.Path()) + " >/dev/null";
    // Only standard output is dropped, so the install step's errors still reach the test log.
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const fs::path shared = prefix.Path() / "share" / "topple";
    ASSERT_FALSE(fs::exists(shared / "content" / "art")) << "the art's sources are not installed";

    const TempFolder portable;
    // The portable layout puts the program beside the shared files in one folder, where the
    // installed one keeps them apart in bin and share/topple.
    fs::copy(shared, portable.Path(), fs::copy_options::recursive);
    fs::copy(prefix.Path() / "bin" / "topple", portable.Path() / "topple");

    const TempFolder buildData;
    // The build tree's run is the reference both layouts are compared with.
    const RunResult built =
        topple::test::RunApp(ReplayArguments(topple::test::ContentDir(), buildData.Path()));
    ASSERT_EQ(built.exitCode, 0) << built.out;

    struct Layout {
        const char* name;
        fs::path program;
        fs::path root;
    };
    for (const Layout& layout : {Layout{"installed", prefix.Path() / "bin" / "topple", shared},
                                 Layout{"portable", portable.Path() / "topple", portable.Path()}}) {
        SCOPED_TRACE(layout.name);
        const TempFolder elsewhere;
        const TempFolder data;
        // Starting in an empty folder with an empty environment leaves neither the working
        // directory nor a variable that could lead the program back to the build tree.
        const std::string away = "cd " + Quoted(elsewhere.Path()) + " && env -i";
        const RunResult played =
            RunProgram(Quoted(layout.program), ReplayArguments(layout.root / "content", data.Path()), away);
        EXPECT_EQ(played.exitCode, 0) << played.out;
        // Equal state lines mean the replay played out the same; earlier log lines are not
        // compared.
        EXPECT_EQ(LastLine(played.out), LastLine(built.out));

        // What the copy lacks shows that it is the copy that is read, not the build tree.
        const RunResult noScene =
            RunProgram(Quoted(layout.program), "--headless --scene Nowhere --frames 1", away);
        EXPECT_NE(noScene.out.find("in " + (layout.root / "content" / "scenes").string()), std::string::npos)
            << noScene.out;
        const fs::path font = layout.root / "fonts" / "DejaVuSans-Bold.ttf";
        // Done after the replay run, which should see the complete layout. The portable copy was
        // made before the loop, so removing the installed font does not take it away there.
        fs::remove(font);
        const RunResult noFont =
            RunProgram(Quoted(layout.program),
                       "--headless --scene MainGame --frames 2 --data-dir " + Quoted(data.Path()), away);
        EXPECT_NE(noFont.out.find("[Font] - " + font.string() + ": not found"), std::string::npos)
            << noFont.out;
    }
}

} // namespace
