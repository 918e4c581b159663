/*
 * Finds a device identifier, converts between Unix seconds and calendar time, and maps languages
 * to countries. The country lookups chain: the first table turns a language into a code, the
 * second turns the code into a name, and both fall back to the United States. Timestamps become
 * ticks in exact integer arithmetic, while the rules of the local time zone are left to the C
 * library.
 */
#include "framework/utils/ZorGameUtility.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace Zor::Utils {

using engine::SystemLanguage;

// Searched from the front, and GetAllSystemLanguage hands out the same order. Several languages
// share a code (both Catalan and Spanish give "ES"), so a code does not lead back to one language.
const std::vector<std::pair<SystemLanguage, std::string>> ZorGameUtility::m_countryCode = {
    {SystemLanguage::Afrikaans, "ZA"},
    {SystemLanguage::Arabic, "SA"},
    {SystemLanguage::Basque, "US"},
    {SystemLanguage::Belarusian, "BY"},
    {SystemLanguage::Bulgarian, "BJ"},
    {SystemLanguage::Catalan, "ES"},
    {SystemLanguage::Chinese, "CN"},
    {SystemLanguage::Czech, "HK"},
    {SystemLanguage::Danish, "DK"},
    {SystemLanguage::Dutch, "BE"},
    {SystemLanguage::English, "US"},
    {SystemLanguage::Estonian, "EE"},
    {SystemLanguage::Faroese, "FO"},
    {SystemLanguage::Finnish, "FI"},
    {SystemLanguage::French, "FR"},
    {SystemLanguage::German, "DE"},
    {SystemLanguage::Greek, "GR"},
    {SystemLanguage::Hebrew, "IL"},
    {SystemLanguage::Icelandic, "IS"},
    {SystemLanguage::Indonesian, "ID"},
    {SystemLanguage::Italian, "IT"},
    {SystemLanguage::Japanese, "JP"},
    {SystemLanguage::Korean, "KR"},
    {SystemLanguage::Latvian, "LV"},
    {SystemLanguage::Lithuanian, "LT"},
    {SystemLanguage::Norwegian, "NO"},
    {SystemLanguage::Polish, "PL"},
    {SystemLanguage::Portuguese, "PT"},
    {SystemLanguage::Romanian, "RO"},
    {SystemLanguage::Russian, "RU"},
    {SystemLanguage::SerboCroatian, "HR"},
    {SystemLanguage::Slovak, "SK"},
    {SystemLanguage::Slovenian, "SI"},
    {SystemLanguage::Spanish, "ES"},
    {SystemLanguage::Swedish, "SE"},
    {SystemLanguage::Thai, "TH"},
    {SystemLanguage::Turkish, "TR"},
    {SystemLanguage::Ukrainian, "UA"},
    {SystemLanguage::Vietnamese, "VN"},
    {SystemLanguage::ChineseSimplified, "CN"},
    {SystemLanguage::ChineseTraditional, "TW"},
    {SystemLanguage::Unknown, "US"},
    {SystemLanguage::Hungarian, "HU"},
};

// Each code in the table above has a row here; a new code added there without one would be
// reported as "United States".
const std::vector<std::pair<std::string, std::string>> ZorGameUtility::m_countryNameTransfer = {
    {"ZA", "South Africa"},
    {"SA", "Saudi Arabia"},
    {"US", "United States"},
    {"BY", "Belarus"},
    {"BJ", "Benin"},
    {"ES", "Spain"},
    {"CN", "China"},
    {"HK", "Hong Kong"},
    {"DK", "Denmark"},
    {"BE", "Belgium"},
    {"EE", "Estonia"},
    {"FI", "Finland"},
    {"FR", "France"},
    {"DE", "Germany"},
    {"FO", "Faroe Islands"},
    {"GR", "Greece"},
    {"IL", "Israel"},
    {"IS", "Iceland"},
    {"ID", "Indonesia"},
    {"IT", "Italy"},
    {"JP", "Japan"},
    {"KR", "Korea"},
    {"LV", "Latvia"},
    {"LT", "Lithuania"},
    {"NO", "Norway"},
    {"PL", "Poland"},
    {"PT", "Portugal"},
    {"RO", "Romania"},
    {"RU", "Russian Federation"},
    {"HR", "Croatia"},
    {"SK", "Slovakia"},
    {"SI", "Slovenia"},
    {"SE", "Sweden"},
    {"TH", "Thailand"},
    {"TR", "Turkey"},
    {"UA", "Ukraine"},
    {"VN", "Viet Nam"},
    {"TW", "Taiwan"},
    {"HU", "Hungary"},
};

namespace {

constexpr std::string_view kAddressFile = "/sys/class/net/wlan0/address";

// Describes the current errno, so it must be called before another library call can overwrite that
// value.
std::string Failure(std::string_view what) {
    return std::string(what) + " " + std::string(kAddressFile) + ": " + std::strerror(errno);
}

} // namespace

