/*
 * Runs a rename as a begin and end pair around the core's name modification. Beginning shows and
 * fills the field, and the field's own editing signal opens the modification; Return or a direct
 * call to the end method passes the text on and closes it. Each step asks the core for its
 * contextual menu interface afresh, so no reference is kept between them.
 */
#include "GUI/EditorPanels/RenameView.h"

#include <QHBoxLayout>
#include <iostream>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Fonts.h"

namespace editorpanels {

RenameView::RenameView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* RenameView::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("renameContent"));
    textField_ = new toolkit::TextField(content);
    textField_->setObjectName(QStringLiteral("renameTextField"));
    textField_->setFont(toolkit::Fonts::system(kFontSize));
    textField_->setFrame(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(kFieldMargin, 0, kFieldMargin, 0);
    row->addWidget(textField_);
    return content;
}

void RenameView::setupView() {
    // Must come first: it calls loadViewFromNib(), and until then both textField_ and view() are
    // null.
    NibBacked<toolkit::StyledView>::setupView();
    setBackgroundColor(Qt::transparent);
    shell::addStandardShadow(*this);
    setCornerRadius(kCornerRadius);
    // The cast relies on loadViewFromNib() returning a StyledView; change both together.
    auto* content = static_cast<toolkit::StyledView*>(view());
    content->setBackgroundColor(Qt::white);
    content->setCornerRadius(kCornerRadius);
    textField_->setPlaceholder(QString());
    connect(textField_, &toolkit::TextField::editingBegan, this, [this] { textFieldDidBeginEditing(); });
    // Return ends the rename.
    connect(textField_, &toolkit::TextField::returnTyped, this, [this] { endRenameTextFieldModification(); });
}

void RenameView::beginRenameTextFieldModification() {
    show();
    raise();
    textField_->setFocus(Qt::OtherFocusReason);
    textField_->setText(QString::fromStdString(coreApp().getContextualMenuInterface().name()));
}

void RenameView::textFieldDidBeginEditing() {
    coreApp().getContextualMenuInterface().beginNameModification();
}

void RenameView::endRenameTextFieldModification() {
    bindings::Application& app = coreApp();
    bindings::ContextualMenuInterface& menu = app.getContextualMenuInterface();
    const QString text = textField_->text();
    // Only a text of length zero is refused; one made of spaces is passed on.
    if (!text.isEmpty())
        menu.rename(text.toStdString());
    else
        std::cout << "Room name is empty" << std::endl;
    // Reached with an empty text too, so a refused name still closes the modification and hides
    // the field.
    menu.endNameModification();
    hide();
    app.update(kFrameTime);
}

} // namespace editorpanels
