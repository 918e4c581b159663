// Lists the values of a registered enumeration and parses a value from its name.
#pragma once

#include "engine/core/Reflection.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Works on enumerations whose names were registered with engine::RegisterEnum; an unregistered
// enumeration has no values.
class EnumHelper {
public:
    // Every registered value, in ascending order of its number.
    template <class T>
    static std::vector<T> ToEnumerable() {
        std::vector<T> values;
        if (const auto* names = engine::EnumRegistry::Instance().Names(typeid(T))) {
            for (const auto& entry : *names) {
                values.push_back(static_cast<T>(entry.second));
            }
        }
        // By the underlying type, so unsigned numbers above the signed range sort last.
        std::stable_sort(values.begin(), values.end(), [](T a, T b) {
            return static_cast<std::underlying_type_t<T>>(a) < static_cast<std::underlying_type_t<T>>(b);
        });
        return values;
    }

    template <class T>
    static std::vector<T> ToList() {
        return ToEnumerable<T>();
    }

    // The value named by `value`, in any letter case; std::invalid_argument when none is.
    template <class T>
    static T ToEnum(std::string_view value) {
        if (const auto* names = engine::EnumRegistry::Instance().Names(typeid(T))) {
            for (const auto& [name, number] : *names) {
                if (EqualsIgnoringCase(name, value)) {
                    return static_cast<T>(number);
                }
            }
        }
        throw std::invalid_argument("Requested value '" + std::string(value) + "' was not found.");
    }

private:
    static bool EqualsIgnoringCase(std::string_view a, std::string_view b);
};
