/*
 * Builds a scrolling column of action buttons beside a grip, and turns each click into a call on
 * the core, a call on the delegate, or both. Construction runs in a fixed order: the parts are
 * created and sized, coloured, all but one hidden, and then given images, titles, handlers and
 * lines from one table. The list of registered buttons drives hiding, lines and insets, so a
 * button left out of it gets none of these. Taps read the buttons' selected state to decide what
 * to ask of the core, and the menu state decides how corners and insets are set.
 */
#include "GUI/EditorPanels/ContextualMenu.h"

#include <QHBoxLayout>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

namespace {

constexpr int kMenuSeparatorHeight = 1;
constexpr double kMenuLineWidth = 1;

bindings::ContextualMenuInterface& menuCore() {
    // Asked for on each call, so no reference to the core's interface is kept here.
    return coreApp().getContextualMenuInterface();
}

ContextualButton* makeContextualButton(QWidget* parent, const char* name) {
    auto* button = new ContextualButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Fixing the height also resizes the button at once, so its height is already 44 when the
    // lines are placed, before any layout has run.
    button->setFixedHeight(ContextualButton::kHeight);
    return button;
}

// Whether the host's view fills its safe area: a screen without insets.
bool fillsSafeArea(const QWidget& host) {
    const QSizeF size = host.size();
    const QSizeF safe =
        QRectF(QPointF(), size).marginsRemoved(toolkit::DeviceProfile::current().safeAreaInsets()).size();
    // Compared fuzzily because the sizes are floating point. A host of 400 by 800 with a top inset
    // of 40 leaves a safe height of 760, so the answer is false.
    return qFuzzyCompare(size.width(), safe.width()) && qFuzzyCompare(size.height(), safe.height());
}

constexpr int kMenuLeftCorners = toolkit::StyledView::TopLeft | toolkit::StyledView::BottomLeft;

} // namespace

ContextualMenu::ContextualMenu(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

// Creates the parts that setupView and configureButtons dereference, so it has to run before
// either touches them. The content is returned without a parent.
QWidget* ContextualMenu::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("contextualMenuContent"));

    handleView_ = new HandleView(content);
    handleView_->setObjectName(QStringLiteral("handleView"));
    handleView_->setFixedWidth(HandleView::kWidth);

    scrollView_ = new QScrollArea(content);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column takes the viewport's width, so its buttons narrow and widen with the menu; when
    // it is taller than the viewport it scrolls, though no scroll bar is shown.
    scrollView_->setWidgetResizable(true);
    scrollView_->viewport()->setAutoFillBackground(false);
    scrollView_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    // Created without a parent: the scroll area takes ownership in setWidget below.
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical);
    stackView_->setObjectName(QStringLiteral("stackView"));
    altitudeButton_ = makeContextualButton(stackView_, "altitudeButton");
    dimensionsButton_ = makeContextualButton(stackView_, "dimensionsButton");
    mirrorButton_ = makeContextualButton(stackView_, "mirrorButton");
    copyButton_ = makeContextualButton(stackView_, "copyButton");
    wallDimensionButton_ = makeContextualButton(stackView_, "wallDimensionButton");
    thicknessButton_ = makeContextualButton(stackView_, "thicknessButton");
    heightButton_ = makeContextualButton(stackView_, "heightButton");
    angleButton_ = makeContextualButton(stackView_, "angleButton");
    showButton_ = makeContextualButton(stackView_, "showButton");
    ceilingButton_ = makeContextualButton(stackView_, "ceilingButton");
    opacityButton_ = makeContextualButton(stackView_, "opacityButton");
    renameButton_ = makeContextualButton(stackView_, "renameButton");
    multiSelectionButton_ = makeContextualButton(stackView_, "multiSelectionButton");
    // The multi-selection entry has no part in this menu yet.
    multiSelectionButton_->hide();
    separatorView_ = new toolkit::StyledView(stackView_);
    separatorView_->setObjectName(QStringLiteral("separatorView"));
    separatorView_->setFixedHeight(kMenuSeparatorHeight);
    resetDimensionsButton_ = makeContextualButton(stackView_, "resetDimensionsButton");
    resetColorButton_ = makeContextualButton(stackView_, "resetColorButton");
    deleteButton_ = makeContextualButton(stackView_, "deleteButton");
    // The order of this list is the order in the column. A new button needs an entry here as well
    // as in the registered list and the configuration table.
    for (QWidget* arranged : std::initializer_list<QWidget*>{
             altitudeButton_, dimensionsButton_, mirrorButton_, copyButton_, wallDimensionButton_,
             thicknessButton_, heightButton_, angleButton_, showButton_, ceilingButton_, opacityButton_,
             renameButton_, multiSelectionButton_, separatorView_, resetDimensionsButton_, resetColorButton_,
             deleteButton_})
        stackView_->addArrangedSubview(arranged);
    // setWidget also turns on the column's background filling, so the call that turns it off has
    // to come after this one.
    scrollView_->setWidget(stackView_);
    // The column shows the menu's white through it (the scroll area would fill it grey).
    stackView_->setAutoFillBackground(false);

    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(handleView_);
    // The stretch gives the scroll area all the width that the fixed-width grip leaves.
    row->addWidget(scrollView_, 1);
    // The parts take their design sizes now: the lines are drawn from them.
    handleView_->resize(HandleView::kWidth, kDesignSize.height());
    // Each part gets 200 less the grip's width and keeps its own height, 44 for a button and 1 for
    // the separator. Without this the lines would take their length from the widgets' initial
    // size.
    for (QWidget* arranged : stackView_->arrangedSubviews())
        arranged->resize(kDesignSize.width() - HandleView::kWidth, arranged->height());
    return content;
}

