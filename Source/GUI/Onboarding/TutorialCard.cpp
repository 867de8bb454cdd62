/*
 * Shows one tutorial step as a rounded card with a shadow, whose texts, animated image and expand
 * button share a vertical stack. The constructor builds the parts once. After that configure()
 * fills in texts, colours and fonts for a card type, applyCardType() hides what the type does not
 * use, and setCardSize() decides whether the stack and the expand button show. These three do not
 * call one another, so the caller combines them. Layout passes renew the style and the gap above
 * the image, and a click on the expand button goes to the delegate.
 */
#include "GUI/Onboarding/TutorialCard.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <algorithm>

#include "GUI/AppShell/AnimatedImage.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Tutorial/Flags/DebugLine.h"

namespace onboarding {

namespace {

using toolkit::Fonts;

// Serves both to draw the symbol and as the size the button shows it at; keep the two equal so
// that the symbol is not rescaled.
constexpr double kExpandSymbolPoints = 16;
constexpr double kSymbolRatio = 2;

QColor black() {
    return toolkit::StandardColors::black.toQColor();
}

// The platform's system red: the palette's colour of destructive actions, which is that red.
QColor systemRed() {
    return toolkit::NamedColors::named(toolkit::NamedColors::kDestructive);
}

// What lies inside `path`, as whole pixels, for a widget's mask.
QRegion regionOf(const QPainterPath& path) {
    // Curves become line segments and their points are rounded to integers, so a widget masked
    // this way has hard edges without smoothing.
    return QRegion(path.toFillPolygon().toPolygon());
}

// The rounded rectangle of `size` with `radius` at `corners` (an OR of StyledView::Corner).
QPainterPath roundedPath(const QSize& size, int corners, double radius) {
    // A temporary view that is never shown lends its shape code, so masks get the same corners as
    // a StyledView with that radius.
    toolkit::StyledView shape;
    shape.resize(size);
    shape.setCornerRadius(radius, corners);
    return shape.shapePath();
}

toolkit::AttributedLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setNumberOfLines(0);
    label->setAlignment(Qt::AlignCenter);
    // A starting font: configure() replaces it on the title and the description,
    // buildContentView() on the action label.
    label->setFont(Fonts::system(TutorialCard::kDefaultLabelFontSize));
    return label;
}

} // namespace

TutorialCard::TextSizes TutorialCard::textSizes(int nativeHeight) {
    // The heights are compared exactly, not as ranges: 1334 takes the first set of sizes, 1335 the
    // second.
    if (nativeHeight == 1136 || nativeHeight == 1334 || nativeHeight == 2436) return {15, 14, 12};
    return {20, 16, 14};
}

TutorialCard::TutorialCard(QWidget* parent)
    : toolkit::StyledView(parent), primaryTextColor_(toolkit::Palette::vmraMainColor().toQColor()),
      secondaryTextColor_(black()), tertiaryFont_(Fonts::system(kTertiaryFontSize)) {
    setObjectName(QStringLiteral("tutorialCard"));
    setupView();
}

TutorialCard::~TutorialCard() = default;

