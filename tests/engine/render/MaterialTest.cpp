/*
 * Reads material descriptions from JSON files and checks that a good one fills in the fields, a
 * bad one is refused with its reason, and an empty object gives the defaults.
 */
#include "engine/render/Material.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(Material, FilesAreReadOrRefusedWithTheReason) {
    topple::test::TempFolder folder;
    struct Case {
        const char* text;
        const char* error; // empty: accepted
    };
    const Case cases[] = {
        {R"({"color": "#E63946", "edgeColor": [0, 0, 0, 0.5], "texture": "textures/wood.png",
             "gradient": 0.2, "lit": false})",
         ""},
        {R"({"texture": "../../etc/passwd"})", "is not a path inside the content folder"},
        {R"({"texture": "/etc/passwd"})", "is not a path inside the content folder"},
        {R"({"color": "red"})", "\"color\": expected a colour"},
        {R"({"lit": 1})", "\"lit\": expected a boolean"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // Each case overwrites the same file, so a material must come from the text just written.
        const auto material = engine::LoadMaterial(folder.Write("material.json", c.text), error);
        // The values below belong to the first case. Another accepted case would need its own
        // expected values, or it would fail here.
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(material.has_value()) << error;
            EXPECT_EQ(material->color, engine::Color::Hex(0xE63946));
            EXPECT_EQ(material->edgeColor, engine::Color(0, 0, 0, 0.5f));
            EXPECT_EQ(material->texture, "textures/wood.png");
            EXPECT_FLOAT_EQ(material->gradient, 0.2f);
            EXPECT_FALSE(material->lit);
        } else {
            EXPECT_FALSE(material.has_value());
            // Only a part of the message is compared, which leaves the rest of its wording free to
            // change.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    const auto defaults = engine::LoadMaterial(folder.Write("empty.json", "{}"), error);
    ASSERT_TRUE(defaults.has_value());
    // Leaving out a field is not an error: it keeps the value a fresh Material has.
    EXPECT_EQ(*defaults, engine::Material{});
}

} // namespace
