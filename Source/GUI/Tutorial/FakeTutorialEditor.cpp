/*
 * Plays the editor's part for the guided tutorial with real widgets and a written record of each
 * operation. The controls are created in viewDidLoad() and kept in a map by role; control() and
 * browserCollectionView() load the view first, so a caller may ask for them at once. Host
 * operations go through note(), which appends to the log and feeds the sink, and several of them
 * then change button or sender state, while others only leave their line. Clicks travel the other
 * way, from the two wired buttons to the tutorial.
 */
#include "GUI/Tutorial/FakeTutorialEditor.h"

#include <QLabel>
#include <QPalette>

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/SharedNavigation.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/CollectionViewDataSource.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Tutorial/Flags/TutorialFlags.h"
#include "GUI/Tutorial/GuidedTutorial.h"

namespace tutorial {

namespace {

constexpr int kFakeCatalogueItems = 13;
constexpr double kFakeCellSide = 100;
// Registration and dequeuing both use this constant; the two must match for the view to find the
// cell's factory.
const QString kFakeCellIdentifier = QStringLiteral("TutorialCatalogueCell");

// The catalogue's cells, each showing its item number.
class FakeCatalogue : public toolkit::CollectionViewDataSource {
public:
    int numberOfItems(toolkit::CollectionView&, int) override { return kFakeCatalogueItems; }
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override {
        toolkit::CollectionViewCell* cell = view.dequeueCell(kFakeCellIdentifier, path);
        // The text is set on each request, since a dequeued cell may have shown another item
        // before. A null cell is passed on as it is.
        if (auto* label = cell ? cell->findChild<QLabel*>() : nullptr)
            label->setText(QString::number(path.item));
        return cell;
    }
};

// The order in these three lists is the order on screen. layoutSubviews() uses fixed counts of 4,
// 3 and 3 and calls each control without a null check, so a role added here needs its count raised
// and a control made in viewDidLoad(). This list is also the group in which
// deselectOtherToolBarButtons() works.
const TutorialControl kFakeToolBar[] = {TutorialControl::Room, TutorialControl::Architecture,
                                        TutorialControl::Objects, TutorialControl::Textures};
const TutorialControl kFakeViewBar[] = {TutorialControl::Plan, TutorialControl::Up, TutorialControl::Down};
const TutorialControl kFakeContextualMenu[] = {TutorialControl::WallDimension, TutorialControl::Dimensions,
                                               TutorialControl::Altitude};

QString fakeBoolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

FakeTutorialEditor::FakeTutorialEditor() {
    setObjectName(QStringLiteral("FakeTutorialEditor"));
}

// Defined here and not in the header, where the data source held by unique_ptr is only a declared
// type that could not be deleted.
FakeTutorialEditor::~FakeTutorialEditor() = default;

QString FakeTutorialEditor::roleName(TutorialControl role) {
    switch (role) {
    case TutorialControl::Plan:
        return QStringLiteral("plan");
    case TutorialControl::Up:
        return QStringLiteral("up");
    case TutorialControl::Down:
        return QStringLiteral("down");
    case TutorialControl::Room:
        return QStringLiteral("room");
    case TutorialControl::Architecture:
        return QStringLiteral("architecture");
    case TutorialControl::Objects:
        return QStringLiteral("objects");
    case TutorialControl::Textures:
        return QStringLiteral("textures");
    case TutorialControl::WallDimension:
        return QStringLiteral("wallDimension");
    case TutorialControl::Dimensions:
        return QStringLiteral("dimensions");
    case TutorialControl::DimensionsImage:
        return QStringLiteral("dimensionsImage");
    case TutorialControl::Altitude:
        return QStringLiteral("altitude");
    case TutorialControl::TutorialButton:
        return QStringLiteral("tutorialButton");
    case TutorialControl::HomeButton:
        return QStringLiteral("homeButton");
    case TutorialControl::SenderButton:
        return QStringLiteral("senderButton");
    case TutorialControl::ContextualSlider:
        return QStringLiteral("contextualSlider");
    }
    // Reached only for a value outside the enumerators handled above; the name is then empty.
    return {};
}

void FakeTutorialEditor::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toolkit::Palette::vmraThirdColor().toQColor());
    setPalette(colours);
    for (TutorialControl role :
         {TutorialControl::Plan, TutorialControl::Up, TutorialControl::Down, TutorialControl::Room,
          TutorialControl::Architecture, TutorialControl::Objects, TutorialControl::Textures,
          TutorialControl::WallDimension, TutorialControl::Dimensions, TutorialControl::Altitude,
          TutorialControl::TutorialButton, TutorialControl::HomeButton}) {
        auto* button = new toolkit::Button(this);
        button->setObjectName(roleName(role));
        button->setTitle(roleName(role));
        controls_[role] = button;
    }
    // A child of the Dimensions button, so it moves with it and its geometry is in the button's
    // coordinates. The loop above must have filled that entry first.
    auto* image = new QLabel(controls_[TutorialControl::Dimensions]);
    image->setObjectName(roleName(TutorialControl::DimensionsImage));
    image->setGeometry(18, 10, 24, 24);
    controls_[TutorialControl::DimensionsImage] = image;
    // A plain widget, not a toolkit button: button() returns null for it and disableAllButtons()
    // leaves it alone.
    auto* slider = new QWidget(this);
    slider->setObjectName(roleName(TutorialControl::ContextualSlider));
    controls_[TutorialControl::ContextualSlider] = slider;

