// Static helpers about the device and its locale: an identifier, Unix time, countries of languages;
// and two for UI code: copies of an item, and what lies under the pointer.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/UiSystem.h"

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

    // The secure id the platform reports; when that is empty, the first line of the wlan0 address
    // file with the colons taken out. If the file cannot be read the result is 32 zeros and an
    // error is logged; an empty file also gives the zeros, but quietly. nullopt means the platform
    // returned no string at all (as opposed to an empty one), and is passed through.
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

    // A language the table lacks falls back to the entry for Unknown ("US").
    static std::string GetCountryAbbrName(engine::SystemLanguage language);
    // A code the table lacks falls back to the name for "US".
    static std::string GetCountryName(std::string_view countryAbbrName);
    static std::string GetCountryName(engine::SystemLanguage language);
    // Every language of the code table, in table order.
    static std::vector<engine::SystemLanguage> GetAllSystemLanguage();

    // A new list of the UI elements under the pointer, topmost first, as the current world's UI
    // system casts them.
    static std::vector<engine::ui::RaycastResult> GetEventSystemRaycastResults();
    // `count` active copies of `unit`'s object, each under `parent` (when given) with the copy's
    // local values; their components of type T, in the order made.
    template <class T>
    static std::vector<T*> CreateUIObjs(engine::Transform* parent, const T& unit, int count) {
        std::vector<T*> created;
        engine::World& world = unit.GetGameObject().GetWorld();
        for (int i = 0; i < count; ++i) {
            engine::GameObject& copy = world.Clone(unit.GetGameObject());
            copy.SetActive(true);
            if (parent != nullptr) {
                copy.GetTransform().SetParent(parent, false);
            }
            created.push_back(copy.template GetComponent<T>());
        }
        return created;
    }

private:
    static std::int64_t LocalToUtcSeconds(std::int64_t localSeconds);

    static const std::vector<std::pair<engine::SystemLanguage, std::string>> m_countryCode;
    static const std::vector<std::pair<std::string, std::string>> m_countryNameTransfer;
};

} // namespace Zor::Utils
