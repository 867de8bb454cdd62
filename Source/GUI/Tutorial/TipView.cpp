/*
 * Builds one help page as a column of containers inside a scroll view, then leaves its owner to
 * fill the parts and reveal those it needs. Construction creates the widgets first and styles them
 * second, with the subtitle, the description and the list hidden. List rows arrive through
 * showTips(), which measures the stack, stores the height in the constraint and asks for a layout;
 * layoutSubviews() then puts that height on the rows' area. Picture resizes come back through an
 * event filter that recuts the rounded mask.
 */
#include "GUI/Tutorial/TipView.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "GUI/Onboarding/RoundLabel.h"
#include "GUI/Onboarding/TipElement.h"
#include "GUI/Onboarding/TipList.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StackView.h"

namespace tutorial {

namespace {

// A container of one part, the part filling it.
QWidget* containerOf(QWidget* part, QWidget* parent, const char* name) {
    auto* container = new QWidget(parent);
    container->setObjectName(QLatin1String(name));
    part->setParent(container);
    auto* fill = new QVBoxLayout(container);
    // Without margins the container is no larger than its part needs, and hiding it removes both
    // from the column.
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(part);
    return container;
}

// The label starts without a parent; containerOf() gives it one, and with it an owner.
toolkit::AttributedLabel* makeTextLabel(const QFont& font, const char* name) {
    auto* label = new toolkit::AttributedLabel();
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

TipView::TipView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tipView"));
    build();
    setupView();
}

TipView::~TipView() = default;

// The page's layout, as its layout file would give it.
void TipView::build() {
    using toolkit::Fonts;
    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("view"));
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);

    scrollView_ = new QScrollArea(view_);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long texts have to fit it; with the horizontal
    // bar off, nothing wider could be scrolled to.
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->viewport()->setAutoFillBackground(false);
    auto* viewFill = new QVBoxLayout(view_);
    viewFill->setContentsMargins(0, 0, 0, 0);
    viewFill->addWidget(scrollView_);

    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);

    imageView_ = new toolkit::ImageView();
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    // Installed before the layouts first size the picture, so that resize is caught too.
    imageView_->installEventFilter(this);
    imageContainer_ = containerOf(imageView_, content, "imageContainer");
    imageContainer_->setFixedHeight(kPictureHeight);

    subtitleLabel_ = makeTextLabel(Fonts::system(kSubtitlePoints, Fonts::Weight::Semibold), "subtitleLabel");
    subtitleLabel_->setTextColor(toolkit::Palette::vmraMainColor().toQColor());
    subtitleContainer_ = containerOf(subtitleLabel_, content, "subtitleContainer");
    descriptionLabel_ = makeTextLabel(Fonts::system(kDescriptionPoints), "descriptionLabel");
    descriptionContainer_ = containerOf(descriptionLabel_, content, "descriptionContainer");

    // The list area: the tip list, and in it the rows' area with the stack the rows go in.
    tipList_ = new onboarding::TipList(content);
    subTipView_ = new QWidget(tipList_);
    subTipView_->setObjectName(QStringLiteral("subTipView"));
    // Relies on the tip list having its own layout once constructed.
    tipList_->layout()->addWidget(subTipView_);
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical, subTipView_);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kRowSpacing);
    auto* rows = new QVBoxLayout(subTipView_);
    const int padding = static_cast<int>(kRowsPadding);
    rows->setContentsMargins(0, padding, 0, padding);
    rows->addWidget(stackView_);
    // No rows yet: this matches the constraint's initial 0.
    subTipView_->setFixedHeight(0);

    tutorialButton_ = new toolkit::Button();
    tutorialButton_->setObjectName(QStringLiteral("tutorialButton"));
    tutorialButton_->setFixedHeight(kButtonHeight);
    tutorialButton_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    tutorialButton_->setTitleColor(toolkit::StandardColors::white.toQColor());
    tutorialButton_->setFont(Fonts::system(kButtonPoints, Fonts::Weight::Semibold));
    tutorialContainer_ = containerOf(tutorialButton_, content, "tutorialContainer");

    for (QWidget* part : {imageContainer_, subtitleContainer_, descriptionContainer_,
                          static_cast<QWidget*>(tipList_), tutorialContainer_})
        column->addWidget(part);
    // The stretch takes the spare height of a tall page, keeping the parts together at the top.
    column->addStretch(1);
    scrollView_->setWidget(content);
}

// Runs once, from the constructor, after build() has made the parts. Each further call would
// connect the button again, and one click would then reach the delegate several times.
void TipView::setupView() {
    roundImageView();
    tutorialButton_->setCornerRadius(kCornerRadius);
    subtitleContainer_->hide();
    descriptionContainer_->hide();
    tipList_->hide();
    connect(tutorialButton_, &toolkit::Button::clicked, this, &TipView::tutorialButtonTouched);
    tutorialButton_->setTitle(toolkit::Texts::get(kVideoButtonTitle));
}

// The picture clipped to its rounded bounds, at every size it takes.
void TipView::roundImageView() {
    // A picture without area keeps the mask it has; its next resize cuts a new one.
    if (imageView_->size().isEmpty()) return;
    QPainterPath path;
    path.addRoundedRect(QRectF(imageView_->rect()), kCornerRadius, kCornerRadius);
    imageView_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// The filter runs before the picture handles its resize, but its rect() is already the new one.
// The event is passed on, not consumed.
bool TipView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imageView_ && event->type() == QEvent::Resize) roundImageView();
    return QWidget::eventFilter(watched, event);
}

// Rows of an earlier call stay, while numbering restarts: three texts, then two, read 1, 2, 3, 1,
// 2.
void TipView::showTips(const QStringList& texts) {
    tipList_->show();
    int n = 1;
    for (const QString& text : texts) {
        auto* element = new onboarding::TipElement();
        element->number()->setText(QString::number(n++));
        element->text()->setText(text);
        // The stack fills across its axis: each row is as wide as the stack. Shown now, so
        // that the stack counts it when it is measured below.
        stackView_->addArrangedSubview(element);
        element->show();
    }
    // The padding counts twice, matching the layout's top and bottom margins: a stack measured at
    // 98 gives 98 + 2 × 8 = 114.
    subTipViewHeightConstraint.setConstant(stackView_->compressedFittingSize().height() + 2 * kRowsPadding);
    toolkit::layoutIfNeeded(this);
}

void TipView::tutorialButtonTouched() {
    // Without a delegate the click does nothing.
    if (HelpDelegate* delegate = delegate_.get()) delegate->didTapWatchTutorialButton(tutorialButton_);
}

void TipView::layoutSubviews() {
    // Rounded to the nearest pixel: 113.6 gives 114, where plain truncation would give 113 and cut
    // into the last row's space.
    subTipView_->setFixedHeight(static_cast<int>(std::lround(subTipViewHeightConstraint.constant())));
}

} // namespace tutorial
