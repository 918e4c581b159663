/*
 * Checks the country lookup by language, the conversion between Unix seconds and time points, and
 * the device identifier. Time points count ticks of 100 nanoseconds, and going back to Unix time
 * gives whole seconds. The identifier tests run against a simulated device whose files lie under a
 * temporary folder, and they watch the log for errors. The time zone test changes the process
 * environment and clears it again before it ends.
 */
#include "framework/utils/ZorGameUtility.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

using engine::SystemLanguage;
using Zor::Utils::ZorGameUtility;
using namespace std::chrono;

TEST(ZorGameUtility, CountryCodesAndNames) {
    struct Case {
        SystemLanguage language;
        const char* code;
        const char* name;
    };
    // The last two are bare numbers cast to the enum; like Unknown, they must yield the US
    // fallback.
    const Case cases[] = {
        {SystemLanguage::Bulgarian, "BJ", "Benin"},
        {SystemLanguage::Czech, "HK", "Hong Kong"},
        {SystemLanguage::Basque, "US", "United States"},
        {SystemLanguage::Unknown, "US", "United States"},
        {SystemLanguage::Hungarian, "HU", "Hungary"},
        {SystemLanguage::ChineseTraditional, "TW", "Taiwan"},
        {static_cast<SystemLanguage>(43), "US", "United States"},
        {static_cast<SystemLanguage>(-1), "US", "United States"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZorGameUtility::GetCountryAbbrName(c.language), c.code) << static_cast<int>(c.language);
        EXPECT_EQ(ZorGameUtility::GetCountryName(c.language), c.name) << static_cast<int>(c.language);
    }
    // A code the table doesn't hold also falls back to the United States, while a listed code
    // gives its own name.
    EXPECT_EQ(ZorGameUtility::GetCountryName("XX"), "United States");
    EXPECT_EQ(ZorGameUtility::GetCountryName("RU"), "Russian Federation");
}

TEST(ZorGameUtility, EveryLanguageIsListedOnceWithANamedCountry) {
    const auto languages = ZorGameUtility::GetAllSystemLanguage();
    ASSERT_EQ(languages.size(), 43u);
    // Pins the order too: Hungarian closes the list, with Icelandic at index 18.
    EXPECT_EQ(languages.front(), SystemLanguage::Afrikaans);
    EXPECT_EQ(languages[18], SystemLanguage::Icelandic);
    EXPECT_EQ(languages.back(), SystemLanguage::Hungarian);
    for (SystemLanguage language : languages) {
        const std::string code = ZorGameUtility::GetCountryAbbrName(language);
        // The United States is also the answer for a missing code, so that name for any code but
        // US would mean the country has no entry.
        EXPECT_TRUE(code == "US" || ZorGameUtility::GetCountryName(code) != "United States") << code;
    }
}

TEST(ZorGameUtility, UnixTimestampsRoundTrip) {
    const auto moment = ZorGameUtility::ConvertFromUnixTimestamp(90.7);
    EXPECT_EQ(moment.time_since_epoch(), ZorGameUtility::Ticks(907'000'000));
    // The fraction is dropped by rounding down, not towards zero: 90.7 becomes 90, and -0.5 below
    // becomes -1.
    EXPECT_EQ(ZorGameUtility::ConvertToUnixTimestamp(moment), 90.0);
    EXPECT_EQ(ZorGameUtility::ConvertFromUnixTimestamp(0).time_since_epoch().count(), 0);
    EXPECT_EQ(ZorGameUtility::ConvertToUnixTimestamp(ZorGameUtility::ConvertFromUnixTimestamp(-0.5)), -1.0);
    EXPECT_EQ(ZorGameUtility::ConvertToUnixTimestamp(sys_days(2024y / 2 / 29) + 12h), 1709208000.0);
    // 1e12 seconds are 10^19 ticks, more than the 9.22 * 10^18 or so that a signed 64-bit count
    // can hold. NaN has no integer value at all, so it must be refused before any cast.
    EXPECT_THROW(ZorGameUtility::ConvertFromUnixTimestamp(1e12), std::out_of_range);
    EXPECT_THROW(ZorGameUtility::ConvertFromUnixTimestamp(std::nan("")), std::out_of_range);
}

