/*
 * Builds the browser's header as three stacked rows for title, categories and search, and passes
 * taps on its controls to the delegate. The constructor runs setupView, which fills in images,
 * texts, colours and handlers once the widgets of loadViewFromNib exist. Afterwards setHeaderMode
 * chooses the visible rows, and configureTitle sets the title and the title row's optional
 * buttons. A handler with work of its own does that first and then informs the delegate, if there
 * is one.
 */
#include "GUI/EditorPanels/BrowserHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/TextField.h"

namespace editorpanels {

namespace {

constexpr int kHeaderRowMargin = 8;
constexpr int kHeaderIconButtonSide = 36;

toolkit::Button* iconButton(QWidget* parent, const char* name, const char* image) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    // A null image leaves the button bare; the back button is made that way and gets its image in
    // setupView.
    if (image != nullptr) button->setImage(QString::fromLatin1(image));
    button->setFixedSize(kHeaderIconButtonSide, kHeaderIconButtonSide);
    button->setBackgroundColor(Qt::transparent);
    return button;
}

} // namespace

BrowserHeader::BrowserHeader(QWidget* parent) : NibBacked<QWidget>(parent) {
    setupView();
}

QWidget* BrowserHeader::loadViewFromNib() {
    // Created without a parent. The rows hang below it, so whoever takes the returned widget takes
    // the whole tree.
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("browserHeaderContent"));
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical, content);
    stackView_->setObjectName(QStringLiteral("stackView"));

    titleView_ = new QWidget(stackView_);
    titleView_->setObjectName(QStringLiteral("titleView"));
    titleView_->setFixedHeight(kTitleRowHeight);
    // Behind the row's controls: a press anywhere else on the row goes back too.
    backgroundButton_ = new toolkit::Button(titleView_);
    backgroundButton_->setObjectName(QStringLiteral("backgroundButton"));
    backgroundButton_->setBackgroundColor(Qt::transparent);
    // Pinned to the row's edges and kept out of titleRow, because a layout would place it beside
    // the other controls instead of beneath them.
    toolkit::pinEdges(backgroundButton_, titleView_);
    backButton_ = iconButton(titleView_, "backButton", nullptr);
    titleButton_ = new toolkit::Button(titleView_);
    titleButton_->setObjectName(QStringLiteral("titleButton"));
    titleButton_->setBackgroundColor(Qt::transparent);
    titleLabel_ = new toolkit::AttributedLabel(titleButton_);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    // The label covers the whole title button, so it has to let mouse events through for the
    // button to be clicked.
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_->setAlignment(Qt::AlignCenter);
    toolkit::pinEdges(titleLabel_, titleButton_);
    pipetteButton_ = iconButton(titleView_, "pipetteButton", kPipetteImage);
    searchButton_ = iconButton(titleView_, "searchButton", kSearchImage);
    auto* titleRow = new QHBoxLayout(titleView_);
    titleRow->setContentsMargins(kHeaderRowMargin, 0, kHeaderRowMargin, 0);
    titleRow->addWidget(backButton_);
    // The only stretch in the row: the title takes the width left by the margins, the spacing and
    // the fixed 36-point buttons.
    titleRow->addWidget(titleButton_, 1);
    titleRow->addWidget(pipetteButton_);
    titleRow->addWidget(searchButton_);
    // At the bottom of the stacking order it receives just the presses that the row's other
    // controls do not cover.
    backgroundButton_->lower();

    categoryView_ = new QWidget(stackView_);
    categoryView_->setObjectName(QStringLiteral("categoryView"));
    categoryView_->setFixedHeight(kCategoryRowHeight);
    segmentedControl_ = new toolkit::SegmentedControl(categoryView_);
    segmentedControl_->setObjectName(QStringLiteral("segmentedControl"));
    auto* categoryRow = new QHBoxLayout(categoryView_);
    categoryRow->setContentsMargins(kHeaderRowMargin, 0, kHeaderRowMargin, 0);
    categoryRow->addWidget(segmentedControl_);

    searchBar_ = new toolkit::SearchBar(stackView_);
    searchBar_->setObjectName(QStringLiteral("searchBar"));
    searchBar_->setFixedHeight(kSearchRowHeight);

    stackView_->addArrangedSubview(titleView_);
    stackView_->addArrangedSubview(categoryView_);
    stackView_->addArrangedSubview(searchBar_);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stackView_);
    // Takes up spare height, so the rows stay together at the top when the header is taller than
    // they need.
    column->addStretch(1);
    return content;
}

