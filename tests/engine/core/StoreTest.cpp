#include "engine/core/Store.h"
#include "engine/core/Log.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::LogLevel;
using engine::Store;

TEST(Store, ValuesSurviveAReopen) {
    topple::test::TempFolder folder;
    const auto file = folder.Path() / "nested" / "store.json";
    {
        Store store(file);
        EXPECT_EQ(store.GetInt("LEVEL", 1), 1);
        store.SetInt("LEVEL", 7);
        store.SetInt("NEG", -2147483647 - 1);
    }
    Store again(file);
    EXPECT_EQ(again.GetInt("LEVEL", 1), 7);
    EXPECT_EQ(again.GetInt("NEG"), -2147483647 - 1);
    again.DeleteKey("LEVEL");
    EXPECT_FALSE(Store(file).HasKey("LEVEL"));
}

TEST(Store, DamagedFilesAreReportedOnceAndReadAsEmpty) {
    const char* damaged[] = {"{\"LEVEL\": 3", "[1, 2]", "\x01\x02garbage", "{\"LEVEL\": 99999999999}",
                             "{\"LEVEL\": 18446744073709551615}"};
    for (const char* text : damaged) {
        topple::test::TempFolder folder;
        const auto file = folder.Write("store.json", text);
        engine::LogCapture log;
        Store store(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        EXPECT_EQ(store.GetInt("LEVEL", 1), 1);
        store.SetInt("LEVEL", 2);
        EXPECT_EQ(Store(file).GetInt("LEVEL"), 2);
    }
}

TEST(Store, AKillInTheMiddleOfWritesLeavesTheLastOrThePreviousValue) {
    topple::test::TempFolder folder;
    const auto file = folder.Path() / "store.json";
    for (int round = 0; round < 5; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Store store(file);
            for (int i = store.GetInt("counter") + 1;; ++i) {
                store.SetInt("counter", i);
                store.SetInt("padding", -i);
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
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 17 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            confirmed = value;
        }
        ::close(fds[0]);

        std::ifstream in(file);
        const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << "round " << round;
        const int stored = document.value("counter", 0);
        // The write after the last confirmed one may or may not have landed.
        EXPECT_TRUE(stored == confirmed || stored == confirmed + 1) << stored << " vs " << confirmed;
    }
}

} // namespace
