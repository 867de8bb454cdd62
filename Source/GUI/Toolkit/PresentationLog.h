#pragma once
// The steps of presentations and navigation in the order they happened: presenting,
// dismissing, queueing, pushing and popping, every appearance hook a container calls and
// every completion. Tests read it to check the order; in the application it keeps the
// last kCapacity lines for diagnosis. One for the application (shared()); main thread.
//
// Lines read "present Sheet on Root sheet crossDissolve animated", "Sheet.viewWillAppear",
// "completion present Sheet", "push Detail on Navigation", "pop Detail".

#include <QString>
#include <QStringList>

class QObject;

namespace toolkit {

class PresentationLog {
public:
    static constexpr int kCapacity = 1000;

    static PresentationLog& shared();

    void record(const QString& line);
    const QStringList& lines() const { return lines_; }
    // The lines that begin with `prefix` (say "present", or "Sheet.").
    QStringList linesStartingWith(const QString& prefix) const;
    void clear() { lines_.clear(); }

    // The name an object goes by in the log: its object name, else its class name without
    // the namespace.
    static QString nameOf(const QObject* object);

private:
    QStringList lines_;
};

} // namespace toolkit
