/*
 * Hands files to the JSON, image and font readers and checks both the refusal and the exact error
 * text. The first test crosses every reader with every kind of bad path, while the second reads
 * one good and one broken JSON file. All files are made in a temporary folder.
 */
#include "engine/render/ContentFile.h"
#include "engine/render/Image.h"
#include "engine/text/Font.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// Each reader of outside files (descriptions, pictures, fonts) refuses what is not a regular file
// under its cap with one line naming the file, and never blocks on a pipe or reads a device.
TEST(ContentFile, EveryReaderRefusesWhatIsNotASmallRegularFile) {
    topple::test::TempFolder folder;
    const auto fifo = folder.Path() / "pipe";
    // Nothing ever writes to this pipe, so a reader that simply opened it would wait for ever and
    // hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto big = folder.Write("big", std::string(2000, '{'));
    const auto zero = folder.Path() / "zero";
    // The link leads to a device that never ends. The expected message speaks of a device, so the
    // target is judged, not the link.
    std::filesystem::create_symlink("/dev/zero", zero);

    struct Reader {
        const char* name;
        // Brings the readers' different results, optionals and a pointer, down to one yes or no.
        std::function<bool(const std::filesystem::path&, std::string&)> read;
    };
    const Reader readers[] = {
        {"json",
         [](const auto& file, auto& error) { return engine::ReadJsonFile(file, error, 1000).has_value(); }},
        {"image",
         [](const auto& file, auto& error) { return engine::Image::Load(file, error, 1000).has_value(); }},
        {"font",
         [](const auto& file, auto& error) { return engine::Font::Load(file, error, 1000) != nullptr; }},
    };
    struct Case {
        std::filesystem::path file;
        std::string problem;
    };
    const Case cases[] = {
        {folder.Path() / "missing", "not found"},       {folder.Path(), "is a directory, not a file"},
        {fifo, "is a named pipe, not a file"},          {zero, "is a device, not a file"},
        {big, "is larger than the 1000 bytes allowed"},
    };
    for (const Reader& reader : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + " " + c.file.string());
            // New for each case, so text left by an earlier refusal cannot satisfy the check.
            std::string error;
            EXPECT_FALSE(reader.read(c.file, error));
            EXPECT_EQ(error, c.file.string() + ": " + c.problem);
        }
    }
}

TEST(ContentFile, ReadsAJsonDescriptionAndNamesABrokenOne) {
    topple::test::TempFolder folder;
    std::string error;
    const auto json = engine::ReadJsonFile(folder.Write("a.json", R"({"shape": "Cone"})"), error);
    ASSERT_TRUE(json.has_value()) << error;
    EXPECT_EQ((*json)["shape"], "Cone");
    const auto broken = folder.Write("b.json", R"({"shape": )");
    EXPECT_FALSE(engine::ReadJsonFile(broken, error).has_value());
    // The same string was passed to the earlier read; an exact match means the message holds this
    // problem alone.
    EXPECT_EQ(error, broken.string() + ": not valid JSON");
}

} // namespace
