#pragma once
// A fixed table from step key to TutorialContent, made once from its rows and never
// changed. Lookups are by key; keys() walks every key once, in no meaningful order.
// The tables themselves are TutorialContents.h's. Immutable once built, so any thread
// may read it.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

#include "GUI/Tutorial/Flags/TutorialContent.h"

namespace tutorial {

class TutorialContentTable {
public:
    using Row = std::pair<const char*, TutorialContent>;

    // A key given twice is a programming error: the first row is kept.
    explicit TutorialContentTable(std::initializer_list<Row> rows);

    // The content of `key`, or none when the table has no such step.
    std::optional<TutorialContent> find(const QString& key) const;
    QStringList keys() const;
    int size() const { return static_cast<int>(rows_.size()); }

private:
    std::map<QString, TutorialContent> rows_;
};

} // namespace tutorial
