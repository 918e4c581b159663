/*
 * Checks how the content, font and atlas folders are found from the path of the program. Each row
 * of a table builds its folders under a fresh temporary root, and the result is compared as a
 * whole with the expected layout or with the fallback.
 */
#include "engine/core/BundledFiles.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BundledFolders;
using engine::FindBundledFolders;

TEST(BundledFiles, AProgramFindsItsFilesBesideItOrUnderItsPrefixElseTheFallback) {
    struct Case {
        const char* name;
        std::vector<std::string> folders; // made under the case's root
        std::string program;              // relative to the root
        std::string found;                // the root of the layout found; empty for the fallback
    };
    const Case cases[] = {
        {"portable", {"game/content/scenes"}, "game/topple", "game"},
        {"installed",
         {"prefix/share/topple/content/scenes", "prefix/bin"},
         "prefix/bin/topple",
         "prefix/share/topple"},
        {"beside wins over the prefix",
         {"p/bin/content/scenes", "p/share/topple/content/scenes"},
         "p/bin/topple",
         "p/bin"},
        {"content without scenes is no layout", {"game/content"}, "game/topple", ""},
        {"nothing there", {"bin"}, "bin/topple", ""},
    };
    // These paths are only compared, so they need not exist.
    const BundledFolders fallback{"/build/content", "/build/fonts", "/build/atlases"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const topple::test::TempFolder root;
        for (const std::string& folder : c.folders) {
            std::filesystem::create_directories(root.Path() / folder);
        }
        // Only folders were created, not the program file, so the search has to work from a path
        // whose last part is missing.
        const BundledFolders found = FindBundledFolders(root.Path() / c.program, fallback);
        if (c.found.empty()) {
            EXPECT_EQ(found, fallback);
        } else {
            // Canonical because the temporary folder may lie behind a symbolic link. The fonts and
            // atlases folders are expected although no row creates them: content/scenes alone
            // decides.
            const std::filesystem::path layout = std::filesystem::canonical(root.Path() / c.found);
            EXPECT_EQ(found, (BundledFolders{layout / "content", layout / "fonts", layout / "atlases"}));
        }
    }
}

} // namespace
