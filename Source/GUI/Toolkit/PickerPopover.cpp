/*
 * Builds a popover around either a list or a date field, with a button below that confirms the
 * choice. makeList() and makeDate() are the way in: they run the private constructor, which
 * creates just one of the two widgets, then fill it and set the card's size. The accessors use the
 * null pointer of the widget not created to tell the kinds apart. Confirming goes through
 * finish(), which announces the choice and then dismisses.
 */
#include "GUI/Toolkit/PickerPopover.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"

namespace toolkit {

PickerPopover::PickerPopover(Kind kind, const QString& doneTitle)
    : Popover(new ViewController()), kind_(kind) {
    setObjectName(QStringLiteral("picker"));
    ViewController* content = contentViewController();
    content->setObjectName(QStringLiteral("pickerContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (kind == Kind::List) {
        list_ = new QListWidget(content);
        list_->setObjectName(QStringLiteral("pickerList"));
        list_->setFont(Fonts::system(17));
        list_->setFrameShape(QFrame::NoFrame);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        column->addWidget(list_, 1);
        // Qt emits this for moves by code too, so selectingRow_ filters out those of
        // setSelectedRow(); row is -1 when the list has no current row.
        connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!selectingRow_ && row >= 0) emit rowSelected(row);
        });
    } else {
        dateEdit_ = new QDateEdit(content);
        dateEdit_->setObjectName(QStringLiteral("pickerDate"));
        dateEdit_->setFont(Fonts::system(17));
        dateEdit_->setDisplayFormat(QString::fromLatin1(kDateFormat));
        dateEdit_->setCalendarPopup(false);
        dateEdit_->setWrapping(false);
        dateEdit_->setMinimumHeight(static_cast<int>(kRowHeight));
        column->setContentsMargins(12, 12, 12, 0);
        column->addWidget(dateEdit_);
        column->addStretch();
    }
    auto* row = new QHBoxLayout();
    row->setContentsMargins(12, 6, 12, 6);
    row->addStretch();
    done_ = new Button(doneTitle, content);
    done_->setObjectName(QStringLiteral("done"));
    done_->setFont(Fonts::system(17, Fonts::Weight::Semibold));
    done_->setTitleColor(NamedColors::named(NamedColors::kTint));
    // The row's margins of 6 above and 6 below bring the button's 40 up to kDoneHeight, the 52
    // that both factories count on.
    done_->setMinimumHeight(static_cast<int>(kDoneHeight - 12));
    row->addWidget(done_);
    column->addLayout(row);
    connect(done_, &QAbstractButton::clicked, this, &PickerPopover::finish);
}

PickerPopover* PickerPopover::makeList(const QStringList& rows, int selected, const QString& doneTitle) {
    auto* picker = new PickerPopover(Kind::List, doneTitle);
    for (const QString& text : rows) {
        auto* item = new QListWidgetItem(text, picker->list_);
        item->setSizeHint(QSize(0, static_cast<int>(kRowHeight)));
    }
    // Goes through the guarded setter, so the first choice is not announced; an index out of range
    // is refused there.
    picker->setSelectedRow(selected);
    // Three rows give 3 * 44 + 52 = 184; eight would give 404 and are held at 400, where the list
    // scrolls.
    const double height = std::min(kMaximumListHeight, rows.size() * kRowHeight + kDoneHeight);
    picker->setPreferredContentSize(QSizeF(kWidth, height));
    return picker;
}

PickerPopover* PickerPopover::makeDate(const QDate& date, const QDate& minimum, const QDate& maximum,
                                       const QString& doneTitle) {
    auto* picker = new PickerPopover(Kind::Date, doneTitle);
    // Bounds given in the wrong order are swapped, because std::clamp below needs the lower one
    // first.
    picker->minimum_ = std::min(minimum, maximum);
    picker->maximum_ = std::max(minimum, maximum);
    picker->dateEdit_->setDateRange(picker->minimum_, picker->maximum_);
    picker->dateEdit_->setDate(std::clamp(date, picker->minimum_, picker->maximum_));
    picker->setPreferredContentSize(QSizeF(kWidth, 2 * kRowHeight + kDoneHeight));
    return picker;
}

int PickerPopover::selectedRow() const {
    return list_ ? list_->currentRow() : -1;
}

bool PickerPopover::setSelectedRow(int row) {
    if (!list_ || row < 0 || row >= list_->count()) return false;
    // setCurrentRow() emits currentRowChanged before it returns, so the flag has to be up around
    // the call and down again after it.
    selectingRow_ = true;
    list_->setCurrentRow(row);
    list_->scrollToItem(list_->item(row));
    selectingRow_ = false;
    return true;
}

QDate PickerPopover::date() const {
    return dateEdit_ ? dateEdit_->date() : QDate();
}

bool PickerPopover::setDate(const QDate& date) {
    // A date outside the bounds is refused here, not moved to the nearest bound as makeDate() does
    // with its starting date.
    if (!dateEdit_ || !date.isValid() || date < minimum_ || date > maximum_) return false;
    dateEdit_->setDate(date);
    return true;
}

// Announces before dismissing, while the picker still holds its choice. A list without a current
// row announces nothing but closes all the same.
void PickerPopover::finish() {
    if (kind_ == Kind::List) {
        if (selectedRow() >= 0) emit rowPicked(selectedRow());
    } else {
        emit datePicked(date());
    }
    dismiss(true);
}

} // namespace toolkit
