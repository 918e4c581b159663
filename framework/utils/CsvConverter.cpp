/*
 * Turns delimited text into rows of cells in two ways. ReadCSV honours quotes: ParseRow finds
 * where each cell ends and AddCell unescapes it, and GetCsvDatas builds a typed table on top,
 * which it also stores class-wide so that GetCSVHeaderInfo can answer later. The Serialize
 * functions instead drop line feeds and split at carriage returns and commas, ignoring quotes.
 * GetCSVHeaderInfo therefore depends on an earlier GetCsvDatas call with the same file name.
 */
#include "framework/utils/CsvConverter.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>

std::map<std::string, CsvDataInfo> CsvConverter::m_csvDatas;

namespace {

constexpr char kQuote = '"';

// Length of the Unicode white space character that starts `text`, or 0.
std::size_t LeadingSpace(std::string_view text) {
    // Plain char may be signed, in which case a comparison with a value such as 0xC2 would never
    // match.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.empty()) {
        return 0;
    }
    const unsigned char c = byte(0);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    // The two-byte spaces, U+0085 and U+00A0.
    if (c == 0xC2 && text.size() >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) {
        return 2;
    }
    if (text.size() < 3) {
        return 0;
    }
    const unsigned b1 = byte(1), b2 = byte(2);
    const bool space = (c == 0xE1 && b1 == 0x9A && b2 == 0x80) ||                 // U+1680
                       (c == 0xE2 && b1 == 0x80 && (b2 <= 0x8A && b2 >= 0x80)) || // U+2000..U+200A
                       (c == 0xE2 && b1 == 0x80 && (b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) ||
                       (c == 0xE2 && b1 == 0x81 && b2 == 0x9F) || // U+205F
                       (c == 0xE3 && b1 == 0x80 && b2 == 0x80);   // U+3000
    return space ? 3 : 0;
}

// Length of the Unicode white space character that ends `text`, or 0.
std::size_t TrailingSpace(std::string_view text) {
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        const std::string_view tail = text.substr(text.size() - length);
        // The white space must fill the whole tail. For "a b" the two-byte tail " b" starts with a
        // space of length 1, not 2, so nothing is trimmed.
        if (LeadingSpace(tail) == length) {
            return length;
        }
    }
    return 0;
}

// Yields one piece more than there are separators: "a,,b" gives "a", "" and "b", and empty text
// gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string WithoutLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string_view CsvConverter::Trim(std::string_view text) {
    // Removes one character per step until none is left. The result is a view into the caller's
    // text, so it must not outlive that text.
    while (const std::size_t n = LeadingSpace(text)) {
        text.remove_prefix(n);
    }
    while (const std::size_t n = TrailingSpace(text)) {
        text.remove_suffix(n);
    }
    return text;
}

std::vector<CsvConverter::Row> CsvConverter::ReadCSV(std::string_view text, char separator) {
    std::vector<Row> rows;
    // One row per line feed at most (quoted cells may hold some), plus a last unended line.
    rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const Stops stops(separator);
    std::size_t position = 0;
    std::size_t width = 0;
    // ParseRow consumes at least one byte per call, so the loop ends. A final line feed leaves
    // position at the size, which is why no empty row follows it.
    while (position < text.size()) {
        Row& row = rows.emplace_back();
        // Rows of a table mostly have the same number of cells.
        row.reserve(width);
        ParseRow(text, position, stops, row);
        width = row.size();
    }
    return rows;
}

std::vector<CsvConverter::Row> CsvConverter::ReadCSV(std::span<const std::uint8_t> bytes, char separator) {
    return ReadCSV(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), separator);
}

CsvConverter::Row CsvConverter::ParseCSVline(std::string_view line, std::size_t& iStart, char separator) {
    Row cells;
    ParseRow(line, iStart, Stops(separator), cells);
    return cells;
}

CsvConverter::Stops::Stops(char separator) : m_separator(separator) {
    // Indexed through unsigned char, since a negative char would fall outside the table.
    m_stops[static_cast<unsigned char>(separator)] = true;
    m_stops[static_cast<unsigned char>('\n')] = true;
    m_stops[static_cast<unsigned char>(kQuote)] = true;
}