// Expected ticks are the exact value of the double times 10^7, rounded to nearest (halves away
// from zero); a product taken in double first lands next to them.
TEST(ZorGameUtility, UnixTimestampsGiveTheNearestTick) {
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    // 0.00390625 is exactly 2^-8, a true half at 39062.5 ticks, so it goes to 39063. The doubles
    // nearest 5e-08 and 1.5e-07 lie just under their halves and round down. Near 1e11 neighbouring
    // doubles are about 153 ticks apart, so the expected value ends in 4436 and not in the 4400
    // that the decimal text suggests. The last entry is the start of year 1.
    const Case cases[] = {
        {5e-08, 0},
        {1.5e-07, 1},
        {0.00390625, 39063},
        {-0.00390625, -39063},
        {-0.0, 0},
        {1e-300, 0},
        {1700000000.1234567, 17000000001234567},
        {100000000000.12344, 1000000000001234436},
        {253402300799.9999, 2534023007999999084},
        {-62135596799.99997, -621355967999999695},
        {-62135596800.0, -621355968000000000},
    };
    for (const Case& c : cases) {
        // Hexfloat prints the exact double, which a short decimal could hide.
        EXPECT_EQ(ZorGameUtility::ConvertFromUnixTimestamp(c.seconds).time_since_epoch().count(), c.ticks)
            << std::hexfloat << c.seconds;
    }
}

TEST(ZorGameUtility, LocalDateTimesAreTakenInTheDeviceTimeZone) {
    ::setenv("TZ", "EST5", 1);
    ::tzset();
    // EST5 means five hours behind UTC with no summer time. Local 00:00:01.5 is thus 05:00:01.5
    // UTC, and rounding down gives 18001.
    const local_time<milliseconds> local{local_days(1970y / 1 / 1).time_since_epoch() + 1500ms};
    EXPECT_EQ(ZorGameUtility::ConvertToUnixTimestamp(local), 5 * 3600.0 + 1);
    ::unsetenv("TZ");
    ::tzset();
}

class DeviceIdentifier : public ::testing::Test {
protected:
    topple::test::TempFolder folder;
    engine::LogCapture log;
};

TEST_F(DeviceIdentifier, PlatformIdWinsUnlessEmpty) {
    engine::Device::Simulation device(folder.Path(), {{"android_id", "9774d56d682e549c"}});
    EXPECT_EQ(ZorGameUtility::GetDeviceUniqueIdentifier(), "9774d56d682e549c");
    // Made while the first simulation is still alive, and its settings are the ones that count. A
    // null setting is returned as it is, with no fallback to the wireless address and nothing
    // logged.
    engine::Device::Simulation absent(folder.Path(), {{"android_id", std::nullopt}});
    EXPECT_EQ(ZorGameUtility::GetDeviceUniqueIdentifier(), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeviceIdentifier, FallsBackToTheWirelessAddress) {
    struct Case {
        const char* file; // null: no file
        const char* id;
        int errors;
    };
    // Only the first line of the file counts; its colons and a trailing carriage return are
    // dropped. A file that can't be opened gives 32 zeros and one error.
    const Case cases[] = {
        {"aa:bb:cc:dd:ee:ff\n", "aabbccddeeff", 0},
        {"aa:bb\r\nsecond line", "aabb", 0},
        {nullptr, "00000000000000000000000000000000", 1},
        {"", "00000000000000000000000000000000", 0},
        {"\n", "", 0},
    };
    for (const Case& c : cases) {
        // A new root for each case, so no case sees a file written by an earlier one.
        topple::test::TempFolder root;
        if (c.file != nullptr) {
            root.Write("sys/class/net/wlan0/address", c.file);
        }
        // No settings are given, so the lookup goes on to the address file.
        engine::Device::Simulation device(root.Path());
        log.Clear();
        EXPECT_EQ(ZorGameUtility::GetDeviceUniqueIdentifier(), c.id) << (c.file ? c.file : "no file");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors);
    }
    {
        topple::test::TempFolder root;
        engine::Device::Simulation device(root.Path());
        ZorGameUtility::GetDeviceUniqueIdentifier();
        ASSERT_EQ(log.Lines().size(), 1u);
        // The message names the path as the device sees it, not the temporary folder behind it.
        EXPECT_EQ(log.Lines()[0].text,
                  "Error : cannot open /sys/class/net/wlan0/address: No such file or directory");
    }
}

TEST_F(DeviceIdentifier, DesktopHasNoSecureSettings) {
    EXPECT_EQ(engine::Device::SecureSetting("android_id"), "");
    // With no simulation active, a device path is used unchanged.
    EXPECT_EQ(engine::Device::HostPath("/sys/class/net/wlan0/address"), "/sys/class/net/wlan0/address");
}

} // namespace
