#pragma once
// A popover to pick one thing: a row of a list, or a date between a minimum and a maximum
// (a date field stepped by the arrow keys or typed, kept within its bounds), over a Done
// button titled by the caller. Done announces the row or the date picked, then closes the
// popover; closing it otherwise picks nothing. A row the user moves to (a click, the arrow
// keys) is announced at once as well, so that a field can follow the list as it turns;
// rows chosen by the caller (setSelectedRow) are not announced. Whoever presents it owns it; main thread.

#include <QDate>
#include <QStringList>

#include "GUI/Toolkit/Popover.h"

class QDateEdit;
class QListWidget;

namespace toolkit {

class Button;

class PickerPopover : public Popover {
    Q_OBJECT
public:
    enum class Kind { List, Date };

    static constexpr double kWidth = 280;
    static constexpr double kRowHeight = 44;
    static constexpr double kDoneHeight = 52;
    static constexpr double kMaximumListHeight = 400;
    static constexpr const char* kDateFormat = "yyyy-MM-dd";

    // A list of `rows` with `selected` chosen (none when out of range).
    static PickerPopover* makeList(const QStringList& rows, int selected, const QString& doneTitle);
    // A date picker at `date` (brought within the bounds), from `minimum` to `maximum`.
    static PickerPopover* makeDate(const QDate& date, const QDate& minimum, const QDate& maximum,
                                   const QString& doneTitle);

    Kind kind() const { return kind_; }

    int selectedRow() const;
    // False (and nothing changes) for a row out of range, or in a date picker.
    bool setSelectedRow(int row);

    QDate date() const;
    QDate minimumDate() const { return minimum_; }
    QDate maximumDate() const { return maximum_; }
    // False (and nothing changes) for a date outside the bounds, or in a list.
    bool setDate(const QDate& date);

    Button* doneButton() const { return done_; }
    QListWidget* listWidget() const { return list_; }
    QDateEdit* dateEdit() const { return dateEdit_; }

signals:
    void rowPicked(int row);
    // The user moved the list to `row`.
    void rowSelected(int row);
    void datePicked(const QDate& date);

private:
    PickerPopover(Kind kind, const QString& doneTitle);
    void finish();

    Kind kind_;
    QDate minimum_;
    QDate maximum_;
    Button* done_ = nullptr;
    QListWidget* list_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    bool selectingRow_ = false;
};

} // namespace toolkit
