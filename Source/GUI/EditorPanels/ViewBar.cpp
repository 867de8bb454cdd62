/*
 * Builds the column of plan and storey buttons and drives the core directly from their clicks.
 * Each handler asks the core for a change and then runs one update; only the move up goes on to
 * the delegate. The buttons' look comes from separate methods that read the core's mode or storey
 * index, run once at setup and later called from outside, since the click handlers do not refresh
 * the buttons themselves.
 */
#include "GUI/EditorPanels/ViewBar.h"

#include <QVBoxLayout>

#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/ToolButton.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

// The line between the plan button and the storey buttons.
constexpr int kViewBarSpace = 1;

} // namespace

ViewBar::ViewBar(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* ViewBar::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("viewBarContent"));
    planButton_ = makeBarButton<ToolButton>(content, "planButton", ViewBar::kButtonSide);
    spaceView_ = new toolkit::StyledView(content);
    spaceView_->setObjectName(QStringLiteral("spaceView"));
    // The member is typed as a plain QWidget, so the cast is needed to reach setBackgroundColor().
    static_cast<toolkit::StyledView*>(spaceView_.data())
        ->setBackgroundColor(toolkit::Palette::homeGrey().toQColor());
    spaceView_->setFixedHeight(kViewBarSpace);
    upButton_ = makeBarButton<BarButton>(content, "upButton", ViewBar::kButtonSide);
    downButton_ = makeBarButton<BarButton>(content, "downButton", ViewBar::kButtonSide);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(planButton_);
    column->addWidget(spaceView_);
    column->addWidget(upButton_);
    column->addWidget(downButton_);
    return content;
}

void ViewBar::setupView() {
    // Must precede the rest, which relies on view() and on the buttons created in
    // loadViewFromNib().
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    BarStyle::apply(*this, *content);
    content->setBackgroundColor(BarStyle::idleBackground());
    buttons_ = {planButton_, upButton_, downButton_};
    updatePlanButton(coreApp().getEditionModeState());

    const struct {
        BarButton* button;
        const char* selected;
        const char* unselected;
    } rows[] = {
        {upButton_, "viewbar_white_up_icon", "viewbar_black_up_icon"},
        {downButton_, "viewbar_white_down_icon", "viewbar_black_down_icon"},
    };
    // The plan button is not in this table; its icon follows the edition mode through
    // updatePlanButton().
    for (const auto& row : rows) {
        row.button->setBarButtonType(BarButtonType::staticButton);
        row.button->setImageIconSelected(QString::fromLatin1(row.selected));
        row.button->setImageIconUnselected(QString::fromLatin1(row.unselected));
        row.button->setImage(QString::fromLatin1(row.unselected));
    }

    connect(planButton_, &QAbstractButton::clicked, this, [this] { planButtonTouched(); });
    connect(upButton_, &QAbstractButton::clicked, this, [this] { upButtonTouched(); });
    connect(downButton_, &QAbstractButton::clicked, this, [this] { downButtonTouched(); });
    updateStoreyButtons();
}

void ViewBar::updatePlanButton(bindings::EditionModeState state) {
    using State = bindings::EditionModeState;
    const bool switching = state == State::eSwitchingTo3D || state == State::eSwitchingToPlan;
    // A switching state already gets the icon of the mode it leads to. For example, eSwitchingTo3D
    // shows the selected icon, as e3D does, and then also disables the button and sets its alpha
    // to 0.5.
    switch (state) {
    case State::ePlan:
    case State::eSwitchingToPlan:
        planButton_->imageViewIcon()->setImage(planButton_->imageIconUnselected());
        break;
    case State::e3D:
    case State::eSwitchingTo3D:
        planButton_->imageViewIcon()->setImage(planButton_->imageIconSelected());
        break;
    default:
        // Returns before anything is touched, so an unlisted mode keeps the previous icon.
        return;
    }
    if (switching) {
        planButton_->setEnabled(false);
        toolkit::setAlpha(planButton_, kSwitchingAlpha);
    }
}

void ViewBar::updateStoreyButtons() {
    bindings::Application& app = coreApp();
    const std::int32_t index = app.currentStoreyIndex();
    // The index counts from zero. With three storeys, index 2 fails 2 < 2 and disables up, while
    // index 0 disables down; with a single storey both are disabled.
    upButton_->setEnabled(index < app.storeyCount() - 1);
    downButton_->setEnabled(index > 0);
}

void ViewBar::planButtonTouched() {
    bindings::Application& app = coreApp();
    // The mode is asked of the core at click time, not inferred from the icon, so a click during a
    // switch starts no second one.
    switch (app.getEditionModeState()) {
    case bindings::EditionModeState::ePlan:
        app.activateEditionMode3D();
        break;
    case bindings::EditionModeState::e3D:
        app.activateEditionMode2D();
        break;
    default:
        break; // switching, or another mode: no switch
    }
    // Runs for every click, even when no mode change was requested.
    app.update(kUpdateElapsed);
}

void ViewBar::upButtonTouched() {
    bindings::Application& app = coreApp();
    // The answer is kept across the update so that the delegate is called last, when the core has
    // already processed the move. It is called whether the answer is true or false.
    const bool unlockStorey = app.changeCurrentStoreyUpper();
    app.update(kUpdateElapsed);
    if (ToolDelegate* receiver = delegate()) receiver->didTapUpButton(upButton_, unlockStorey);
}

void ViewBar::downButtonTouched() {
    bindings::Application& app = coreApp();
    // Unlike the move up, nothing is reported to the delegate afterwards.
    app.changeCurrentStoreyLower();
    app.update(kUpdateElapsed);
}

QSize ViewBar::sizeHint() const {
    return view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
}

} // namespace editorpanels