    browser_ = new toolkit::CollectionView(this);
    browser_->setObjectName(QStringLiteral("browserCollectionView"));
    browser_->collectionLayout().setItemSize(QSizeF(kFakeCellSide, kFakeCellSide));
    // With no insets or spacing, three cells of 100 fill the browser's width of 300 exactly; any
    // gap would leave no room for the third. The 13 items then take five rows, the last holding
    // item 12 alone.
    browser_->collectionLayout().setSectionInsets(QMarginsF());
    browser_->collectionLayout().setLineSpacing(0);
    browser_->collectionLayout().setItemSpacing(0);
    browser_->registerCell(kFakeCellIdentifier, [] {
        auto* cell = new toolkit::CollectionViewCell();
        auto* label = new QLabel(cell);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 0, static_cast<int>(kFakeCellSide), static_cast<int>(kFakeCellSide));
        return cell;
    });
    items_ = std::make_unique<FakeCatalogue>();
    // The editor keeps ownership of the data source in items_; the view is given a plain pointer.
    browser_->setDataSource(items_.get());
}

void FakeTutorialEditor::layoutSubviews() {
    ViewController::layoutSubviews();
    // The browser is created after all the controls, so once it is set every lookup below finds a
    // widget. Before that, the [] lookups would insert null entries and the calls on them would
    // crash.
    if (!browser_) return;
    const int w = width();
    const int h = height();
    // The rows start at 100, 160 and 220. The tool bar below steps by 90 from the left in the same
    // way, and the contextual menu by 110 from 120.
    for (int i = 0; i < 3; ++i) controls_[kFakeViewBar[i]]->setGeometry(16, 100 + i * 60, 60, 44);
    for (int i = 0; i < 4; ++i) controls_[kFakeToolBar[i]]->setGeometry(90 + i * 90, h - 70, 84, 50);
    for (int i = 0; i < 3; ++i) controls_[kFakeContextualMenu[i]]->setGeometry(120 + i * 110, 16, 104, 44);
    controls_[TutorialControl::HomeButton]->setGeometry(16, 16, 40, 40);
    controls_[TutorialControl::TutorialButton]->setGeometry(16, 300, 60, 44);
    controls_[TutorialControl::ContextualSlider]->setGeometry(120, 70, 200, 30);
    // The height is kept between 100 and 300: a screen 600 high gives 300, which is three full
    // rows, one 400 high gives 230, and one 200 high gives 100 instead of 30. The right margin is
    // 20.
    browser_->setGeometry(w - 320, 80, 300, std::max(100, std::min(300, h - 170)));
}

