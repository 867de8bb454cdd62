/*
 * Builds a header row with two looks, browsing and selecting, and switches between them. The
 * constructor makes the nested views, lays them out and ends with setupButtons(), which sets the
 * browsing look and connects the clicks. After that the selected flag of the select button is the
 * only record of the current look: each click flips it, and the button's title and the visibility
 * of the other parts follow from the new value.
 */
#include "GUI/Projects/CollectionHeaderView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace projects {

namespace {

// One string serves as object name, accessible name and tooltip, so changing it changes all three.
// The fixed 36-point side leaves 12 points around the 24-point picture.
toolkit::Button* makeHeaderButton(const QString& name, QWidget* parent) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setImageSize(QSizeF(24, 24));
    button->setFixedSize(36, 36);
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, and the views are passed as
// parents to those made after them: view_ first, then titleView_ and buttonsView_, then their
// labels and buttons. Declaring a child ahead of its parent would hand it a pointer not yet set.
CollectionHeaderView::CollectionHeaderView(QWidget* parent)
    : toolkit::StyledView(parent), view_(new toolkit::StyledView(this)),
      titleView_(new toolkit::StyledView(view_)), title_(new QLabel(titleView_)),
      buttonsView_(new toolkit::StyledView(view_)),
      backButton_(makeHeaderButton(QStringLiteral("backButton"), titleView_)),
      stackView_(new QHBoxLayout(buttonsView_)),
      shareButton_(makeHeaderButton(QStringLiteral("shareButton"), buttonsView_)),
      shareCommunityButton_(makeHeaderButton(QStringLiteral("shareCommunityButton"), buttonsView_)),
      deleteButton_(makeHeaderButton(QStringLiteral("deleteButton"), buttonsView_)),
      projectName_(new QLabel(titleView_)), selectButton_(new toolkit::Button(view_)) {
    setObjectName(QStringLiteral("CollectionHeaderView"));
    view_->setObjectName(QStringLiteral("headerContent"));
    titleView_->setObjectName(QStringLiteral("titleView"));
    title_->setObjectName(QStringLiteral("title"));
    buttonsView_->setObjectName(QStringLiteral("buttonsView"));
    projectName_->setObjectName(QStringLiteral("projectName"));
    selectButton_->setObjectName(QStringLiteral("selectButton"));
    setMinimumHeight(static_cast<int>(kHeight));

    // The content fills the header; the header itself is clear, the content white.
    setBackgroundColor(Qt::transparent);
    view_->setBackgroundColor(toolkit::StandardColors::white.toQColor());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(view_);

    // At the minimum height of 56 the margins of 6 above and below leave 44 points, enough for the
    // 36-point buttons.
    auto* row = new QHBoxLayout(view_);
    row->setContentsMargins(12, 6, 12, 6);
    auto* titleRow = new QHBoxLayout(titleView_);
    titleRow->setContentsMargins(0, 0, 0, 0);
    backButton_->setSymbol(QStringLiteral("chevron.left"));
    titleRow->addWidget(backButton_);
    title_->setFont(toolkit::Fonts::system(17, toolkit::Fonts::Weight::Semibold));
    titleRow->addWidget(title_);
    projectName_->setFont(toolkit::Fonts::system(15));
    titleRow->addWidget(projectName_);
    // The stretch keeps the arrow and both labels together at the left; the factor of 1 on
    // titleView_ below then gives it the spare width, which holds the buttons at the right edge.
    titleRow->addStretch(1);
    row->addWidget(titleView_, 1);

    stackView_->setContentsMargins(0, 0, 0, 0);
    stackView_->setSpacing(12);
    shareButton_->setSymbol(QStringLiteral("square.and.arrow.up"));
    deleteButton_->setSymbol(QStringLiteral("trash"));
    stackView_->addWidget(shareButton_);
    stackView_->addWidget(shareCommunityButton_);
    stackView_->addWidget(deleteButton_);
    row->addWidget(buttonsView_);
    selectButton_->setFont(toolkit::Fonts::system(17));
    row->addWidget(selectButton_);
    setupButtons();
}

// May be called again: the unique connections keep a second call from connecting a click twice,
// which would flip the selection and flip it straight back.
void CollectionHeaderView::setupButtons() {
    buttonsView_->setVisible(false);
    selectButton_->setTitleColor(toolkit::Palette::vmraMainColor().toQColor());
    selectButton_->setTitle(toolkit::Texts::get(kSelectTitle));
    shareButton_->setEnabled(false);
    shareCommunityButton_->setEnabled(false);
    deleteButton_->setEnabled(false);
    shareCommunityButton_->setImage(QString::fromLatin1(kCommunityImage));
    connect(backButton_, &QAbstractButton::clicked, this, &CollectionHeaderView::backButtonTouched,
            Qt::UniqueConnection);
    connect(selectButton_, &QAbstractButton::clicked, this, &CollectionHeaderView::selectButtonTouched,
            Qt::UniqueConnection);
}

void CollectionHeaderView::backButtonTouched() {}

// The first click finds the flag false, so selecting is true: the title reads Cancel, the actions
// appear, and the arrow and project name go. The next click reverses all of it. title_ stays
// visible in both looks.
void CollectionHeaderView::selectButtonTouched() {
    const bool selecting = !selectButton_->isSelected();
    selectButton_->setSelected(selecting);
    selectButton_->setTitle(toolkit::Texts::get(selecting ? kCancelTitle : kSelectTitle));
    backButton_->setVisible(!selecting);
    projectName_->setVisible(!selecting);
    buttonsView_->setVisible(selecting);
}

} // namespace projects
