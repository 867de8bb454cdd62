#include "Utilities/CSV.h"

#include "Platform/InputFileStream.h"
#include "Platform/Logger.h"

namespace utilities {

namespace {

constexpr char kSeparator = ';';

// The UTF-8 byte order mark that some editors put at the start of a file.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool isTrailingBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// splitCSVLine, telling whether the row stopped at a line break with text after it.
CSVRow splitRow(const std::string& row, char separator, bool* cut) {
    CSVRow fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < row.size() && row[i] != '\0'; ++i) {
        const char c = row[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < row.size() && row[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false; // what follows up to the separator joins the field as it is
            }
            continue;
        }
        if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == separator) {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // The row's trailing blanks are gone, so something follows the break.
            if (cut) *cut = true;
            break;
        } else {
            field += c;
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

} // namespace

bool readCSV(const std::string& path, CSVTable& rows, CSVReadInfo* info) {
    platform::InputFileStream file;
    if (!file.open(path, true)) {
        VMR_LOG_ERROR("utilities::readCSV: can't open file \"%s\"", path.c_str());
        return false;
    }
    std::string content;
    file.readAll(content);
    file.close();
    parseCSV(content, rows, info);
    return true;
}

void parseCSV(const std::string& content, CSVTable& rows, CSVReadInfo* info) {
    size_t position = content.starts_with(kByteOrderMark) ? sizeof kByteOrderMark - 1 : 0;
    while (position < content.size()) {
        const std::string line = readCSVLine(content, position);
        if (line.empty()) continue;
        bool cut = false;
        rows.push_back(splitRow(line, kSeparator, &cut));
        if (cut && info) ++info->rowsCutAtCarriageReturn;
    }
}

std::string readCSVLine(const std::string& text, size_t& position) {
    const size_t start = position;
    bool quoted = false;
    size_t end = start;
    // Every quote flips the state, so a doubled quote inside a field flips it twice.
    while (end < text.size()) {
        const char c = text[end];
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted)
            break;
        ++end;
    }
    position = end < text.size() ? end + 1 : end;
    while (end > start && isTrailingBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

CSVRow splitCSVLine(const std::string& row, char separator) {
    return splitRow(row, separator, nullptr);
}

} // namespace utilities
