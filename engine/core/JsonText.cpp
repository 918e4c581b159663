#include "engine/core/JsonText.h"

#include <algorithm>

namespace engine {
namespace {

using nlohmann::json;

// Builds the document from the parser's events and keeps where and why a text fails, so that one
// pass without exceptions serves a good text and a broken one alike.
class DocumentBuilder {
public:
    explicit DocumentBuilder(json& document) : m_builder(document, false) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return m_builder.number_float(value, text);
    }
    bool string(json::string_t& value) { return m_builder.string(value); }
    bool binary(json::binary_t& value) { return m_builder.binary(value); }
    bool start_object(std::size_t size) { return m_builder.start_object(size); }
    bool key(json::string_t& value) { return m_builder.key(value); }
    bool end_object() { return m_builder.end_object(); }
    bool start_array(std::size_t size) { return m_builder.start_array(size); }
    bool end_array() { return m_builder.end_array(); }
    bool parse_error(std::size_t position, const std::string&, const json::exception& error) {
        offset = position;
        what = error.what();
        return false;
    }

    std::size_t offset = 0;
    std::string what = "not JSON";

private:
    nlohmann::detail::json_sax_dom_parser<json> m_builder;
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
        // Built aside, so that a broken text leaves `document` as it was.
        json parsed;
        DocumentBuilder builder(parsed);
        if (json::sax_parse(text, &builder)) {
            document = std::move(parsed);
            return std::nullopt;
        }
        offset = builder.offset;
        reason = ParserReason(builder.what);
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
