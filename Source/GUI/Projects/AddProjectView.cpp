/*
 * Builds a card of three stacked bands (title, content, buttons) inside a container and passes
 * button clicks on to the owner's callbacks. The constructor creates the widgets, lays them out,
 * then calls setupView for the colours, the shadow and the click connections. The rounded clipping
 * depends on the size, so it is made again at each resize. No state is kept besides the text in
 * the field.
 */
#include "GUI/Projects/AddProjectView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"

namespace projects {

namespace {

constexpr toolkit::TextKey kTitleText{"PROJECTS_MENU_NEW_PROJECT_LABEL"};
constexpr toolkit::TextKey kSubtitleText{"PROJECTS_NEW_PROJECT_NAME_SUBTITLE"};
constexpr toolkit::TextKey kDoneText{"PROJECT_MENU_DONE_BUTTON"};
constexpr toolkit::TextKey kCancelText{"ALERT_BUTTON_CANCEL"};

constexpr double kTitleHeight = 44;
constexpr double kButtonsHeight = 44;
constexpr int kPadding = 12;

QLabel* makeLabel(const QString& name, const QString& text, int points, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Expanding in both directions makes a button fill the whole height of its band, so the click area
// is not limited to the title, and lets the two buttons share the width.
toolkit::Button* makeButton(const QString& name, const QString& title, QWidget* parent) {
    auto* button = new toolkit::Button(title, parent);
    button->setObjectName(name);
    button->setTitleColor(toolkit::Palette::homeBlue().toQColor());
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// Each parent (container, then title, content and buttons views) has to be declared before its
// children, or a child would be created with an unset parent pointer.
AddProjectView::AddProjectView(QWidget* parent)
    : toolkit::StyledView(parent), containerView_(new toolkit::StyledView(this)),
      titleView_(new toolkit::StyledView(containerView_)),
      contentView_(new toolkit::StyledView(containerView_)),
      titleLabel_(
          makeLabel(QStringLiteral("titleLabel"), toolkit::Texts::get(kTitleText), 17, true, titleView_)),
      subtitleLabel_(makeLabel(QStringLiteral("subtitleLabel"), toolkit::Texts::get(kSubtitleText), 13, false,
                               contentView_)),
      textField_(new toolkit::TextField(contentView_)),
      buttonsAreaView_(new toolkit::StyledView(containerView_)),
      doneButton_(makeButton(QStringLiteral("doneButton"), toolkit::Texts::get(kDoneText), buttonsAreaView_)),
      cancelButton_(
          makeButton(QStringLiteral("cancelButton"), toolkit::Texts::get(kCancelText), buttonsAreaView_)) {
    setObjectName(QStringLiteral("AddProjectView"));
    containerView_->setObjectName(QStringLiteral("containerView"));
    titleView_->setObjectName(QStringLiteral("titleView"));
    contentView_->setObjectName(QStringLiteral("contentView"));
    buttonsAreaView_->setObjectName(QStringLiteral("buttonsAreaView"));
    textField_->setObjectName(QStringLiteral("textField"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(containerView_);

    auto* card = new QVBoxLayout(containerView_);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    titleView_->setFixedHeight(int(kTitleHeight));
    card->addWidget(titleView_);
    // The stretch gives the content band all the height the fixed bands leave: at the preferred
    // 210 it gets 210 - 44 - 44 = 122.
    card->addWidget(contentView_, 1);
    buttonsAreaView_->setFixedHeight(int(kButtonsHeight));
    card->addWidget(buttonsAreaView_);

    auto* title = new QVBoxLayout(titleView_);
    title->setContentsMargins(kPadding, 0, kPadding, 0);
    title->addWidget(titleLabel_);

    auto* content = new QVBoxLayout(contentView_);
    // Half the padding on top, 6 instead of 12, since the title band already leaves space above
    // the subtitle.
    content->setContentsMargins(kPadding, kPadding / 2, kPadding, kPadding);
    content->addWidget(subtitleLabel_);
    content->addWidget(textField_);

    // Cancel on the left, Done on the right.
    auto* buttons = new QHBoxLayout(buttonsAreaView_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(doneButton_);

    setupView();
}

// Called once, at the end of the constructor. The connections are added at each call, so a second
// call would run each action twice per click.
void AddProjectView::setupView() {
    doneButton_->setEnabled(true);
    setBackgroundColor(Qt::transparent);
    containerView_->setBackgroundColor(Qt::transparent);
    // The shadow belongs to the outer view because the container is clipped to its rounded shape
    // in resizeEvent. The outer view and the container stay transparent so that no square corner
    // shows behind the card; the three bands paint the white.
    shell::addShadow(*this, Qt::black, shell::StandardShadow::kOffset, shell::StandardShadow::kOpacity,
                     shell::StandardShadow::kRadius);
    containerView_->setCornerRadius(kCornerRadius);
    const QColor line = toolkit::Palette::lightGrey().toQColor();
    shell::applyStyle(*textField_, QString::fromLatin1(kPlaceholderKey), line, Qt::white, line);
    contentView_->setBackgroundColor(Qt::white);
    titleView_->setBackgroundColor(Qt::white);
    buttonsAreaView_->setBackgroundColor(Qt::white);
    connect(cancelButton_, &QAbstractButton::clicked, this, &AddProjectView::cancelButtonTouched);
    connect(doneButton_, &QAbstractButton::clicked, this, &AddProjectView::doneButtonTouched);
}

// A clip made for an older size would cut off or miss part of the card, so it is rebuilt after the
// base class has handled the resize.
void AddProjectView::resizeEvent(QResizeEvent* event) {
    toolkit::StyledView::resizeEvent(event);
    // The card clips what it holds to its rounded shape, at its size now.
    shell::roundCorners(*containerView_, toolkit::StyledView::AllCorners, kCornerRadius);
}

// The action runs before the field is emptied, so it can still read what was typed. The view is
// used again after the action returns, so the action must not destroy it on the spot; deleteLater
// is fine. Without an action the field is emptied all the same.
void AddProjectView::cancelButtonTouched() {
    if (leftCallback) leftCallback();
    textField_->clear();
}

// The text is not cleared here, so an owner that reuses the card after Done has to empty the field
// itself.
void AddProjectView::doneButtonTouched() {
    if (rightCallback) rightCallback();
}

} // namespace projects
