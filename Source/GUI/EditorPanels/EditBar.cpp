/*
 * Builds the undo and redo buttons in a row and ties them to the core. The constructor runs
 * setupView, whose base step must have produced the content and both buttons before styling, icons
 * and clicks are attached. A click calls the core first and then the delegate, if one is set. It
 * does not call updateButtons, so refreshing the enabled state after a click is left to the
 * caller.
 */
#include "GUI/EditorPanels/EditBar.h"

#include <QHBoxLayout>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

// The gap between the two buttons, through which the grey box shows.
constexpr int kEditBarSeparator = 1;

// A button's two looks: black on white, and white on the main colour while pressed.
void setLooks(toolkit::Button& button, const char* black, const char* white) {
    const QString blackIcon = QString::fromLatin1(black);
    const QString whiteIcon = QString::fromLatin1(white);
    requireIcon(blackIcon);
    requireIcon(whiteIcon);
    shell::setImage(button, blackIcon, BarStyle::idleBackground(), toolkit::Button::State::Normal);
    shell::setImage(button, whiteIcon, BarStyle::activeBackground(), toolkit::Button::State::Highlighted);
}

toolkit::Button* makeEditButton(QWidget* parent, const char* name) {
    auto* button = makeBarButton<toolkit::Button>(parent, name, EditBar::kButtonSide);
    button->setImageSize(QSizeF(BarStyle::kIconPoints, BarStyle::kIconPoints));
    return button;
}

} // namespace

EditBar::EditBar(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    // During construction a virtual call stops at this class, so a subclass override of setupView
    // or loadViewFromNib is not reached from here.
    setupView();
}

QWidget* EditBar::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("editBarContent"));
    undoButton_ = makeEditButton(content, "undoButton");
    redoButton_ = makeEditButton(content, "redoButton");
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kEditBarSeparator);
    row->addWidget(undoButton_);
    row->addWidget(redoButton_);
    return content;
}

void EditBar::setupView() {
    // Dimmed before anything shows.
    setAlpha(BarStyle::kIdleAlpha);
    // Everything below dereferences the content and the buttons, so it has to follow the base
    // setup.
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    BarStyle::apply(*this, *content);
    content->setBackgroundColor(toolkit::Palette::homeGrey().toQColor());
    // Undo is at index 0 and redo at index 1.
    buttons_ = {undoButton_, redoButton_};
    setLooks(*undoButton_, "editbar_black_undo_icon", "editbar_white_undo_icon");
    setLooks(*redoButton_, "editbar_black_redo_icon", "editbar_white_redo_icon");
    // The lambda calls a virtual method, so a subclass override does run at click time. With the
    // bar as context, the connection ends when the bar is destroyed.
    connect(undoButton_, &QAbstractButton::clicked, this, [this] { undoButtonTouched(); });
    connect(redoButton_, &QAbstractButton::clicked, this, [this] { redoButtonTouched(); });
    updateButtons();
}

void EditBar::updateButtons() {
    bindings::Application& app = coreApp();
    undoButton_->setEnabled(app.isUndoable());
    redoButton_->setEnabled(app.isRedoable());
}

void EditBar::undoButtonTouched() {
    // The core is called before the delegate, and also when there is no delegate.
    coreApp().undo();
    if (ToolDelegate* receiver = delegate()) receiver->didTapUndoButton(undoButton_);
}

void EditBar::redoButtonTouched() {
    coreApp().redo();
    if (ToolDelegate* receiver = delegate()) receiver->didTapRedoButton(redoButton_);
}

QSize EditBar::sizeHint() const {
    // Without content there is nothing to measure, so the plain view's hint stands in.
    return view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
}

} // namespace editorpanels
