/*
 * Checks that enum values can be listed in numeric order and found by name. Both work from the
 * names given to engine::RegisterEnum, which the constants below call before the tests run. An
 * enum that was never registered lists as empty and parses no name.
 */
#include "framework/utils/EnumHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Declared and registered out of numeric order, with a negative value, so that neither order can
// pass for a sorted one.
enum class Fruit { Pear = 5, Apple = -1, Plum = 2 };
const bool g_fruitNames =
    engine::RegisterEnum<Fruit>({{"Pear", Fruit::Pear}, {"Apple", Fruit::Apple}, {"Plum", Fruit::Plum}});

enum class Unlisted { A };

// Top has the highest bit set. Compared as a signed number it would be negative and come first,
// but it has to come last.
enum class Wide : std::uint64_t {
    One = 1,
    HighestSigned = (std::uint64_t{1} << 63) - 1,
    Top = std::uint64_t{1} << 63
};
const bool g_wideNames = engine::RegisterEnum<Wide>(
    {{"Top", Wide::Top}, {"One", Wide::One}, {"HighestSigned", Wide::HighestSigned}});

TEST(EnumHelper, ListsValuesInAscendingOrderOfTheirNumbers) {
    const std::vector<Fruit> expected{Fruit::Apple, Fruit::Plum, Fruit::Pear};
    EXPECT_EQ(EnumHelper::ToEnumerable<Fruit>(), expected);
    EXPECT_EQ(EnumHelper::ToList<Fruit>(), expected);
    EXPECT_TRUE(EnumHelper::ToList<Unlisted>().empty());
    EXPECT_EQ(EnumHelper::ToList<Wide>(), (std::vector<Wide>{Wide::One, Wide::HighestSigned, Wide::Top}));
}

TEST(EnumHelper, ParsesNamesInAnyLetterCase) {
    EXPECT_EQ(EnumHelper::ToEnum<Fruit>("plum"), Fruit::Plum);
    EXPECT_EQ(EnumHelper::ToEnum<Fruit>("APPLE"), Fruit::Apple);
    EXPECT_EQ(EnumHelper::ToEnum<Fruit>("Pear"), Fruit::Pear);
    EXPECT_THROW(EnumHelper::ToEnum<Fruit>("Plums"), std::invalid_argument);
    EXPECT_THROW(EnumHelper::ToEnum<Fruit>(""), std::invalid_argument);
    // A is a real enumerator, yet without registration its name is unknown.
    EXPECT_THROW(EnumHelper::ToEnum<Unlisted>("A"), std::invalid_argument);
}

} // namespace