void ContextualMenu::setupView() {
    // The base call comes first: everything below uses the content and the parts made in
    // loadViewFromNib.
    NibBacked<toolkit::StyledView>::setupView();
    // 1. The look of the parts.
    setBackgroundColor(Qt::transparent);
    // White goes on the content, which is also what gets the rounded corners. The menu around it
    // stays transparent, or its square corners would show behind them.
    content()->setBackgroundColor(Qt::white);
    separatorView_->setBackgroundColor(lineColor());
    // 2. The standard shadow.
    shell::addStandardShadow(*this);
    // 3.
    menuState_ = MenuState::small;
    // 4. The grip's right edge, from its size now, over the grip's content.
    static_cast<toolkit::StyledView*>(handleView_->view())
        ->addSublayer(
            {QRectF(handleView_->width() - kMenuLineWidth, 0, kMenuLineWidth, handleView_->height()),
             lineColor()});
    // 5. Only the delete button until the editor applies the core's flags.
    buttons_ = {
        altitudeButton_,  dimensionsButton_, mirrorButton_,          copyButton_,       wallDimensionButton_,
        thicknessButton_, heightButton_,     angleButton_,           showButton_,       ceilingButton_,
        opacityButton_,   renameButton_,     resetDimensionsButton_, resetColorButton_, deleteButton_};
    // The separator and the multi-selection button are not in the list, so this loop leaves them
    // as they are.
    for (ContextualButton* button : buttons_) button->hide();
    deleteButton_->show();
    // 6.
    configureButtons();
}

