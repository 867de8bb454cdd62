/*
 * Builds a tile from a round plus icon and a text in one row, and turns a single tap on it into an
 * analytics event and then a delegate call. Both children pass mouse events through, so the
 * recognizer on the tile receives the tap and runs handleNewProject(). The application object and
 * the delegate may each be missing there, and neither depends on the other.
 */
#include "GUI/Projects/NewProjectButton.h"

#include <QHBoxLayout>
#include <QLabel>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Projects/ProjectDelegate.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TapRecognizer.h"
#include "GUI/Toolkit/Texts.h"

namespace projects {

NewProjectButton::NewProjectButton(QWidget* parent)
    : toolkit::StyledView(parent), plusImage_(new toolkit::Button(this)), newLabel_(new QLabel(this)) {
    setObjectName(QStringLiteral("addButton"));
    plusImage_->setObjectName(QStringLiteral("plusImage"));
    newLabel_->setObjectName(QStringLiteral("newLabel"));
    setupView();
}

void NewProjectButton::setupView() {
    shell::addShadow(*this, Qt::black, shell::StandardShadow::kOffset, shell::StandardShadow::kOpacity,
                     shell::StandardShadow::kRadius);
    setCornerRadius(kCornerRadius);
    setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());

    plusImage_->setSymbol(QString::fromLatin1(kPlusSymbol));
    plusImage_->setTint(toolkit::Palette::homeGreen().toQColor());
    plusImage_->setFixedSize(int(kPlusSide), int(kPlusSide));
    // On the fixed square of 26 a radius of 13 gives a full circle.
    plusImage_->setCornerRadius(kPlusSide / 2);
    // A white disc, so the green plus stands out on the card.
    plusImage_->setBackgroundColor(Qt::white);
    // The tile takes the click, not the icon.
    plusImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the icon out of the Tab order; its own click is not connected to anything here.
    plusImage_->setFocusPolicy(Qt::NoFocus);

    newLabel_->setText(toolkit::Texts::get(QString::fromLatin1(kTitleKey)));
    newLabel_->setFont(toolkit::Fonts::system(15));
    newLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    // 8 on the left and 10 on the right. There is no vertical margin, as sizeHint() sets the
    // height itself.
    row->setContentsMargins(int(kPadding), 0, int(kPadding) + 2, 0);
    row->setSpacing(int(kPadding));
    row->addWidget(plusImage_, 0, Qt::AlignVCenter);
    row->addWidget(newLabel_, 0, Qt::AlignVCenter);

    tap_ = new toolkit::TapRecognizer(this);
    tap_->setObjectName(QStringLiteral("newProjectTap"));
    tap_->setNumberOfTapsRequired(1);
    tap_->setNumberOfTouchesRequired(1);
    tap_->addTarget(this, [this](toolkit::GestureRecognizer&) { handleNewProject(); });
    // Name and tooltip copy the label's text, so they are set after it and do not follow a later
    // change.
    setAccessibleName(newLabel_->text());
    setToolTip(newLabel_->text());
    setCursor(Qt::PointingHandCursor);
}

void NewProjectButton::handleNewProject() {
    if (bindings::Application* app = shell::AppGlobals::shared().app()) app->analyticsLogEvent(kClickEvent);
    if (delegate_) delegate_->didTapAddNewProject(this);
}

QSize NewProjectButton::sizeHint() const {
    // Only the width comes from the content; the height is a fixed 40.
    const QSize content = layout() ? layout()->sizeHint() : QSize();
    return QSize(content.width(), 40);
}

} // namespace projects
