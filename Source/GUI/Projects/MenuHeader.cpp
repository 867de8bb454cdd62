/*
 * Lays out equally wide buttons in a scroll area without visible bars and restyles them when a tap
 * is reported. The button width is chosen once, at construction. setButtons() and each resize end
 * in updateMargins(), which decides between centring the row and letting it scroll. Buttons are
 * matched by title and not by pointer, so two that share a title are treated alike.
 */
#include "GUI/Projects/MenuHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "GUI/Projects/HeaderButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/SizeClass.h"

namespace projects {

namespace {

// The text a sender of the watch-tutorial message shows: a header button's label, else
// a toolkit button's title.
QString titleOf(const QWidget* sender) {
    // Tried first because a HeaderButton is a toolkit::Button too and would also match the second
    // cast.
    if (const auto* header = qobject_cast<const HeaderButton*>(sender)) return header->title();
    if (const auto* button = qobject_cast<const toolkit::Button*>(sender))
        return button->titleFor(toolkit::Button::State::Normal);
    return {};
}

bool isSelected(const QWidget* sender) {
    const auto* button = qobject_cast<const toolkit::Button*>(sender);
    return button && button->isSelected();
}

} // namespace

// stackView_ must stay declared before row_, whose layout is installed on it. It has no parent
// until setupView() hands it to the scroll area, which then owns it.
MenuHeader::MenuHeader(QWidget* parent)
    : QWidget(parent), scrollView_(new QScrollArea(this)), stackView_(new QWidget),
      row_(new QHBoxLayout(stackView_)) {
    setObjectName(QStringLiteral("MenuHeader"));
    setupView();
}

void MenuHeader::setupView() {
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the stack view grow with the viewport, while the minimum width set in updateMargins()
    // keeps it from shrinking below the row.
    scrollView_->setWidgetResizable(true);
    scrollView_->viewport()->setAutoFillBackground(false);
    scrollView_->setGeometry(rect());
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setAutoFillBackground(false);
    row_->setSpacing(int(kSpacing));
    scrollView_->setWidget(stackView_);
    width_ = toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR ? kRegularButtonWidth
                                                                              : kCompactButtonWidth;
    updateMargins();
}

void MenuHeader::setButtons(const QStringList& titles) {
    // Deleting a button also removes it from row_. Pointers taken earlier from buttons() are dead
    // after this.
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const QString& title : titles) {
        auto* button = new HeaderButton(stackView_);
        button->setTitle(title);
        button->setFixedWidth(int(std::lround(width_)));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        row_->addWidget(button);
        buttons_.append(button);
    }
    updateMargins();
}

void MenuHeader::updateMargins() {
    const qsizetype n = buttons_.size();
    // Three compact buttons take 3 * 147 + 2 * 10 = 461. A bar of 600 gives an inset of 69.5 on
    // either side; a bar of 400 keeps the inset of 10, and the minimum width of 481 makes the row
    // scroll. Without the zero case an empty row would count as -10 wide.
    const double rowWidth = n == 0 ? 0 : width_ * double(n) + double(n - 1) * kSpacing;
    double inset = kSideInset;
    const double available = scrollView_->width();
    if (available > rowWidth && toolkit::SizeClass::caseOf(this) != toolkit::SizeClass::Case::CR)
        inset = (available - rowWidth) / 2;
    margins_ = QMarginsF(inset, 0, inset, 0);
    row_->setContentsMargins(margins_.toMargins());
    // A row wider than the bar keeps its width and scrolls.
    stackView_->setMinimumWidth(int(std::ceil(rowWidth + 2 * inset)));
}

void MenuHeader::didTapWatchTutorialButton(QWidget* sender) {
    // With fewer than two buttons there is no second one to restyle; the rest still runs.
    if (buttons_.size() >= 2) buttons_[1]->applySelectedStyle(isSelected(sender));
    const QString title = titleOf(sender);
    // An empty title would match only untitled buttons and unselect all the others.
    if (!title.isEmpty()) deselectButtons(title);
}

void MenuHeader::deselectButtons(const QString& title) {
    for (HeaderButton* button : buttons_) {
        if (button->title() == title) continue;
        button->setSelected(false);
        button->applySelectedStyle(false);
    }
}

void MenuHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Comes first because updateMargins() measures the scroll view's width.
    scrollView_->setGeometry(rect());
    updateMargins();
}

} // namespace projects
