// Fuzzes the CSV reader. The first byte picks the check:
//  - odd: the bytes as a table's text; the reader must end, keep moving forward, give
//    every row at least one field, and count no more cut rows than rows;
//  - even: the bytes describe a table (0x01 ends a row, 0x02 ends a field); the table is
//    written in the dialect, every field quoted, and must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/LogCapture.h"
#include "Utilities/CSV.h"

namespace {

utilities::CSVTable describedTable(const std::string& bytes) {
    utilities::CSVTable table(1, utilities::CSVRow(1));
    for (char c : bytes) {
        if (c == '\x01') {
            table.emplace_back(1);
        } else if (c == '\x02') {
            table.back().emplace_back();
        } else {
            table.back().back() += c == '\0' ? ' ' : c; // a NUL would end the row
        }
    }
    return table;
}

std::string written(const utilities::CSVTable& table, const char* lineEnd) {
    std::string text;
    for (const utilities::CSVRow& row : table) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) text += ';';
            text += '"';
            for (char c : row[i]) text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += lineEnd;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    platform::ScopedLogCapture quiet;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        size_t position = 0;
        while (position < bytes.size()) {
            const size_t before = position;
            utilities::readCSVLine(bytes, position);
            if (position <= before || position > bytes.size()) std::abort();
        }
        utilities::CSVTable rows;
        utilities::CSVReadInfo info;
        utilities::parseCSV(bytes, rows, &info);
        for (const utilities::CSVRow& row : rows)
            if (row.empty()) std::abort();
        if (info.rowsCutAtCarriageReturn > rows.size()) std::abort();
        return 0;
    }
    const utilities::CSVTable table = describedTable(bytes);
    utilities::CSVTable rows;
    utilities::parseCSV(written(table, (data[0] & 2) ? "\r\n" : "\n"), rows);
    if (rows != table) std::abort();
    return 0;
}
