/*
 * Reads one CSV catalogue file whole into memory, then hands its fields to the loader with every
 * access bounds-checked. The constructor fills the rows; findColumns turns header names into
 * positions, and a position together with a row from row() goes to field or take. A column the
 * header lacks travels on as a position beyond the end of any row, so the later look-ups yield
 * empty text, which the converters read as 0, false or no words. Since take moves the text out, a
 * field needed twice must be read with field first.
 */
#include "Core/Catalogue/DatabaseManagerTable.h"

#include <algorithm>
#include <limits>

#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

// Shared by every failed look-up in field, which returns a reference and so needs a string that
// outlives the call.
const std::string kEmptyField;
const utilities::CSVRow kNoRow;

// Spelled out rather than left to std::isspace, whose answer depends on the locale and which is
// undefined for negative char values.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An error pop-up through the facade; without a facade (tools, early failures) the
// message goes to the log.
void showPopup(bool critical, int line, const std::string& title, const std::string& message) {
    const std::string file = platform::Logger::shortFileName(__FILE__);
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    if (!facade) {
        VMR_LOG_ERROR("%s: %s", title.c_str(), message.c_str());
        return;
    }
    if (critical)
        facade->showCriticalPopup(file, line, title, message);
    else
        facade->showErrorPopup(file, line, title, message);
}

} // namespace

DatabaseManagerTable::DatabaseManagerTable(const std::string& databaseFolder, const std::string& fileName)
    : fileName_(fileName), path_(databaseFolder + "/" + fileName) {
    // Without a locator the folder's path stays in place, so the read below fails on it and later
    // messages still name it.
    if (!platform::FileHelper::exists(path_)) {
        if (const platform::ResourceLocator* locator = platform::ResourceLocator::getInstance())
            path_ = locator->getPath("/Database/" + fileName, false);
    }
    utilities::CSVReadInfo info;
    utilities::readCSV(path_, rows_, &info);
    if (info.rowsCutAtCarriageReturn == 0) return;
    // With at most the header left, nothing usable was read; with more rows, the table is kept and
    // only the cut is logged.
    if (rows_.size() <= 1) {
        VMR_LOG_ERROR("%s: its lines end with a carriage return alone, so it reads as a header and no row; "
                      "the table is not read",
                      fileName_.c_str());
        // Dropping the header too makes isEmpty() true, so callers see the same state as for an
        // unreadable file.
        rows_.clear();
    } else {
        VMR_LOG_WARNING("%s: %d rows go on after a carriage return, which ends them; the rest is not read",
                        fileName_.c_str(), static_cast<int>(info.rowsCutAtCarriageReturn));
    }
}

const std::vector<std::string>& DatabaseManagerTable::header() const {
    // Both branches are const lvalues of one type, so the returned reference is to the stored row
    // and not to a temporary copy.
    return rows_.empty() ? kNoRow : rows_.front();
}

void DatabaseManagerTable::reportEmpty() const {
    // Kept as written (spelling included): tests and log readers match this text.
    showPopup(true, __LINE__, "Error",
              utilities::StringHelper::format("%s at \"%s\" is empty, it should at least contains the header",
                                              fileName_.c_str(), path_.c_str()));
}

// The result has the size and order of `names`: with the header "id,order", asking for {"order",
// "tags"} gives {1, kMissingColumn}.
std::vector<size_t> DatabaseManagerTable::findColumns(const std::vector<std::string>& names) const {
    const std::vector<std::string>& fields = header();
    std::vector<size_t> positions;
    positions.reserve(names.size());
    for (const std::string& name : names) {
        const auto found = std::find(fields.begin(), fields.end(), name);
        if (found == fields.end()) {
            // Kept as written (spelling included): tests and log readers match this text.
            showPopup(
                false, __LINE__, "BDD Error",
                utilities::StringHelper::format("Can't find column \"%s\" from csv header", name.c_str()));
            positions.push_back(kMissingColumn);
        } else {
            positions.push_back(static_cast<size_t>(found - fields.begin()));
        }
    }
    return positions;
}

void DatabaseManagerTable::reportShortRows(size_t width) const {
    size_t count = 0;
    size_t first = 0;
    for (size_t r = 1; r < rows_.size(); ++r) {
        if (rows_[r].size() >= width) continue;
        // The old count is tested, so `first` is set at the first short row and kept after that.
        if (count++ == 0) first = r;
    }
    if (count == 0) return;
    VMR_LOG_WARNING("%s: %d of %d rows have fewer than %d fields (the first is row %d, with %d); the missing "
                    "ones are empty",
                    fileName_.c_str(), static_cast<int>(count), static_cast<int>(dataRowCount()),
                    static_cast<int>(width), static_cast<int>(first), static_cast<int>(rows_[first].size()));
}

utilities::CSVRow& DatabaseManagerTable::row(size_t row) {
    static utilities::CSVRow noRow;
    // Row 0 is refused as well, which keeps the header's names from being moved out by take.
    if (row == 0 || row >= rows_.size()) {
        // The caller gets a mutable reference to this shared row and may have filled it, so it is
        // emptied before each use.
        noRow.clear();
        return noRow;
    }
    return rows_[row];
}

const std::string& DatabaseManagerTable::field(const utilities::CSVRow& row, size_t column) {
    return column < row.size() ? row[column] : kEmptyField;
}

std::string DatabaseManagerTable::take(utilities::CSVRow& row, size_t column) {
    return column < row.size() ? std::move(row[column]) : std::string();
}

int32_t DatabaseManagerTable::toInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
    bool negative = false;
    // One sign at most is skipped: "+-5" stops at the '-' and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    // 2147483648, one above the largest int32_t, so that "-2147483648" can still be reached.
    // Capping after each digit keeps the product below 2^63 however long the number is; a positive
    // value at the cap becomes 2147483647 in the clamp below.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    if (negative) value = -value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool DatabaseManagerTable::toBoolean(const std::string& text) {
    // Text without leading digits is false, the word "true" included, while "2" and "-1" are true.
    return toInteger(text) != 0;
}

std::vector<std::string> DatabaseManagerTable::toTagWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isWhiteSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isWhiteSpace(text[i])) ++i;
        // Trailing white space leaves i equal to start, so no empty word is added. Repeated words
        // stay: " b a b" gives a, b, b.
        if (i > start) words.emplace_back(text, start, i - start);
    }
    std::sort(words.begin(), words.end());
    return words;
}

std::string DatabaseManagerTable::joinTagWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += word;
        joined += ' ';
    }
    // Removes the blank after the last word; pop_back on an empty string would be undefined, hence
    // the test.
    if (!joined.empty()) joined.pop_back();
    return joined;
}

} // namespace core
