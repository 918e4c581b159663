// Parses JSON text from outside the program, saying where and why a broken text fails.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Fills `document` and returns nothing, or returns "at line L, column C: REASON" for a text that
// is not JSON: a syntax error, a number too large for a double, or a NUL byte (which the parser
// would take for the end of the text, ignoring what follows).
std::optional<std::string> ParseJsonText(std::string_view text, nlohmann::json& document);

} // namespace engine