// Meant to run once, after the button list is filled and the menu state is set. Each run connects
// the clicks and adds the lines again, so a second one would make a tap act twice. The dimensions,
// mirror, copy and wall-dimension buttons get neither tint nor red, so their icons keep their own
// colours until selected.
void ContextualMenu::configureButtons() {
    using Action = void (ContextualMenu::*)();
    // One row ties a button to its icon, title key and handler. The handlers are virtual, so
    // calling through the member pointer reaches a subclass's override.
    const struct {
        ContextualButton* button;
        const char* image;
        const char* key;
        Action action;
    } table[] = {
        {altitudeButton_, "contextbar_black_altitude_icon", "CONTEXT_BAR_OBJECT_ALTITUDE_BUTTON",
         &ContextualMenu::altitudeButtonTouched},
        {dimensionsButton_, "contextbar_black_dimensions_icon", "CONTEXT_BAR_OBJECT_SCALING_BUTTON",
         &ContextualMenu::dimensionsButtonTouched},
        {mirrorButton_, "contextbar_black_mirror_icon", "CONTEXT_BAR_OBJECT_MIRROR_BUTTON",
         &ContextualMenu::mirrorButtonTouched},
        {copyButton_, "contextbar_black_copy_icon", "CONTEXT_BAR_OBJECT_COPY_BUTTON",
         &ContextualMenu::copyButtonTouched},
        {wallDimensionButton_, "contextbar_black_walldimensions_icon", "CONTEXT_BAR_WALL_DIMENSION_BUTTON",
         &ContextualMenu::wallDimensionButtonTouched},
        {thicknessButton_, "contextbar_black_thickness_icon", "CONTEXT_BAR_WALL_THICKNESS_BUTTON",
         &ContextualMenu::thicknessButtonTouched},
        {heightButton_, "contextbar_black_height_icon", "CONTEXT_BAR_WALL_HEIGHT_BUTTON",
         &ContextualMenu::heightButtonTouched},
        {angleButton_, "contextbar_black_angle_icon", "CONTEXT_BAR_WALL_ADD_CONTROLPOINT_BUTTON",
         &ContextualMenu::angleButtonTouched},
        {showButton_, "contextbar_black_show_icon", "CONTEXT_BAR_WALL_VISIBLE_SHOW_BUTTON",
         &ContextualMenu::showButtonTouched},
        {ceilingButton_, "contextbar_black_ceiling_icon", "CONTEXT_BAR_CEILING_VISIBLE_HIDE_BUTTON",
         &ContextualMenu::ceilingButtonTouched},
        {opacityButton_, "contextbar_black_opacity_icon", "CONTEXT_BAR_PLAN_OPACITY_BUTTON",
         &ContextualMenu::opacityButtonTouched},
        {renameButton_, "contextbar_black_rename_icon", "CONTEXT_BAR_ROOM_RENAME_BUTTON",
         &ContextualMenu::renameButtonTouched},
        {resetDimensionsButton_, "contextbar_black_resetdimensions_icon",
         "CONTEXT_BAR_OBJECT_RESET_DIMENSIONS_BUTTON", &ContextualMenu::resetDimensionsButtonTouched},
        {resetColorButton_, "contextbar_black_resetcolor_icon", "CONTEXT_BAR_RESET_MATERIALS_BUTTON",
         &ContextualMenu::resetColorButtonTouched},
        {deleteButton_, "contextbar_red_delete_icon", "CONTEXT_BAR_OBJECT_DELETE_BUTTON",
         &ContextualMenu::deleteButtonTouched},
    };
    // 1. Images, titles and actions.
    for (const auto& entry : table) {
        entry.button->setImage(QString::fromLatin1(entry.image));
        entry.button->setTitle(toolkit::Texts::get(QString::fromLatin1(entry.key)));
        // Copied out of the row because the table is gone once this method returns, while the
        // handler runs on later clicks.
        const Action action = entry.action;
        connect(entry.button, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
    }
    // 2. The black icons.
    for (ContextualButton* button : {altitudeButton_, thicknessButton_, heightButton_, angleButton_,
                                     showButton_, ceilingButton_, opacityButton_, renameButton_})
        button->setImageTint(BarStyle::idleArtwork());
    // 3. The red ones.
    for (ContextualButton* button : {resetDimensionsButton_, resetColorButton_, deleteButton_})
        button->setRedButton(true);
    // 4. A line under every button but the last, from the button's size now.
    for (ContextualButton* button : buttons_) {
        // The delete button is the last of the column and has nothing below it to be divided from.
        if (button == deleteButton_) continue;
        // For a height of 44 the line lies at y = 43 and is 1 high. It is a fixed rectangle taken
        // from the present size, which is why the buttons were resized beforehand.
        button->contentView()->addSublayer(
            {QRectF(0, button->height() - kMenuLineWidth, button->width(), kMenuLineWidth), lineColor()});
    }
    // 5.
    content()->setCornerRadius(kCornerRadius);
    // 6.
    if (menuState_ == MenuState::small) {
        // Replaces the plain rounding just set when a corner choice applies, and sets the insets
        // too.
        updateLayout();
    } else if (menuState_ == MenuState::full) {
        // The full menu is rounded on all four corners and has one inset, whatever the device or
        // size class.
        content()->setCornerRadius(kCornerRadius, toolkit::StyledView::AllCorners);
        for (ContextualButton* button : buttons_)
            button->imageViewLeftConstraint().setConstant(kFullImageInset);
    }
}

// Corners are settled by the first test that holds: a device that is not a phone, then a host
// without insets, then the size class. It reads neither the menu state nor any earlier result, and
// setMenuState does not call it, so a caller that changes the state or the host has to call it
// afterwards.
void ContextualMenu::updateLayout() {
    const toolkit::SizeClass::Case sizeClass = toolkit::SizeClass::caseOf(this);
    std::optional<int> corners;
    if (!toolkit::DeviceProfile::current().isPhone()) {
        // Only the left corners are rounded, leaving the right side square.
        corners = kMenuLeftCorners;
    } else if (superViewController_ && fillsSafeArea(*superViewController_->view())) {
        corners = kMenuLeftCorners;
    } else {
        switch (sizeClass) {
        case toolkit::SizeClass::Case::CC:
        case toolkit::SizeClass::Case::RC:
            corners = toolkit::StyledView::AllCorners;
            break;
        case toolkit::SizeClass::Case::CR:
            corners = kMenuLeftCorners;
            break;
        // No choice is made for the remaining size classes, which include RR on a phone.
        default:
            break;
        }
    }
    // With no choice made, the corners keep the rounding they had before this call.
    if (corners) content()->setCornerRadius(kCornerRadius, *corners);
    // The inset follows the size class alone, not the kind of device: RR gives 18, all others 9.
    const double inset = sizeClass == toolkit::SizeClass::Case::RR ? kRegularImageInset : kCompactImageInset;
    for (ContextualButton* button : buttons_) button->imageViewLeftConstraint().setConstant(inset);
}

void ContextualMenu::altitudeButtonTouched() {
    // The delegate may be unset, in which case the tap does nothing. The button is passed along so
    // the receiver knows which one was tapped.
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapAltitudeButton(altitudeButton_);
}

void ContextualMenu::dimensionsButtonTouched() {
    // Asks for the opposite of what the button shows: unselected sends true, selected sends false.
    // The selected state is not changed here, so a second tap before it is updated sends the same
    // value again.
    menuCore().activateScaling(!dimensionsButton_->isSelected());
}

void ContextualMenu::mirrorButtonTouched() {
    menuCore().switchMirror();
}

void ContextualMenu::copyButtonTouched() {
    // The core copies first, so the delegate is told after the copy call has returned.
    menuCore().copyObject();
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapCopyButton(copyButton_);
}

void ContextualMenu::wallDimensionButtonTouched() {
    // Works as the dimensions button does, with the button's selected state as the only record of
    // whether the mode is on.
    menuCore().activateWallDimensionChanging(!wallDimensionButton_->isSelected());
}

void ContextualMenu::thicknessButtonTouched() {
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapThicknessButton(thicknessButton_);
}

void ContextualMenu::heightButtonTouched() {
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapHeightButton(heightButton_);
}

void ContextualMenu::angleButtonTouched() {
    // This action leaves the button unselected, so the flash is the only sign on the button that
    // the tap was taken.
    angleButton_->flashTitle();
    menuCore().addControlPoint();
}

void ContextualMenu::showButtonTouched() {
    menuCore().switchVisible();
}

void ContextualMenu::ceilingButtonTouched() {
    menuCore().switchCeilingVisible();
}

void ContextualMenu::opacityButtonTouched() {
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapOpacityButton(opacityButton_);
}

void ContextualMenu::renameButtonTouched() {
    // Wall-dimension changing is ended before the delegate hears of the renaming. The button is
    // deselected by hand to match, so that its next tap sends true and turns the mode on again.
    menuCore().activateWallDimensionChanging(false);
    wallDimensionButton_->setSelected(false);
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapRenameRoomButton(renameButton_);
}

void ContextualMenu::resetDimensionsButtonTouched() {
    menuCore().resetDimensions();
}

void ContextualMenu::resetColorButtonTouched() {
    menuCore().resetMaterials();
}

void ContextualMenu::deleteButtonTouched() {
    // The delete call on the core comes before the delegate's, so the receiver must not count on
    // the selection still being there.
    menuCore().deleteSelection();
    if (ContextualMenuDelegate* receiver = delegate()) receiver->didTapContextualDeleteButton(deleteButton_);
}

} // namespace editorpanels