// The card's layout, as its layout file would give it: the content view over the whole
// card, the stack inside it with a margin, the texts centred, the image under them and the
// expand button last.
void TutorialCard::buildContentView() {
    view_ = new toolkit::StyledView(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));

    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical, view_);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kStackSpacing);
    toolkit::pinEdges(stackView_, view_,
                      QMarginsF(kContentMargin, kContentMargin, kContentMargin, kContentMargin));

    titleLabel_ = makeLabel(stackView_, "titleLabel");
    descriptionLabel_ = makeLabel(stackView_, "descriptionLabel");
    actionLabel_ = makeLabel(stackView_, "actionLabel");
    actionLabel_->setFont(Fonts::system(kTertiaryFontSize, Fonts::Weight::Medium));
    actionLabel_->setTextColor(toolkit::Palette::darkGrey().toQColor());

    // A spacer in the stack plays the part of the image's top margin. layoutSubviews() sets its
    // height and visibility from gifImageViewTopConstraint_, so it starts hidden.
    gifTopGap_ = new QWidget(stackView_);
    gifTopGap_->setObjectName(QStringLiteral("gifTopGap"));
    gifTopGap_->setFixedHeight(static_cast<int>(kGifTopMargin));
    gifTopGap_->hide();

    gifImageView_ = new toolkit::ImageView(stackView_);
    gifImageView_->setObjectName(QStringLiteral("gifImageView"));
    gifImageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFit);
    gifImageView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The image view's rounded mask depends on its size, so eventFilter() watches for resizes and
    // has the mask cut again.
    gifImageView_->installEventFilter(this);

    expandButton_ = new toolkit::Button(stackView_);
    expandButton_->setObjectName(QStringLiteral("expandButton"));
    expandButton_->setAccessibleName(QStringLiteral("expandButton"));
    expandButton_->setFixedSize(static_cast<int>(kExpandButtonSide), static_cast<int>(kExpandButtonSide));
    expandButton_->setBackgroundColor(toolkit::Palette::vmraMainColor().toQColor());
    expandButton_->setContentInsets(QMarginsF());

    // The order of this list is the order in the stack; the gap has to come directly before the
    // image to act as its margin.
    for (QWidget* part : {static_cast<QWidget*>(titleLabel_), static_cast<QWidget*>(descriptionLabel_),
                          static_cast<QWidget*>(actionLabel_), gifTopGap_,
                          static_cast<QWidget*>(gifImageView_), static_cast<QWidget*>(expandButton_)})
        stackView_->addArrangedSubview(part);

    // A button of the layout that the tutorial does not use: the mask moves on by taps.
    nextButton_ = new toolkit::Button(view_);
    nextButton_->setObjectName(QStringLiteral("nextButton"));
    nextButton_->hide();
}

// buildContentView() has to come first, because the later steps, applyStyle() included, use the
// views it creates.
void TutorialCard::setupView() {
    buildContentView();
    toolkit::pinEdges(view_, this);
    // The card paints nothing itself; its rounded shape is that of the content, so the
    // shadow follows the content's corners.
    setBackgroundColor(Qt::transparent);
    setCornerRadius(kCornerRadius);
    applyStyle();

    // The expand symbol turned a quarter counter-clockwise, in a button rounded at its
    // top-left and bottom-right corners.
    QImage arrow =
        toolkit::ImageOps::tinted(toolkit::ImageStore::shared().symbol(QStringLiteral("chevron.right"),
                                                                       kExpandSymbolPoints, kSymbolRatio),
                                  Qt::white);
    // Saved and set again so that the turned picture keeps its size in points: 32 pixels at ratio
    // 2 measure 16 points, but at ratio 1 they would measure 32.
    const double ratio = arrow.devicePixelRatio();
    arrow = arrow.transformed(QTransform().rotate(-90));
    arrow.setDevicePixelRatio(ratio);
    expandButton_->setPicture(arrow);
    expandButton_->setImageSize(QSizeF(kExpandSymbolPoints, kExpandSymbolPoints));
    // The button's size is fixed, so one mask is enough, unlike the image view's, which is cut
    // again on resizing.
    expandButton_->setMask(regionOf(
        roundedPath(expandButton_->size(), toolkit::StyledView::TopLeft | toolkit::StyledView::BottomRight,
                    kExpandButtonCornerRadius)));
    connect(expandButton_, &toolkit::Button::clicked, this, &TutorialCard::expandButtonTouched);

    // Stays inactive until loadGif() succeeds, so a card that has loaded no animation gets no gap.
    gifImageViewTopConstraint_.setActive(false);
}

// Clear, unclipped, rounded by 9 with the standard shadow: set up once and again at every
// layout pass.
void TutorialCard::applyStyle() {
    setBackgroundColor(Qt::transparent);
    view_->setMaskPath(QPainterPath());
    view_->setCornerRadius(kCornerRadius);
    shell::addShadow(*this, Qt::black, shell::StandardShadow::kOffset, shell::StandardShadow::kOpacity,
                     shell::StandardShadow::kRadius);
}