void FakeTutorialEditor::note(const QString& line) {
    calls_.append(line);
    // Called after the line is stored, so a sink that reads calls() already finds it there.
    if (sink_) sink_(line);
}

QString FakeTutorialEditor::nameOf(const QWidget* control) const {
    if (!control) return QStringLiteral("none");
    // Searches by pointer, so the name comes from the role the widget was stored under. A sender
    // button is therefore logged as "objects" or "room", not as "senderButton"; a widget from
    // elsewhere gives "other".
    for (const auto& [role, widget] : controls_)
        if (widget == control) return roleName(role);
    return QStringLiteral("other");
}

toolkit::Button* FakeTutorialEditor::button(TutorialControl role) {
    // The cast gives null for the roles held by other widgets, such as the slider and the
    // dimensions image, as well as for a role without a control.
    return qobject_cast<toolkit::Button*>(control(role));
}

QWidget* FakeTutorialEditor::control(TutorialControl role) {
    loadViewIfNeeded();
    // The sender is not in the map: it is whichever button the last browser was opened from, and
    // null after closing or once that button has been destroyed.
    if (role == TutorialControl::SenderButton) return sender_;
    auto found = controls_.find(role);
    return found == controls_.end() ? nullptr : found->second;
}

toolkit::CollectionView* FakeTutorialEditor::browserCollectionView() {
    loadViewIfNeeded();
    return browser_;
}

void FakeTutorialEditor::disableAllButtons(bool disabled, QWidget* exception) {
    note(QStringLiteral("disableAllButtons %1 %2").arg(fakeBoolText(disabled), nameOf(exception)));
    for (const auto& [role, widget] : controls_) {
        // These two keep whatever state they had, so the tutorial can still be left while the rest
        // is restricted.
        if (role == TutorialControl::TutorialButton || role == TutorialControl::HomeButton) continue;
        if (qobject_cast<toolkit::Button*>(widget)) widget->setEnabled(!disabled);
    }
    // Comes after the loop, which may just have disabled this same control. It is enabled whatever
    // `disabled` says, and it need not be one of the editor's own controls.
    if (exception) exception->setEnabled(true);
}

void FakeTutorialEditor::setupTutorialButton() {
    note(QStringLiteral("setupTutorialButton"));
    // A repeated call is logged but connects nothing; a second connection would make one click
    // reach the tutorial twice.
    if (tutorialButtonWired_) return;
    tutorialButtonWired_ = true;
    connect(button(TutorialControl::TutorialButton), &toolkit::Button::clicked, this, [this] {
        // The tutorial is looked up at the click, so setTutorial() may come after the wiring, and
        // a click with no tutorial left does nothing.
        if (tutorial_) tutorial_->tutorialButtonTouched();
    });
}

void FakeTutorialEditor::setupHomeButton() {
    note(QStringLiteral("setupHomeButton"));
    // The same single wiring as for the tutorial button, with a flag of its own so that either can
    // be set up first.
    if (homeButtonWired_) return;
    homeButtonWired_ = true;
    connect(button(TutorialControl::HomeButton), &toolkit::Button::clicked, this, [this] {
        if (tutorial_) tutorial_->homeButtonTouched();
    });
}

void FakeTutorialEditor::toggleToolBarButton(toolkit::Button& button) {
    note(QStringLiteral("toggleToolBarButton ") + nameOf(&button));
    // Adds a second line to the log, after the toggle's own. With room selected, toggling objects
    // clears room and selects objects; toggling objects again leaves no button selected.
    deselectOtherToolBarButtons(button);
    button.setSelected(!button.isSelected());
}

void FakeTutorialEditor::deselectOtherToolBarButtons(toolkit::Button& button) {
    note(QStringLiteral("deselectOtherToolBarButtons ") + nameOf(&button));
    // Written with this-> because the parameter hides the method of the same name.
    for (TutorialControl role : kFakeToolBar)
        if (toolkit::Button* other = this->button(role); other && other != &button) other->setSelected(false);
}