void BrowserHeader::setupView() {
    // Must come first: everything after it uses the widgets that loadViewFromNib creates.
    NibBacked<QWidget>::setupView();
    // Collected only now, as the members do not point to the new buttons before the base call.
    buttons_ = {backgroundButton_, backButton_, titleButton_, pipetteButton_, searchButton_};

    backButton_->setImage(QString::fromLatin1(kBackImage));
    backButton_->setAccessibleName(toolkit::Texts::get(toolkit::TextKey{"TOOLKIT_BACK"}));
    searchButton_->setToolTip(toolkit::Texts::get(kSearchPlaceholder));

    // The button keeps the title for whoever reads it; the label draws it, on one line,
    // cut at the tail when even the smallest font does not fit.
    titleButton_->setTitle(QString());
    titleButton_->setTitleColor(Qt::transparent);
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setShrinksToFit(true);
    titleLabel_->setTextColor(Qt::black);

    const QString placeholder = toolkit::Texts::get(kSearchPlaceholder);
    searchBar_->setPlaceholder(placeholder);
    const QColor lightGrey = toolkit::Palette::lightGrey().toQColor();
    shell::applyFieldColors(*searchBar_, lightGrey, Qt::black, Qt::white);
    shell::configure(*searchBar_, placeholder, Qt::black, kSearchCornerRadius);

    // Starts from an empty control, so that rooms is segment 0 and furnitures is segment 1
    // whatever it held before.
    segmentedControl_->removeAllSegments();
    segmentedControl_->addSegment(toolkit::Texts::get(kRoomsSegmentTitle));
    segmentedControl_->addSegment(toolkit::Texts::get(kFurnituresSegmentTitle));
    // Selected before selectionChanged is connected below, so the initial choice is not reported
    // to the delegate as a tap.
    segmentedControl_->setSelectedIndex(0);
    shell::applyColors(*segmentedControl_, toolkit::Palette::vmraThirdColor().toQColor(),
                       toolkit::Palette::vmraMainColor().toQColor());

    connect(titleButton_, &toolkit::Button::clicked, this, [this] { titleButtonTouched(); });
    connect(backgroundButton_, &toolkit::Button::clicked, this, [this] { backButtonTouched(); });
    connect(backButton_, &toolkit::Button::clicked, this, [this] { backButtonTouched(); });
    connect(pipetteButton_, &toolkit::Button::clicked, this, [this] { pipetteButtonTouched(); });
    connect(searchButton_, &toolkit::Button::clicked, this, [this] { searchButtonTouched(); });
    // The new index is dropped here; the receiver is handed the control and can read the selection
    // from it.
    connect(segmentedControl_, &toolkit::SegmentedControl::selectionChanged, this,
            [this](int) { segmentedControlTouched(); });
}

// The title row and the search bar exclude each other: one is hidden exactly when the other is
// shown. The category row goes by order instead, showing for kCategoryMode and every mode above
// it, so renumbering the modes can change which rows appear together.
void BrowserHeader::setHeaderMode(int mode) {
    titleView_->setHidden(mode == kSearchMode);
    categoryView_->setHidden(mode < kCategoryMode);
    searchBar_->setHidden(mode != kSearchMode);
}

// The title goes to both the button, which keeps it, and the label, which draws it; setting one
// alone would let them differ. At the root both ways back are hidden together, since the
// background button would otherwise still react to a press on the empty part of the row.
void BrowserHeader::configureTitle(const QString& title, bool isRoot, bool showsPipette) {
    titleButton_->setTitle(title);
    titleLabel_->setText(title);
    backgroundButton_->setHidden(isRoot);
    backButton_->setHidden(isRoot);
    pipetteButton_->setHidden(!showsPipette);
}

QSize BrowserHeader::sizeHint() const {
    // Falls back to the base's hint while there is no stack view to measure.
    return stackView_ ? stackView_->compressedFittingSize() : NibBacked<QWidget>::sizeHint();
}

void BrowserHeader::backButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapBackBrowserButton(backButton_);
}

void BrowserHeader::titleButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapTitleButton(titleButton_);
}

void BrowserHeader::pipetteButtonTouched() {
    // Without a running core the tool switch is skipped, but the delegate is still told of the
    // tap.
    if (bindings::Application* core = shell::AppGlobals::shared().app())
        core->switchCurrentTool(kPipetteTool);
    if (BrowserDelegate* receiver = delegate()) receiver->didTapPipetteButton(pipetteButton_);
}

// Switches the rows directly, without setHeaderMode: both other rows are hidden and the search bar
// alone remains.
void BrowserHeader::searchButtonTouched() {
    titleView_->hide();
    categoryView_->hide();
    searchBar_->show();
    // Comes after show(), because a hidden widget cannot take the keyboard focus at once. The
    // delegate is called last and so finds the search bar already in place.
    searchBar_->field()->setFocus(Qt::OtherFocusReason);
    if (BrowserDelegate* receiver = delegate()) receiver->didTapSearchButton(searchButton_);
}

void BrowserHeader::segmentedControlTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapSegmentedControl(segmentedControl_);
}

} // namespace editorpanels
