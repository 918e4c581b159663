/*
 * Checks how integer values kept in a JSON file outlive the object that wrote them. Most tests use
 * a temporary folder, build a Store on a path in it, write through one instance and read back
 * through another, so what they compare is what reached the disk. Files that cannot be used must
 * cost one log line and leave a working, empty store. The last test kills a writing process to
 * show that the file stays parseable between two writes.
 */
#include "engine/core/Store.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::LogLevel;
using engine::Store;

TEST(Store, ValuesSurviveAReopen) {
    topple::test::TempFolder folder;
    // The "nested" folder does not exist yet, so the first write has to create it.
    const auto file = folder.Path() / "nested" / "store.json";
    {
        Store store(file);
        EXPECT_EQ(store.GetInt("LEVEL", 1), 1);
        store.SetInt("LEVEL", 7);
        // The smallest int is spelled as a subtraction because 2147483648 alone does not fit an
        // int.
        store.SetInt("NEG", -2147483647 - 1);
    }
    Store again(file);
    EXPECT_EQ(again.GetInt("LEVEL", 1), 7);
    EXPECT_EQ(again.GetInt("NEG"), -2147483647 - 1);
    again.DeleteKey("LEVEL");
    // A second Store reads the file while `again` is still alive, so the deletion must be on disk
    // as soon as DeleteKey returns, not when the object is destroyed.
    EXPECT_FALSE(Store(file).HasKey("LEVEL"));
}

TEST(Store, DamagedFilesAreReportedOnceAndReadAsEmpty) {
    using namespace std::string_view_literals;
    // Covers cut-off JSON, a document that is not an object, plain bytes, numbers beyond int, and
    // NUL bytes after or inside the JSON. The last two need the sv suffix: without it the text
    // would end at its first NUL and the case would test something else.
    const std::string_view damaged[] = {"{\"LEVEL\": 3",
                                        "[1, 2]",
                                        "\x01\x02garbage",
                                        "{\"LEVEL\": 99999999999}",
                                        "{\"LEVEL\": 18446744073709551615}",
                                        "{\"LEVEL\": 1e400}",
                                        "{\"LEVEL\": 3}\n\0\0\0"sv,
                                        "{\"LEVEL\": 3\0}"sv};
    for (const std::string_view text : damaged) {
        topple::test::TempFolder folder;
        const auto file = folder.Write("store.json", text);
        engine::LogCapture log;
        Store store(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        EXPECT_EQ(store.GetInt("LEVEL", 1), 1);
        // The damaged file must not block later writes: the new value replaces it and a fresh
        // Store reads 2.
        store.SetInt("LEVEL", 2);
        EXPECT_EQ(Store(file).GetInt("LEVEL"), 2);
    }
}

TEST(Store, AFileThatIsNotASmallRegularFileIsReportedAndNeverWaitedFor) {
    topple::test::TempFolder folder;
    const auto fifo = folder.Path() / "fifo.json";
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a Store that did not check the file's type first would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = folder.Path() / "zero.json";
    std::filesystem::create_symlink("/dev/zero", zero);
    // The JSON is valid and the padding is only spaces, so size is the one reason to refuse it: 12
    // bytes of text plus the whole cap.
    const auto large = folder.Write("large.json", "{\"LEVEL\": 3}" + std::string(engine::kStoreFileCap, ' '));
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {fifo, ": is a named pipe, not a file; starting from an empty store."},
        {zero, ": is a device, not a file; starting from an empty store."},
        {large, ": is larger than the 1 MiB allowed; starting from an empty store."},
    };
    for (const auto& [file, problem] : cases) {
        engine::LogCapture log;
        Store store(file);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"[Store] - " + file.string() + problem});
        EXPECT_FALSE(store.HasKey("LEVEL"));
    }
}

TEST(Store, AFolderThatCannotHoldTheFileIsReportedOnceAndTheValuesStayInMemory) {
    topple::test::TempFolder folder;
    const auto plain = folder.Write("plain", "x");
    // A folder sits where the store's file should go, so the data folder is usable but the file is
    // not.
    std::filesystem::create_directories(folder.Path() / "taken" / "store.json");
    struct Case {
        std::filesystem::path dataDir;
        std::string problem;
    };
    std::vector<Case> cases = {
        {plain / "deeper", plain.string() + " is not a directory"},
        {"/dev/null", "/dev/null is not a directory"},
        {folder.Path() / "taken", (folder.Path() / "taken" / "store.json").string() + " is a directory"},
    };
    // Permission bits bind everyone but root.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(folder.Path() / "locked");
        std::filesystem::permissions(folder.Path() / "locked", std::filesystem::perms::none);
        cases.push_back(
            {folder.Path() / "locked", (folder.Path() / "locked").string() + ": Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir.string());
        engine::LogCapture log;
        Store store(Store::DefaultFile(c.dataDir));
        // Two writes, yet one warning: the failure is reported once and the later value still
        // replaces the earlier one in memory.
        store.SetInt("LEVEL", 4);
        store.SetInt("LEVEL", 5);
        EXPECT_TRUE(store.InMemoryOnly());
        EXPECT_EQ(store.GetInt("LEVEL"), 5);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"[Store] - Progress cannot be saved in " + c.dataDir.string() +
                                           " (" + c.problem + "); it is kept in memory for this run."});
    }
    engine::LogCapture log;
    // Missing folders are not a failure: they can be created, so nothing is logged.
    EXPECT_FALSE(Store(Store::DefaultFile(folder.Path() / "new" / "deeper")).InMemoryOnly());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(Store, AKillInTheMiddleOfWritesLeavesTheLastOrThePreviousValue) {
    topple::test::TempFolder folder;
    const auto file = folder.Path() / "store.json";
    for (int round = 0; round < 5; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this block until it is killed, or leaves through _exit, so it never
        // runs the parent's checks or destructors.
        if (child == 0) {
            ::close(fds[0]);
            Store store(file);
            // Each round goes on from the stored counter, so later rounds also show that a file
            // left by a kill can be reopened.
            for (int i = store.GetInt("counter") + 1;; ++i) {
                store.SetInt("counter", i);
                store.SetInt("padding", -i);
                // A value is confirmed only after both writes returned. A kill between storing 41
                // and this line leaves 41 in the file with 40 confirmed, hence the two accepted
                // results below.
                if (::write(fds[1], &i, sizeof i) != sizeof i) {
                    ::_exit(1);
                }
            }
        }
        ::close(fds[1]);
        // On a busy machine the child may need a while to start: wait for its first write.
        int confirmed = 0;
        int value = 0;
        ASSERT_EQ(::read(fds[0], &confirmed, sizeof confirmed), static_cast<ssize_t>(sizeof confirmed));
        // The delay grows from 30 to 98 ms so that the rounds are cut at different points.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 17 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Drains what the child confirmed before it died. The loop ends because both write ends
        // are closed by now: the parent's above, the child's by its death.
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            confirmed = value;
        }
        ::close(fds[0]);

        std::ifstream in(file);
        // With exceptions off, a torn file gives a discarded document, which fails the round with
        // its number.
        const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << "round " << round;
        const int stored = document.value("counter", 0);
        // The write after the last confirmed one may or may not have landed.
        EXPECT_TRUE(stored == confirmed || stored == confirmed + 1) << stored << " vs " << confirmed;
    }
}

} // namespace