// Scans one row, switching between quoted and unquoted text. It only finds the cell boundaries;
// the quotes stay in the slice handed to AddCell. On return iStart is past the row's line feed, or
// at the end of the text.
void CsvConverter::ParseRow(std::string_view line, std::size_t& iStart, const Stops& stops, Row& cells) {
    std::size_t wordStart = iStart;
    bool quoted = false;
    // Any quote in a cell opens quoted text, so this tells whether the cell holds one.
    bool cellHasQuote = false;
    const std::size_t size = line.size();
    const char* data = line.data();
    auto addCell = [&](std::size_t end) {
        AddCell(cells, line.substr(wordStart, end - wordStart), cellHasQuote);
        wordStart = end + 1;
        cellHasQuote = false;
    };
    while (iStart < size) {
        if (quoted) {
            // Within quoted text only a quote matters, so separators and line feeds are jumped
            // over.
            const void* next = std::memchr(data + iStart, kQuote, size - iStart);
            if (next == nullptr) {
                // Quoted text that is never closed runs to the end of the whole input, later lines
                // included.
                iStart = size;
                break;
            }
            iStart = static_cast<std::size_t>(static_cast<const char*>(next) - data);
            if (iStart + 1 >= size || data[iStart + 1] != kQuote) {
                quoted = false;
            } else if (iStart + 2 < size && data[iStart + 2] == kQuote) {
                // Three quotes in a row are read as an escaped pair and a closing quote, as at the
                // end of "a""". If a fourth follows, it reopens the quoted text, so two pairs in a
                // row still leave the scan inside it.
                quoted = false;
                iStart += 2;
            } else {
                // Steps onto the second quote of a pair; the increment at the end of the loop then
                // passes it, still inside quoted text.
                iStart += 1;
            }
        } else {
            while (iStart < size && !stops[data[iStart]]) {
                ++iStart;
            }
            if (iStart == size) {
                break;
            }
            const char c = data[iStart];
            if (c == '\n' || c == stops.Separator()) {
                addCell(iStart);
                if (c == '\n') {
                    // This return bypasses the increment at the end of the loop, so the line feed
                    // has to be passed here for the next row to start after it.
                    ++iStart;
                    return;
                }
            } else {
                quoted = true;
                cellHasQuote = true;
            }
        }
        ++iStart;
    }
    // Adds the last cell of a row without a line feed. Text ending right after a separator gets no
    // empty last cell: "a," gives one cell, whereas "a,\n" gives two.
    if (wordStart < size) {
        addCell(size);
    }
}

void CsvConverter::AddCSVtoken(Row& list, std::string_view line, std::size_t iEnd, std::size_t& iWordStart) {
    const std::string_view token = line.substr(iWordStart, iEnd - iWordStart);
    // Moves past the separator at iEnd, ready for the next cell.
    iWordStart = iEnd + 1;
    AddCell(list, token, token.find(kQuote) != std::string_view::npos);
}

void CsvConverter::AddCell(Row& list, std::string_view token, bool hasQuote) {
    if (!hasQuote) {
        list.emplace_back(token);
        return;
    }
    // Quote pairs become one quote, a stretch at a time. A cell that begins with a quote usually
    // ends with one too and loses both, so that first quote is held back rather than written and
    // erased again.
    std::string& cell = list.emplace_back();
    cell.reserve(token.size());
    // A token with a quote is never empty, so front() is valid; callers must pass hasQuote
    // accordingly.
    const bool opens = token.front() == kQuote;
    std::size_t from = 0;
    if (opens) {
        from = token.size() > 1 && token[1] == kQuote ? 2 : 1;
    }
    for (;;) {
        const std::size_t quote = token.find(kQuote, from);
        if (quote == std::string_view::npos) {
            cell.append(token.substr(from));
            break;
        }
        // Copies up to and including the quote, then skips its twin if there is one. The token
        // "a""b" collects a" and then b", and the last quote is dropped below, leaving a"b.
        cell.append(token.substr(from, quote + 1 - from));
        from = quote + 1;
        if (from < token.size() && token[from] == kQuote) {
            ++from;
        }
    }
    if (!opens) {
        return;
    }
    if (!cell.empty() && cell.back() == kQuote) {
        cell.pop_back();
    } else {
        // The cell does not end with a quote, so the opening one was not enclosing and is put
        // back: "a"b stays as it is.
        cell.insert(cell.begin(), kQuote);
    }
}