void FakeTutorialEditor::setToolBarAlpha(double alpha) {
    note(QStringLiteral("setToolBarAlpha ") + QString::number(alpha));
}

void FakeTutorialEditor::opened(const QString& line, toolkit::Button* sender,
                                const OpenCompletion& completion) {
    note(line + QLatin1Char(' ') + nameOf(sender));
    // Set before the completion runs, so a completion that asks for the sender button gets this
    // one. A null sender clears the previous one.
    sender_ = sender;
    // Runs before the opening call returns, with no animation in between. The sender is kept even
    // when openingsFinish is false.
    if (completion) completion(openingsFinish);
}

void FakeTutorialEditor::openJoineryBrowser(toolkit::Button* sender, OpenCompletion completion) {
    opened(QStringLiteral("openJoineryBrowser"), sender, completion);
}

void FakeTutorialEditor::openObjectsBrowser(const QString& category, toolkit::Button* sender,
                                            OpenCompletion completion) {
    // The category stands between the operation and the sender's name; an empty one leaves two
    // spaces in a row in the log line.
    opened(QStringLiteral("openObjectsBrowser ") + category, sender, completion);
}

void FakeTutorialEditor::openTexturesBrowser(toolkit::Button* sender, OpenCompletion completion) {
    opened(QStringLiteral("openTexturesBrowser"), sender, completion);
}

void FakeTutorialEditor::resetBrowserToHome() {
    note(QStringLiteral("resetBrowserToHome"));
}

void FakeTutorialEditor::closeBrowser() {
    note(QStringLiteral("closeBrowser"));
    // From here on control() returns null for the sender button, until a browser is opened from a
    // button again.
    sender_ = nullptr;
}

void FakeTutorialEditor::configureBrowserHeader(int mode, const QString& title, bool isRoot,
                                                bool showsPipette) {
    // All four texts are filled in by one arg() call, so a "%1" inside the title is logged as it
    // stands and not replaced; that form takes strings only, hence the conversion of the number.
    note(QStringLiteral("configureBrowserHeader %1 %2 %3 %4")
             .arg(QString::number(mode), title, fakeBoolText(isRoot), fakeBoolText(showsPipette)));
}

void FakeTutorialEditor::refreshSliderValue() {
    note(QStringLiteral("refreshSliderValue"));
}

void FakeTutorialEditor::switchTracerTool(int tool, toolkit::Button* sender, const QString& selectedMessage,
                                          const QString& unselectedMessage) {
    note(QStringLiteral("switchTracerTool %1 %2 %3 %4")
             .arg(QString::number(tool), nameOf(sender), selectedMessage, unselectedMessage));
}

void FakeTutorialEditor::requestRedraw() {
    note(QStringLiteral("requestRedraw"));
}

void FakeTutorialEditor::resetWelcomeStepFlags() {
    note(QStringLiteral("resetWelcomeStepFlags"));
    // The flags are written to the standard defaults, not to this editor, so the change can be
    // seen by other code reading the same defaults and outlives the editor.
    TutorialFlags flags(toolkit::Defaults::standard());
    for (const char* key : {"scene3d_go3d", "scene3d_scale_sofa", "scene3d_perfect_scale_sofa",
                            "scene3d_open_architecture_roof", "scene3d_draw_room_floor_bravo", "scene3d_end"})
        flags.setArmed(QLatin1String(key), false);
}

void FakeTutorialEditor::presentTutorialSkipPopUpOnTopController() {
    note(QStringLiteral("presentTutorialSkipPopUpOnTopController"));
    // Follows the chain of presented screens to its end, so the alert is shown from the screen in
    // front; with nothing presented, that is the editor itself.
    toolkit::ViewController* top = this;
    while (toolkit::ViewController* presented = top->presentedViewController()) top = presented;
    shell::showSkipTutorialAlert(*top);
}

void FakeTutorialEditor::presentProjectsMenu() {
    note(QStringLiteral("presentProjectsMenu"));
    // Presented from the editor itself, without the walk to the front screen that the skip alert
    // makes.
    shell::presentProjectsMenu(*this);
}

} // namespace tutorial