void TutorialCard::layoutSubviews() {
    applyStyle();
    // isHidden() reports the image view's own state; isVisible() would also be false while the
    // card or one of its parents is not shown, and the gap would be lost.
    const bool gap = gifImageViewTopConstraint_.isActive() && !gifImageView_->isHidden();
    // A negative constant counts as zero, and the cast drops fractions: 7.9 gives a height of 7.
    gifTopGap_->setFixedHeight(static_cast<int>(std::max(0.0, gifImageViewTopConstraint_.constant())));
    gifTopGap_->setVisible(gap);
}

bool TutorialCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gifImageView_ && event->type() == QEvent::Resize) clipGifImageView();
    // The resize is just observed here; the base class's answer decides whether the event goes on
    // to the image view.
    return toolkit::StyledView::eventFilter(watched, event);
}

void TutorialCard::clipGifImageView() {
    // A radius of zero or less means no rounding. With an empty size there is nothing to cut yet,
    // and the next resize event calls this again.
    if (gifCornerRadius_ <= 0 || gifImageView_->size().isEmpty()) return;
    gifImageView_->setMask(
        regionOf(roundedPath(gifImageView_->size(), toolkit::StyledView::AllCorners, gifCornerRadius_)));
}

// This hides parts and never shows any. When a card changes type, call setContentHidden(false)
// first: going straight from Gif to Main would keep the title and description hidden from the Gif
// step.
void TutorialCard::applyCardType(CardType type) {
    cardType_ = type;
    QList<QWidget*> hidden;
    switch (type) {
    case CardType::Main:
    case CardType::Action:
    case CardType::Comment:
    case CardType::Error:
    case CardType::End:
        hidden = {actionLabel_, gifImageView_, expandButton_};
        break;
    case CardType::Full:
        hidden = {gifImageView_, expandButton_};
        break;
    case CardType::Gif:
        hidden = {titleLabel_, descriptionLabel_, actionLabel_};
        break;
    case CardType::Okay:
        hidden = {descriptionLabel_, actionLabel_, gifImageView_, expandButton_};
        break;
    case CardType::Next:
        hidden = {titleLabel_, descriptionLabel_, actionLabel_, gifImageView_, expandButton_};
        break;
    // Bot uses none of the five parts, so they are hidden through setContentHidden() and the list
    // stays empty.
    case CardType::Bot:
        setContentHidden(true);
        break;
    }
    for (QWidget* part : std::as_const(hidden)) part->hide();
    // The gap above the image follows the image's visibility, which layoutSubviews() reads, so a
    // change here needs a layout pass.
    toolkit::setNeedsLayout(this);
}

