/*
 * Fills an ordered map from the rows given at construction, then answers lookups with copies, so a
 * caller holds no reference into the table.
 */
#include "GUI/Tutorial/Flags/TutorialContentTable.h"

#include "Platform/Assert.h"

namespace tutorial {

namespace {

bool insertRow(std::map<QString, TutorialContent>& rows, const TutorialContentTable::Row& row) {
    // emplace leaves an existing entry untouched and reports false, which is how the first of two
    // rows with one key stays.
    const bool inserted = rows.emplace(QString::fromLatin1(row.first), row.second).second;
    VMR_ASSERT(inserted, false, "tutorial step key \"%s\" is given twice", row.first);
    return true;
}

} // namespace

TutorialContentTable::TutorialContentTable(std::initializer_list<Row> rows) {
    for (const Row& row : rows) insertRow(rows_, row);
}

std::optional<TutorialContent> TutorialContentTable::find(const QString& key) const {
    auto it = rows_.find(key);
    if (it == rows_.end()) return std::nullopt;
    return it->second;
}

QStringList TutorialContentTable::keys() const {
    QStringList keys;
    keys.reserve(size());
    for (const auto& row : rows_) keys.push_back(row.first);
    return keys;
}

} // namespace tutorial
