#include "engine/core/JsonText.h"

#include <algorithm>

namespace engine {
namespace {

using nlohmann::json;

// Takes the parser's events without building anything, to learn where and why a text fails.
class ErrorLocator final : public json::json_sax_t {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(json::number_integer_t) override { return true; }
    bool number_unsigned(json::number_unsigned_t) override { return true; }
    bool number_float(json::number_float_t, const json::string_t&) override { return true; }
    bool string(json::string_t&) override { return true; }
    bool binary(json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(json::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const json::exception& error) override {
        offset = position;
        what = error.what();
        return false;
    }

    std::size_t offset = 0;
    std::string what = "not JSON";
};

// The parser's own words without its exception tag and its own idea of the place.
std::string ParserReason(std::string what) {
    if (auto tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) {
        what.erase(0, tag + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        if (auto colon = what.find(": "); colon != std::string::npos) {
            what.erase(0, colon + 2);
        }
    }
    return what;
}

} // namespace

std::optional<std::string> ParseJsonText(std::string_view text, json& document) {
    std::size_t offset = text.find('\0');
    std::string reason = "a NUL byte";
    if (offset == std::string_view::npos) {
        try {
            document = json::parse(text);
            return std::nullopt;
        } catch (const json::exception&) {
            // Parsed again only on failure, so that a good text costs one plain parse.
            ErrorLocator locator;
            json::sax_parse(text, &locator);
            offset = locator.offset;
            reason = ParserReason(locator.what);
        }
    } else {
        ++offset;
    }
    // The parser counts the end of the text as a character read, so the offset may pass the end.
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? offset : offset - lineStart - 1;
    return "at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

} // namespace engine