CsvConverter::Datas CsvConverter::GetCsvDatas(const std::string& fileName, std::string_view csvTxt) {
    std::vector<Row> rows = ReadCSV(csvTxt, ',');
    CsvDataInfo info;
    std::vector<std::string> names;
    std::vector<std::string> types;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        if (r == 0) {
            for (const std::string& cell : row) {
                const std::size_t slash = cell.find('/');
                if (slash == std::string::npos) {
                    throw std::out_of_range("header cell '" + cell + "' has no column name");
                }
                // Text after a second slash is ignored: in "int/id/note" the slashes are at 3 and
                // 6, so the name has 6 - 3 - 1 = 2 characters, "id", and the type is "int".
                const std::size_t nameEnd = cell.find('/', slash + 1);
                const std::string_view text(cell);
                names.emplace_back(Trim(text.substr(
                    slash + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - slash - 1)));
                types.emplace_back(Trim(text.substr(0, slash)));
            }
            for (std::size_t i = 0; i < names.size(); ++i) {
                info.HeaderInfo[names[i]] = types[i];
            }
            continue;
        }
        // ReadCSV drops an empty last cell when the text ends right after a separator. One cell is
        // added for it here, empty if the last column's type contains "string" and "0" otherwise.
        if (r == rows.size() - 1 && row.size() < names.size()) {
            row.emplace_back(types.back().find("string") != std::string::npos ? "" : "0");
        }
        if (row.size() > names.size()) {
            throw std::out_of_range("row " + std::to_string(r) + " has " + std::to_string(row.size()) +
                                    " cells but the header has " + std::to_string(names.size()));
        }
        // Each row has at least one cell, so row[0] exists. Rows with the same key share one map:
        // a later row overwrites the columns it has and leaves the others.
        auto& values = info.Datas[row[0]];
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Trimming also removes the carriage return that a "\r\n" line ending leaves on the
            // last cell.
            values[names[i]] = std::string(Trim(row[i]));
        }
    }
    // Copied before info is moved into the class-wide map. As the map is touched only now, a throw
    // above leaves the table previously stored under this name in place.
    Datas datas = info.Datas;
    m_csvDatas[fileName] = std::move(info);
    return datas;
}

std::string CsvConverter::GetCSVHeaderInfo(const std::string& fileName, const std::string& headerName) {
    auto file = m_csvDatas.find(fileName);
    if (file == m_csvDatas.end()) {
        engine::Log::Error("no this file name = " + fileName + " can get info");
        return "";
    }
    auto header = file->second.HeaderInfo.find(headerName);
    if (header == file->second.HeaderInfo.end()) {
        engine::Log::Error("no this headerName = " + headerName + " can get info");
        return "";
    }
    // This can be empty without an error line, as for a header cell "/id".
    return header->second;
}

CsvConverter::Row CsvConverter::SerializeCSVParameter(std::string_view csvTxt) {
    const std::string text = WithoutLineFeeds(csvTxt);
    const std::string_view view(text);
    // Without a carriage return find gives npos, and the whole text is taken as the line.
    return Split(view.substr(0, view.find('\r')), ',');
}

std::vector<CsvConverter::Row> CsvConverter::SerializeCSVData(std::string_view assetText) {
    const std::vector<std::string> lines = Split(WithoutLineFeeds(assetText), '\r');
    std::vector<Row> rows;
    // Index 0 is the header line. Text that ends with a carriage return yields a last row of one
    // empty cell.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        rows.push_back(Split(lines[i], ','));
    }
    return rows;
}

bool CsvConverter::ParseBool(std::string_view piece) {
    const std::string_view text = Trim(piece);
    // Folds only the ASCII letters of the text, so the word compared with must be given in lower
    // case.
    auto equals = [&](std::string_view word) {
        if (text.size() != word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c =
                text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            if (c != word[i]) {
                return false;
            }
        }
        return true;
    };
    if (equals("true")) {
        return true;
    }
    if (equals("false")) {
        return false;
    }
    throw BadFormat(piece);
}

// Builds the exception and leaves the throw to the caller. The message quotes the piece untrimmed.
std::invalid_argument CsvConverter::BadFormat(std::string_view piece) {
    return std::invalid_argument("Input string was not in a correct format: '" + std::string(piece) + "'");
}
