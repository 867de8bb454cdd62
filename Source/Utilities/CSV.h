#pragma once
// The one CSV dialect of every table the application ships (catalogue, trophies,
// localisation): fields separated by ';', optionally between double quotes; inside
// quotes a doubled quote stands for one quote, and separators and line breaks belong
// to the field, so a row may span several lines. Windows line ends read like '\n'.
// Rows are returned as they stand: a header row is just the first row. A UTF-8 byte
// order mark at the start of a file is not part of its first field. Stateless.

#include <cstddef>
#include <string>
#include <vector>

namespace utilities {

using CSVRow = std::vector<std::string>;
using CSVTable = std::vector<CSVRow>;

// What a read noticed that its rows alone do not show.
struct CSVReadInfo {
    // Rows that went on after a carriage return not followed by a line feed: a lone
    // carriage return ends a row, and what follows it on the line is not read. A file
    // whose lines all end that way (old Mac line ends) reads as one row.
    size_t rowsCutAtCarriageReturn = 0;
};

// Appends the rows of the file at `path` to `rows` (not emptied first). False, with an
// ERROR line, when the file cannot be opened (see platform::InputFileStream: regular
// files of a bounded size only); an empty file gives true and no row. `info`, when
// given, receives what the read noticed.
bool readCSV(const std::string& path, CSVTable& rows, CSVReadInfo* info = nullptr);

// Appends the rows of a whole file's text to `rows`; blank rows are skipped.
void parseCSV(const std::string& content, CSVTable& rows, CSVReadInfo* info = nullptr);

// The next logical row of `text` from `position` (a line break inside quotes belongs to
// the row), without its trailing blanks, tabs and line breaks; `position` moves past
// it. An empty result is a blank line, which callers skip.
std::string readCSVLine(const std::string& text, size_t& position);

// The fields of one logical row; always at least one field. A NUL ends the row.
CSVRow splitCSVLine(const std::string& row, char separator);

} // namespace utilities
