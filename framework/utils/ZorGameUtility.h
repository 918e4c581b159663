// Class-wide operations about the device and its locale: identifier, Unix time, country of a language.
#pragma once

#include "engine/platform/SystemLanguage.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zor::Utils {

class ZorGameUtility {
public:
    // Date-times count 100-nanosecond ticks; a UTC date-time is a sys_time, a local (or unmarked)
    // one a local_time.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using UtcDateTime = std::chrono::sys_time<Ticks>;
    using LocalDateTime = std::chrono::local_time<Ticks>;

    // The platform's secure device id, or else the wireless interface's hardware address without
    // ":" (32 zeros when that cannot be read, with an error line). An address file that opens but
    // holds no line at all leaves the 32 zeros, without an error line. A platform answer with no
    // text at all is passed on as nullopt.
    static std::optional<std::string> GetDeviceUniqueIdentifier();

    // The epoch plus `timestamp` seconds, to the tick nearest the exact value of the double (halves
    // away from zero); std::out_of_range outside the years 1 to 9999 (NaN included).
    static UtcDateTime ConvertFromUnixTimestamp(double timestamp);
    // Whole seconds since the epoch, rounded towards minus infinity.
    template <class Duration>
    static double ConvertToUnixTimestamp(std::chrono::sys_time<Duration> date) {
        return static_cast<double>(std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count());
    }
    // The same for a date-time in the device's time zone.
    template <class Duration>
    static double ConvertToUnixTimestamp(std::chrono::local_time<Duration> date) {
        const auto seconds = std::chrono::floor<std::chrono::seconds>(date).time_since_epoch().count();
        return static_cast<double>(LocalToUtcSeconds(static_cast<std::int64_t>(seconds)));
    }

    // Unknown languages give the code of Unknown, "US".
    static std::string GetCountryAbbrName(engine::SystemLanguage language);
    // Unknown codes give the name of "US".
    static std::string GetCountryName(std::string_view countryAbbrName);
    static std::string GetCountryName(engine::SystemLanguage language);
    // The languages of the table in its own order.
    static std::vector<engine::SystemLanguage> GetAllSystemLanguage();

private:
    static std::int64_t LocalToUtcSeconds(std::int64_t localSeconds);

    static const std::vector<std::pair<engine::SystemLanguage, std::string>> m_countryCode;
    static const std::vector<std::pair<std::string, std::string>> m_countryNameTransfer;
};

} // namespace Zor::Utils
