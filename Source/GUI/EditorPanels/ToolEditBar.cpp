/*
 * Builds the bar's row of buttons, starts the switches from the core's settings and turns clicks
 * into delegate calls. Construction runs setupView(), which needs the content view and its buttons
 * in place before it styles them, gives them icons, connects them and reads the core. From then on
 * a click inverts its switch, informs the delegate and recomputes the bar's alpha, in that order.
 * The core is only read here; applying a new setting is left to the receiver.
 */
#include "GUI/EditorPanels/ToolEditBar.h"

#include <QHBoxLayout>
#include <algorithm>

#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/BarButton.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

// The line between the two first switches and the third.
constexpr int kToolEditSpace = 1;

} // namespace

ToolEditBar::ToolEditBar(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    // Virtual calls made during construction stop at this class, so a subclass's override of
    // setupImages() or setupActions() is not reached from here.
    setupView();
}

QWidget* ToolEditBar::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("toolEditBarContent"));
    magnetismButton_ = makeBarButton<BarButton>(content, "magnetismButton", ToolEditBar::kButtonSide);
    multiSelectionButton_ =
        makeBarButton<BarButton>(content, "multiSelectionButton", ToolEditBar::kButtonSide);
    auto* space = new toolkit::StyledView(content);
    space->setObjectName(QStringLiteral("spaceView"));
    space->setBackgroundColor(toolkit::Palette::homeGrey().toQColor());
    spaceView_ = space;
    spaceView_->setFixedWidth(kToolEditSpace);
    quotationButton_ = makeBarButton<BarButton>(content, "quotationButton", ToolEditBar::kButtonSide);
    metreButton_ = makeBarButton<toolkit::Button>(content, "metreButton", ToolEditBar::kButtonSide);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(magnetismButton_);
    row->addWidget(multiSelectionButton_);
    row->addWidget(spaceView_);
    row->addWidget(quotationButton_);
    row->addWidget(metreButton_);
    return content;
}

void ToolEditBar::setupView() {
    // Has to come first: the lines below use view() and the button members that loadViewFromNib()
    // fills.
    NibBacked<toolkit::StyledView>::setupView();
    auto* content = static_cast<toolkit::StyledView*>(view());
    BarStyle::apply(*this, *content);
    content->setBackgroundColor(Qt::transparent);
    // metreButton_ is left out, so it never counts towards the bar's alpha. The list holds plain
    // pointers, which do not turn null if a button is deleted.
    buttons_ = {magnetismButton_, multiSelectionButton_, quotationButton_};
    setupImages();
    setupActions();
    bindings::Application& app = coreApp();
    multiSelectionButton_->setSelected(app.getMultiSelection());
    quotationButton_->setSelected(app.getWallCotationsDisplayed());
    magnetismButton_->setSelected(app.getSnap());
    metreButton_->hide();
    // Comes after the three setSelected() calls because it reads those states.
    updateBarAlpha();
}

void ToolEditBar::setupImages() {
    const struct {
        BarButton* button;
        const char* selected;
        const char* unselected;
    } rows[] = {
        {magnetismButton_, "editbar_white_magnetism_icon", "editbar_black_magnetism_icon"},
        {quotationButton_, "editbar_white_quotations_icon", "editbar_black_quotations_icon"},
        {multiSelectionButton_, "editbar_white_multiselection_icon", "editbar_black_multiselection_icon"},
    };
    for (const auto& row : rows) {
        row.button->setBarButtonType(BarButtonType::dynamicButton);
        row.button->setImageIconSelected(QString::fromLatin1(row.selected));
        row.button->setImageIconUnselected(QString::fromLatin1(row.unselected));
        row.button->setImage(QString::fromLatin1(row.unselected));
    }
}

void ToolEditBar::setupActions() {
    // The lambdas call virtual handlers at click time, when construction is over, so a subclass's
    // override is reached. Passing this as context ends the connection with the bar.
    connect(magnetismButton_, &QAbstractButton::clicked, this, [this] { magnetismButtonTouched(); });
    connect(quotationButton_, &QAbstractButton::clicked, this, [this] { quotationButtonTouched(); });
    connect(multiSelectionButton_, &QAbstractButton::clicked, this,
            [this] { multiSelectionButtonTouched(); });
}

void ToolEditBar::magnetismButtonTouched() {
    // Inverted before the delegate hears of it: a switch that was off already reads as selected
    // when the receiver inspects the sender.
    magnetismButton_->setSelected(!magnetismButton_->isSelected());
    if (ToolDelegate* receiver = delegate()) receiver->didTapMagnetismButton(magnetismButton_);
    // Recomputed after the delegate returns, so a switch that the receiver sets back is counted in
    // its final state.
    updateBarAlpha();
}

void ToolEditBar::quotationButtonTouched() {
    quotationButton_->setSelected(!quotationButton_->isSelected());
    if (ToolDelegate* receiver = delegate()) receiver->didTapQuotationButton(quotationButton_);
    updateBarAlpha();
}

void ToolEditBar::multiSelectionButtonTouched() {
    multiSelectionButton_->setSelected(!multiSelectionButton_->isSelected());
    if (ToolDelegate* receiver = delegate()) receiver->didTapMultiSelectionButton(multiSelectionButton_);
    updateBarAlpha();
}

void ToolEditBar::updateBarAlpha() {
    // With only multi-selection on, the result is kActiveAlpha; with all three off, it is
    // kIdleAlpha.
    const bool anyOn =
        std::any_of(buttons_.begin(), buttons_.end(), [](BarButton* b) { return b->isSelected(); });
    setAlpha(anyOn ? BarStyle::kActiveAlpha : BarStyle::kIdleAlpha);
}

QSize ToolEditBar::sizeHint() const {
    return view() ? view()->sizeHint() : toolkit::StyledView::sizeHint();
}

} // namespace editorpanels
