/*
 * Runs a table of JSON texts through ParseJsonText, comparing the returned message with the
 * expected one and checking what became of the caller's document.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

struct JsonCase {
    std::string_view text;
    // No value means that the text must parse.
    std::optional<std::string> error;
};

// Columns count from 1: the unfinished object has six characters, so its end is column 7. The NUL
// case passes its length so that the view reaches past the NUL.
const JsonCase kCases[] = {
    {R"({"a": [1, 2.5, "x", null, true]})", std::nullopt},
    {" 7 ", std::nullopt},
    {R"({"a": )", "at line 1, column 7: syntax error while parsing value - unexpected end of input; expected "
                  "'[', '{', or a literal"},
    {"{}\n}",
     "at line 2, column 1: syntax error while parsing value - unexpected '}'; expected end of input"},
    {"[1,\n 1e400]", "at line 2, column 6: number overflow parsing '1e400'"},
    {std::string_view("[1]\0[2]", 7), "at line 1, column 4: a NUL byte"},
    {"",
     "at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', "
     "or a literal"},
};

TEST(JsonText, ParsesOrSaysWhereAndWhyWithoutTouchingTheDocument) {
    for (const JsonCase& c : kCases) {
        SCOPED_TRACE(std::string(c.text));
        // A recognisable old value, which a failed parse must leave as it was.
        nlohmann::json document = "before";
        const auto error = engine::ParseJsonText(c.text, document);
        EXPECT_EQ(error, c.error);
        if (c.error) {
            EXPECT_EQ(document, "before");
        } else {
            EXPECT_EQ(document, nlohmann::json::parse(c.text));
        }
    }
}

} // namespace
