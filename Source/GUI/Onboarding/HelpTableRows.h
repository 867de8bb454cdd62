#pragma once
// What the help tables' builders share (HelpContentTables.cpp, HelpVideoTables.cpp): the
// localised text of a key written in a row, and the insertion that keeps the first row
// when two titles localise to the same text. Not for readers of the tables.

#include <QHash>
#include <QString>

#include "GUI/Onboarding/HelpContentTables.h"

namespace onboarding::help_rows {

inline QString localised(const Localise& localise, const char* key) {
    return localise(QString::fromLatin1(key));
}

// Inserts `value` under `title` unless an earlier row already holds that title: a
// language where two titles read alike loses the later row's entry, never the first.
template <typename Value>
void insertFirst(QHash<QString, Value>& table, const QString& title, const Value& value) {
    if (!table.contains(title)) table.insert(title, value);
}

} // namespace onboarding::help_rows