// Stores the texts and styles the labels, but leaves cardType_ and the visibility of the parts
// alone; applyCardType() and setCardSize() deal with those.
void TutorialCard::configure(CardType type, const QString& primaryText, const QString& secondaryText,
                             const QString& tertiaryText, const QString& gifImage) {
    primaryText_ = primaryText;
    secondaryText_ = secondaryText;
    tertiaryText_ = tertiaryText;
    gifImage_ = gifImage;
    stackView_->setAlignment(toolkit::StackView::Alignment::Center);

    const TextSizes sizes = textSizes(toolkit::DeviceProfile::current().nativeHeight());
    const QColor mainColor = toolkit::Palette::vmraMainColor().toQColor();
    const QColor secondColor = toolkit::Palette::vmraSecondColor().toQColor();
    // The look most types share: a semibold title over a regular description.
    auto titled = [&](const QColor& titleColor) {
        primaryTextColor_ = titleColor;
        secondaryTextColor_ = black();
        primaryFont_ = Fonts::system(sizes.title, Fonts::Weight::Semibold);
        secondaryFont_ = Fonts::system(sizes.body);
    };

    switch (type) {
    case CardType::Main:
        titleLabel_->setText(primaryText);
        descriptionLabel_->setText(secondaryText, QLatin1String(kPlayPlaceholder),
                                   QLatin1String(kPlayIconName));
        titled(mainColor);
        break;
    case CardType::Action:
        titleLabel_->setText(primaryText);
        descriptionLabel_->setText(secondaryText);
        // A quieter look than titled() gives: the title takes the body size in medium weight, and
        // the description drops to the small size.
        primaryTextColor_ = black();
        secondaryTextColor_ = toolkit::Palette::darkGrey().toQColor();
        primaryFont_ = Fonts::system(sizes.body, Fonts::Weight::Medium);
        secondaryFont_ = Fonts::system(sizes.small);
        break;
    case CardType::Full:
        titleLabel_->setText(primaryText);
        descriptionLabel_->setText(secondaryText);
        // The action label keeps the font and colour from buildContentView(); the styling at the
        // end covers the other two labels.
        actionLabel_->setText(tertiaryText);
        titled(mainColor);
        break;
    case CardType::Gif:
        loadGif(gifImage);
        break;
    case CardType::Okay:
        titleLabel_->setText(primaryText);
        titled(secondColor);
        break;
    case CardType::Comment:
    case CardType::End:
        titleLabel_->setText(primaryText);
        descriptionLabel_->setText(secondaryText);
        titled(secondColor);
        break;
    case CardType::Error:
        titleLabel_->setText(primaryText);
        descriptionLabel_->setText(secondaryText);
        titled(systemRed());
        break;
    case CardType::Next:
    case CardType::Bot:
        break;
    }

    // Gif, Next and Bot choose no look of their own, so these calls apply again what an earlier
    // type left, with the default font size where no font has been chosen.
    titleLabel_->setTextColor(primaryTextColor_);
    titleLabel_->setFont(primaryFont_.value_or(Fonts::system(kDefaultLabelFontSize)));
    descriptionLabel_->setTextColor(secondaryTextColor_);
    descriptionLabel_->setFont(secondaryFont_.value_or(Fonts::system(kDefaultLabelFontSize)));
}

// The expand button lies inside the stack, so with hideContent it stays off the screen even when
// the last line marks it visible, as for a Gif card that is not Small.
void TutorialCard::setCardSize(CardType type, CardSize size, bool hideContent) {
    cardType_ = type;
    cardSize_ = size;
    stackView_->setVisible(!hideContent);
    expandButton_->setVisible(size != CardSize::Small && type == CardType::Gif);
}

// Passing false shows all five parts whatever the card type, so applyCardType() has to follow to
// hide the unused ones. The gap is not in the list because the layout pass derives it from the
// image.
void TutorialCard::setContentHidden(bool hidden) {
    for (QWidget* part : {static_cast<QWidget*>(titleLabel_), static_cast<QWidget*>(actionLabel_),
                          static_cast<QWidget*>(descriptionLabel_), static_cast<QWidget*>(gifImageView_),
                          static_cast<QWidget*>(expandButton_)})
        part->setVisible(!hidden);
    toolkit::setNeedsLayout(this);
}

void TutorialCard::loadGif(const QString& name) {
    tutorial::debugLine(QStringLiteral("gifName: ") + name);
    const std::optional<shell::AnimatedImage> animated = shell::AnimatedImage::gifNamed(name, gifResolver_);
    // The height is checked because the ratio below divides by it. On failure the image view,
    // ratio, radius and constraint keep their earlier values.
    if (!animated || animated->images.isEmpty() || animated->images.first().height() <= 0) {
        tutorial::debugLine(QStringLiteral("Le gif n'existe pas"));
        return;
    }
    const QImage& first = animated->images.first();
    // The cast comes before the division to keep the fraction: 300 × 200 gives 1.5, where integers
    // would give 1.
    gifRatio_ = static_cast<double>(first.width()) / first.height();
    gifCornerRadius_ = kGifCornerRadius;
    // Cut at once, because an image view that already has its final size gets no resize event to
    // do it.
    clipGifImageView();
    gifImageViewTopConstraint_.setActive(true);
    gifImageView_->setImage(first);
    animated->play(*gifImageView_);
}

void TutorialCard::expandButtonTouched() {
    // The delegate receives the button, not the card; without a delegate the click has no effect.
    if (TutorialDelegate* delegate = delegate_.get()) delegate->didTapExpandButton(expandButton_);
}

} // namespace onboarding
