#pragma once
// One catalogue table as the loader reads it: found in the database folder or else in
// the resources, its columns found by header name (or taken by position), and its fields
// handed out with the catalogue's conversions. A field that is not there (a column the
// header lacks, a row shorter than its header) reads as empty text: nothing here reads
// outside a row. Reports go to the user through the platform facade's pop-ups; what a
// catalogue author must fix in a table is logged once per table, never once per row
// (every WARNING line becomes a crash-reporter record). Used only while the
// DatabaseManager loads; main thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Utilities/CSV.h"

namespace core {

class DatabaseManagerTable {
public:
    // The position of a column the header lacks.
    static constexpr size_t kMissingColumn = static_cast<size_t>(-1);

    // Reads `fileName` from `databaseFolder`, or from the resources' "Database" folder
    // when nothing exists at that path. A missing or unreadable file gives no rows (the
    // CSV reader logs it), and so does a file whose lines end with a lone carriage
    // return: it reads as a header and no row although it holds more, so it is logged
    // at ERROR and treated as unreadable rather than loaded silently empty.
    DatabaseManagerTable(const std::string& databaseFolder, const std::string& fileName);

    const std::string& fileName() const { return fileName_; }
    const std::string& path() const { return path_; }
    // No row at all, not even a header.
    bool isEmpty() const { return rows_.empty(); }
    // The rows after the header.
    size_t dataRowCount() const { return rows_.empty() ? 0 : rows_.size() - 1; }
    const std::vector<std::string>& header() const;

    // The critical pop-up of a table with no header: "<file> at \"<path>\" is empty, it
    // should at least contains the header".
    void reportEmpty() const;
    // The header position of each name (the first field equal to it), kMissingColumn for
    // a name the header lacks; each missing name raises one "BDD Error" pop-up.
    std::vector<size_t> findColumns(const std::vector<std::string>& names) const;

    // Logs one WARNING naming the table when data rows have fewer than `width` fields:
    // how many, and the first of them. Nothing when every row is wide enough.
    void reportShortRows(size_t width) const;
    // Data row `row` (1 is the first row after the header), for the loader to take its
    // fields; an empty row past the end.
    utilities::CSVRow& row(size_t row);
    // Field `column` of a row, or an empty text when the row has no such field.
    static const std::string& field(const utilities::CSVRow& row, size_t column);
    // The same field moved out of the row (which keeps an empty text there): the
    // catalogue's texts are not copied once more on their way into the records.
    static std::string take(utilities::CSVRow& row, size_t column);

    // The decimal integer at the start of the text after white space, with an optional
    // sign ("12abc" gives 12); 0 when there is none; clamped to the 32-bit range.
    static int32_t toInteger(const std::string& text);
    // toInteger, true when not 0.
    static bool toBoolean(const std::string& text);
    // The words between white space, empty words dropped, sorted by bytes.
    static std::vector<std::string> toTagWords(const std::string& text);
    // Tag words joined by single blanks; "" for none.
    static std::string joinTagWords(const std::vector<std::string>& words);

private:
    std::string fileName_;
    std::string path_;
    utilities::CSVTable rows_;
};

} // namespace core