std::optional<std::string> ZorGameUtility::GetDeviceUniqueIdentifier() {
    std::optional<std::string> id = engine::Device::SecureSetting("android_id");
    // True for nullopt as well as for a filled string, so only a string that is present but empty
    // goes on to the address file.
    if (!id || !id->empty()) {
        return id;
    }

    std::string value = "00000000000000000000000000000000";
    const std::filesystem::path path = engine::Device::HostPath(kAddressFile);
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        engine::Log::Error("Error : " + Failure("cannot open"));
    } else {
        std::string line;
        // Tells an empty file, which keeps the zeros, from one whose first line is blank, which
        // replaces them with an empty string.
        bool sawLine = false;
        int c = 0;
        while ((c = std::fgetc(file)) != EOF) {
            sawLine = true;
            if (c == '\n' || c == '\r') {
                break;
            }
            line.push_back(static_cast<char>(c));
        }
        // fgetc returns EOF both at the end and on an error, and only ferror tells them apart. It
        // has to be asked before fclose ends the stream, and errno saved before fclose can change
        // it.
        const bool readFailed = std::ferror(file) != 0;
        const int readErrno = errno;
        const bool closeFailed = std::fclose(file) != 0;
        if (readFailed) {
            errno = readErrno;
            engine::Log::Error("Error : " + Failure("cannot read"));
        } else {
            if (sawLine) {
                value = std::move(line);
            }
            // A failed close is only logged; the line was read in full by then and is kept.
            if (closeFailed) {
                engine::Log::Error("Error : " + Failure("cannot close"));
            }
        }
    }
    std::erase(value, ':');
    return value;
}

namespace {

// seconds × 10^7 rounded to the nearest whole number, halves away from zero. A multiplication in
// double would round first, so the double is split into its 53-bit integer mantissa and a power of
// two, and the product is formed and rounded in 128-bit integers. |seconds| must be below 2^39,
// as every date of the years 1 to 9999 is.
std::int64_t NearestTicks(double seconds) {
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1), so scaling it by 2^53 yields a whole number without
    // loss, and the value equals mantissa / 2^shift. For 1.5 the fraction is 0.75, the exponent 1
    // and the shift 52.
    const double fraction = std::frexp(std::fabs(seconds), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    // Shifting a 128-bit integer by 128 or more is undefined. Values this small are below 2^-75
    // seconds, far less than half a tick, so zero is the right rounding.
    if (shift > 127) {
        return 0;
    }
    const unsigned __int128 product =
        static_cast<unsigned __int128>(mantissa) * ZorGameUtility::Ticks::period::den;
    const unsigned __int128 whole = product >> shift;
    // The part below one tick, in units of 2^-shift. For 2^-8 seconds the exact product is 39062.5
    // ticks: rest equals half, so the result is 39063, and -39063 for the negative value. The
    // stated limit on |seconds| keeps shift at 14 or more, so shift - 1 is never negative.
    const unsigned __int128 rest = product - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const auto ticks = static_cast<std::int64_t>(whole + (rest >= half ? 1 : 0));
    return std::signbit(seconds) ? -ticks : ticks;
}

} // namespace

ZorGameUtility::UtcDateTime ZorGameUtility::ConvertFromUnixTimestamp(double timestamp) {
    // Years 1 and 9999 as seconds from the epoch.
    constexpr double kFirst = -62135596800.0;
    // The first second after year 9999, which is why the comparison with it is strict.
    constexpr double kLast = 253402300800.0;
    // Written as a negated range test because comparisons with NaN are false, so NaN throws too.
    // The range also keeps the value inside the limit NearestTicks needs.
    if (!(timestamp >= kFirst && timestamp < kLast)) {
        throw std::out_of_range("timestamp " + std::to_string(timestamp) + " is outside the years 1 to 9999");
    }
    return UtcDateTime(Ticks(NearestTicks(timestamp)));
}

// Takes a count of seconds that spells a wall-clock reading, splits it into calendar fields and
// lets mktime apply the device's time zone.
std::int64_t ZorGameUtility::LocalToUtcSeconds(std::int64_t localSeconds) {
    using namespace std::chrono;
    const local_seconds local{seconds(localSeconds)};
    // floor, not truncation, keeps the time of day from going negative before the epoch: -1
    // becomes the previous day at 23:59:59.
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    std::tm broken{};
    // std::tm counts years from 1900 and months from 0.
    broken.tm_year = static_cast<int>(date.year()) - 1900;
    broken.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    broken.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    broken.tm_hour = static_cast<int>(time.hours().count());
    broken.tm_min = static_cast<int>(time.minutes().count());
    broken.tm_sec = static_cast<int>(time.seconds().count());
    // A negative value makes mktime work out for itself whether daylight saving applies at that
    // time.
    broken.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&broken));
}

std::string ZorGameUtility::GetCountryAbbrName(SystemLanguage language) {
    for (const auto& [known, code] : m_countryCode) {
        if (known == language) {
            return code;
        }
    }
    // Goes one level deep, because the table has a row for Unknown; without that row a miss would
    // recurse without end.
    return GetCountryAbbrName(SystemLanguage::Unknown);
}

std::string ZorGameUtility::GetCountryName(std::string_view countryAbbrName) {
    for (const auto& [code, name] : m_countryNameTransfer) {
        if (code == countryAbbrName) {
            return name;
        }
    }
    // Depends in the same way on the "US" row of the name table.
    return GetCountryName("US");
}

// Japanese, for example, gives "JP" and then "Japan".
std::string ZorGameUtility::GetCountryName(SystemLanguage language) {
    return GetCountryName(GetCountryAbbrName(language));
}

std::vector<SystemLanguage> ZorGameUtility::GetAllSystemLanguage() {
    std::vector<SystemLanguage> languages;
    languages.reserve(m_countryCode.size());
    for (const auto& entry : m_countryCode) {
        languages.push_back(entry.first);
    }
    return languages;
}

} // namespace Zor::Utils
