// Cuts comma-separated text into rows of cells and reads tables whose first row types the columns.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <locale>
#include <map>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A table read by CsvConverter::GetCsvDatas.
struct CsvDataInfo {
    // column name -> column type text
    std::map<std::string, std::string> HeaderInfo;
    // row key -> (column name -> cell value)
    std::map<std::string, std::map<std::string, std::string>> Datas;
};

// Text is UTF-8 and positions count bytes; the quote, line feed and separator are ASCII, so cells
// are cut exactly where they would be in the decoded text. White space trimmed from values is
// Unicode's. Not for concurrent use: the tables read are kept class-wide without a lock.
class CsvConverter {
public:
    using Row = std::vector<std::string>;
    using Datas = std::map<std::string, std::map<std::string, std::string>>;

    // Rows of cells. Inside quoted text separators and line feeds belong to the cell; two quotes
    // stand for one. A line feed at the very end adds no empty row; carriage returns are ordinary.
    static std::vector<Row> ReadCSV(std::string_view text, char separator);
    // The same over raw bytes, whatever they hold.
    static std::vector<Row> ReadCSV(std::span<const std::uint8_t> bytes, char separator);
    // The cells of the row starting at `iStart`; leaves `iStart` past the row.
    static Row ParseCSVline(std::string_view line, std::size_t& iStart, char separator);
    // Cuts [iWordStart, iEnd), turns quote pairs into quotes, drops enclosing quotes, appends it.
    static void AddCSVtoken(Row& list, std::string_view line, std::size_t iEnd, std::size_t& iWordStart);

    // Reads a table whose header cells are "type/name", keyed by each row's first cell as written;
    // values are trimmed. Keeps the header under `fileName`. A header cell without "/" or a row
    // with more cells than the header throws std::out_of_range and keeps nothing.
    static Datas GetCsvDatas(const std::string& fileName, std::string_view csvTxt);
    // The type of column `headerName` of the table last read under `fileName`, or "" with an error line.
    static std::string GetCSVHeaderInfo(const std::string& fileName, const std::string& headerName);

    // The first carriage-return line split at every comma, line feeds removed, no quote handling.
    static Row SerializeCSVParameter(std::string_view csvTxt);
    // Every carriage-return line after the first, split the same way.
    static std::vector<Row> SerializeCSVData(std::string_view assetText);

    // "1;2;;3" -> {1, 2, 3}: empty pieces are skipped; a piece that is not a T throws
    // std::invalid_argument (std::out_of_range when it does not fit).
    template <class T>
    static std::vector<T> ConvertToArray(std::string_view value) {
        std::vector<T> values;
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t end = value.find(';', start);
            if (end == std::string_view::npos) {
                end = value.size();
            }
            if (end > start) {
                values.push_back(ConvertTo<T>(value.substr(start, end - start)));
            }
            start = end + 1;
        }
        return values;
    }

    static std::string_view Trim(std::string_view text);

private:
    // The characters that end a stretch of unquoted text: the separator, the line feed, the quote.
    class Stops {
    public:
        explicit Stops(char separator);
        bool operator[](char c) const { return m_stops[static_cast<unsigned char>(c)]; }
        char Separator() const { return m_separator; }

    private:
        std::array<bool, 256> m_stops{};
        char m_separator;
    };

    static void ParseRow(std::string_view line, std::size_t& iStart, const Stops& stops, Row& cells);
    static void AddCell(Row& list, std::string_view token, bool hasQuote);
    template <class T>
    static T ConvertTo(std::string_view piece) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(piece);
        } else if constexpr (std::is_same_v<T, bool>) {
            return ParseBool(piece);
        } else if constexpr (std::is_integral_v<T>) {
            std::string_view digits = Trim(piece);
            if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
                digits.remove_prefix(1);
            }
            T out{};
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
            if (error == std::errc::result_out_of_range) {
                throw std::out_of_range("Value was either too large or too small: '" + std::string(piece) +
                                        "'");
            }
            if (error != std::errc() || end != digits.data() + digits.size()) {
                throw BadFormat(piece);
            }
            return out;
        } else {
            static_assert(std::is_floating_point_v<T>, "ConvertToArray reads text, booleans and numbers");
            std::istringstream stream{std::string(piece)};
            stream.imbue(std::locale());
            T out{};
            stream >> out;
            if (stream.fail()) {
                throw BadFormat(piece);
            }
            stream >> std::ws;
            if (!stream.eof()) {
                throw BadFormat(piece);
            }
            return out;
        }
    }
    static bool ParseBool(std::string_view piece);
    static std::invalid_argument BadFormat(std::string_view piece);

    static std::map<std::string, CsvDataInfo> m_csvDatas;
};
