/*
 * Lays out six tool buttons in a row and keeps at most one of them selected. setupView(), run by
 * the constructor, gives the buttons their icons, titles and click handlers and then fills the
 * button lists. A tap runs the button's touched method, which toggles the selection first and then
 * tells the delegate. toggleButton() also reads the core's edition mode and stores the outcome in
 * the textures button's flag, which the textures tap checks before doing anything.
 */
#include "GUI/EditorPanels/ToolBar.h"

#include <QHBoxLayout>
#include <algorithm>

#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/ToolBarButton.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Layout.h"

namespace editorpanels {

namespace {

// Each button's icons in the order of allButtons: white (selected), then black.
// The white and black names of objects and textures differ in more than the colour word
// (singular white, plural black): they are the images' names as shipped.
constexpr const char* kToolBarIcons[6][2] = {
    {"toolbar_white_land_icon", "toolbar_black_land_icon"},
    {"toolbar_white_room_icon", "toolbar_black_room_icon"},
    {"toolbar_white_wall_icon", "toolbar_black_wall_icon"},
    {"toolbar_white_architecture_icon", "toolbar_black_architecture_icon"},
    {"toolbar_white_object_icon", "toolbar_black_objects_icon"},
    {"toolbar_white_texture_icon", "toolbar_black_textures_icon"},
};

constexpr int kToolBarButtonWidth = 54;
constexpr int kToolBarButtonHeight = 56;

} // namespace

ToolBar::ToolBar(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    // A virtual call made during construction stops at this class, so a subclass's overrides of
    // setupView() and of the setup steps are not reached from here.
    setupView();
}

ToolBarButton* ToolBar::makeButton(QWidget* parent, const char* name) {
    auto* button = new ToolBarButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(kToolBarButtonWidth, kToolBarButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

QWidget* ToolBar::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("toolBarContent"));
    content->setBackgroundColor(BarStyle::idleBackground());

    terrainButton_ = makeButton(content, "terrainButton");
    roomButton_ = makeButton(content, "roomButton");
    wallButton_ = makeButton(content, "wallButton");
    architectureButton_ = makeButton(content, "architectureButton");
    objectsButton_ = makeButton(content, "objectsButton");
    // A widget of fixed width serves as the gap, so it keeps its 6 points while the tools around
    // it take up the spare width.
    spaceBetweenObjectsAndTexturesButton_ = new QWidget(content);
    spaceBetweenObjectsAndTexturesButton_->setObjectName(
        QStringLiteral("spaceBetweenObjectsAndTexturesButton"));
    spaceBetweenObjectsAndTexturesButton_->setFixedWidth(kTexturesGap);
    texturesView_ = new QWidget(content);
    texturesView_->setObjectName(QStringLiteral("texturesView"));
    texturesView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    texturesView_->setMinimumSize(kToolBarButtonWidth, kToolBarButtonHeight);
    // Only the textures button sits in a container, and it is the container that the row lays out.
    // The button is pinned to fill it, and toggleButton() fades the button, not the container.
    texturesButton_ = makeButton(texturesView_, "texturesButton");
    toolkit::pinEdges(texturesButton_, texturesView_);

    // Without margins or spacing, the smallest row is six tools and the gap: 6 * 54 + 6 = 330
    // wide.
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The order here is the order on screen. The casts and data() calls give the braced list the
    // single element type it needs.
    for (QWidget* item : {static_cast<QWidget*>(terrainButton_), static_cast<QWidget*>(roomButton_),
                          static_cast<QWidget*>(wallButton_), static_cast<QWidget*>(architectureButton_),
                          static_cast<QWidget*>(objectsButton_), spaceBetweenObjectsAndTexturesButton_.data(),
                          texturesView_.data()})
        row->addWidget(item);
    return content;
}

void ToolBar::setupView() {
    // Must come first: the steps below use view() and the buttons that loadViewFromNib() creates.
    NibBacked<toolkit::StyledView>::setupView();
    setupAppearance();
    setupImages();
    setupTitles();
    setupActions();
    allButtons_ = {terrainButton_,      roomButton_,    wallButton_,
                   architectureButton_, objectsButton_, texturesButton_};
    // A separate list, because deselectOtherButtons() reorders it on every toggle while
    // allButtons_ keeps its fixed order.
    buttons_.assign(allButtons_.begin(), allButtons_.end());
    toolButtons_ = {terrainButton_, roomButton_, wallButton_};
}

void ToolBar::setupAppearance() {
    // The cast is unchecked, so the widget returned by loadViewFromNib() has to be a
    // toolkit::StyledView.
    BarStyle::apply(*this, *static_cast<toolkit::StyledView*>(view()));
    setAlpha(BarStyle::kIdleAlpha);
}

void ToolBar::setupImages() {
    // Row i of kToolBarIcons belongs to button i, so both must keep the same order and length.
    // allButtons_ cannot stand in for this list, as setupView() fills it only later.
    const QList<ToolBarButton*> rows = {terrainButton_,      roomButton_,    wallButton_,
                                        architectureButton_, objectsButton_, texturesButton_};
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setImages(QString::fromLatin1(kToolBarIcons[i][0]),
                           QString::fromLatin1(kToolBarIcons[i][1]));
}

void ToolBar::setupTitles() {
    const std::pair<ToolBarButton*, toolkit::TextKey> rows[] = {
        {terrainButton_, kTerrainTitle}, {roomButton_, kRoomTitle},
        {wallButton_, kWallTitle},       {architectureButton_, kArchitectureTitle},
        {objectsButton_, kObjectsTitle}, {texturesButton_, kTexturesTitle},
    };
    for (const auto& [button, key] : rows) {
        // The visible title is drawn by a child label, so the button itself is given the same text
        // for assistive tools and as a tooltip.
        button->toolTitleLabel()->setText(toolkit::Texts::get(key));
        button->setAccessibleName(toolkit::Texts::get(key));
        button->setToolTip(toolkit::Texts::get(key));
    }
}

void ToolBar::setupActions() {
    connect(terrainButton_, &QAbstractButton::clicked, this, [this] { terrainButtonTouched(); });
    connect(roomButton_, &QAbstractButton::clicked, this, [this] { roomButtonTouched(); });
    connect(wallButton_, &QAbstractButton::clicked, this, [this] { wallButtonTouched(); });
    connect(architectureButton_, &QAbstractButton::clicked, this, [this] { architectureButtonTouched(); });
    connect(objectsButton_, &QAbstractButton::clicked, this, [this] { objectsButtonTouched(); });
    connect(texturesButton_, &QAbstractButton::clicked, this, [this] { texturesButtonTouched(); });
}

// A QPointer becomes null when its button is destroyed; such entries are left out, so callers get
// only live buttons.
QList<ToolBarButton*> ToolBar::buttons() const {
    QList<ToolBarButton*> listed;
    for (const QPointer<ToolBarButton>& button : buttons_)
        if (button) listed.append(button);
    return listed;
}

// Toggling before reporting, here and in the other handlers, lets the delegate read the new state
// from the button: selected after a first tap, cleared after a second.
void ToolBar::terrainButtonTouched() {
    toggleButton(terrainButton_);
    if (ToolDelegate* receiver = delegate()) receiver->didTapTerrainButton(terrainButton_);
}

void ToolBar::roomButtonTouched() {
    toggleButton(roomButton_);
    if (ToolDelegate* receiver = delegate()) receiver->didTapRoomButton(roomButton_);
}

void ToolBar::wallButtonTouched() {
    toggleButton(wallButton_);
    if (ToolDelegate* receiver = delegate()) receiver->didTapWallButton(wallButton_);
}

void ToolBar::architectureButtonTouched() {
    toggleButton(architectureButton_);
    if (ToolDelegate* receiver = delegate()) receiver->didTapArchitectureButton(architectureButton_);
}

void ToolBar::objectsButtonTouched() {
    toggleButton(objectsButton_);
    if (ToolDelegate* receiver = delegate()) receiver->didTapObjectsButton(objectsButton_);
}

void ToolBar::texturesButtonTouched() {
    // Textures only paint in the 3D view: in the plan the tap does nothing at all.
    if (!texturesButton_->enabledFlag()) return;
    // Reached only with the flag on, so a refused tap leaves the selection, the delegate and the
    // core's overlay colour untouched.
    toggleButton(texturesButton_);
    if (ToolDelegate* receiver = delegate()) receiver->didTapTexturesButton(texturesButton_);
    // Opening or closing the paint catalogue starts without a paint colour.
    coreApp().setOverlayColor(std::nullopt);
}

void ToolBar::toggleButton(ToolBarButton* button) {
    if (button == nullptr) return;
    // This leaves the button's own state alone, so the next line can still invert it. With wall
    // active, toggling room clears wall and selects room at the active alpha; toggling room again
    // clears it and the bar returns to the idle alpha.
    deselectOtherButtons(button);
    button->setSelected(!button->isSelected());
    setAlpha(button->isSelected() ? BarStyle::kActiveAlpha : BarStyle::kIdleAlpha);

    bool available = false;
    // A switch in progress counts as the mode it leads to, so textures are already offered on the
    // way to 3D and withdrawn on the way to the plan. The selection and the bar's alpha are
    // settled by now, so the early return for other modes skips only the textures update.
    switch (coreApp().getEditionModeState()) {
    case bindings::EditionModeState::ePlan:
    case bindings::EditionModeState::eSwitchingToPlan:
        available = false;
        break;
    case bindings::EditionModeState::e3D:
    case bindings::EditionModeState::eSwitchingTo3D:
        available = true;
        break;
    default:
        return; // the other modes leave textures as they are
    }
    // The flag decides whether a tap acts and the alpha only shows it, so the two are set
    // together. The button's selection is not changed here.
    texturesButton_->setEnabledFlag(available);
    toolkit::setAlpha(texturesButton_, available ? kTexturesAvailableAlpha : kTexturesUnavailableAlpha);
}

void ToolBar::deselectOtherButtons(ToolBarButton* button) {
    // Taking the button out first keeps the loop from clearing it and prevents a double entry when
    // it is appended. From the starting order, toggling room gives terrain, wall, architecture,
    // objects, textures, room.
    const auto first = std::find(buttons_.begin(), buttons_.end(), button);
    if (first != buttons_.end()) buttons_.erase(first);
    for (const QPointer<ToolBarButton>& other : buttons_)
        if (other) other->setSelected(false);
    buttons_.emplace_back(button);
}

QSize ToolBar::sizeHint() const {
    // The bar asks for the size its content row needs and falls back on the base only when there
    // is no content view.
    return view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
}

} // namespace editorpanels
