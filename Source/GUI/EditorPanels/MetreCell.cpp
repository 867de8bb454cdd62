/*
 * Builds one table row and fills it with either a plain area or the amount to buy of a material.
 * The screen calls configureSurface or configureQuantity, and both set the visibility of the
 * surface label and of the arrow stack, so a reused row drops the look it had before. The option
 * in clickCpt_ has to be set before configureQuantity, because quantityText reads it to work out
 * the text. An arrow click goes through step, which changes the option, rewrites the text from the
 * copy of the material kept in materialSurface_ and then emits clickCptChanged.
 */
#include "GUI/EditorPanels/MetreCell.h"

#include <QHBoxLayout>
#include <cmath>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/MetreViewController.h"
#include "GUI/EditorPanels/ShortestDecimalText.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"

namespace editorpanels {

namespace {

constexpr int kMetreCellInset = 16;
// The waste allowances of laid surfaces: simple laying, and any other.
constexpr float kSimpleLayingFactor = 1.1f;
constexpr float kOtherLayingFactor = 1.2f;
// Litres of paint a square metre takes for one coat.
constexpr double kLitresPerSquareMetre = 0.1;

// The text is taken by value because replace edits it in place. A text without the placeholder
// comes back unchanged and shows no quantity, so configureQuantity tests for it before calling.
QString withQuantity(QString text, const QString& quantity) {
    return text.replace(QLatin1String(MetreCell::kQuantityPlaceholder), quantity);
}

toolkit::AttributedLabel* makeMetreLabel(QWidget* parent, const char* name, Qt::Alignment alignment) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(toolkit::Fonts::system(MetreCell::kTextPoints));
    label->setTextColor(Qt::black);
    label->setNumberOfLines(1);
    label->setShrinksToFit(true);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // A click on the row reaches the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

toolkit::Button* makeMetreArrow(QWidget* parent, const char* name, const char* image) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setImage(QString::fromLatin1(image));
    button->setFixedSize(MetreCell::kArrowSide, MetreCell::kArrowSide);
    button->setContentInsets(QMarginsF(4, 4, 4, 4));
    button->setBackgroundColor(Qt::transparent);
    button->setAccessibleName(QString::fromLatin1(image));
    return button;
}

} // namespace

MetreCell::MetreCell(QWidget* parent) : toolkit::TableViewCell(parent) {
    setObjectName(QString::fromLatin1(kIdentifier));
    infoLabel_ = makeMetreLabel(this, "infoLabel", Qt::AlignLeft);
    surfaceLabel_ = makeMetreLabel(this, "surfaceLabel", Qt::AlignRight);
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Horizontal, this);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setAlignment(toolkit::StackView::Alignment::Center);
    leftButton_ = makeMetreArrow(stackView_, "leftButton", kLeftArrowImage);
    quantityLabel_ = makeMetreLabel(stackView_, "quantityLabel", Qt::AlignCenter);
    rightButton_ = makeMetreArrow(stackView_, "rightButton", kRightArrowImage);
    stackView_->addArrangedSubview(leftButton_);
    stackView_->addArrangedSubview(quantityLabel_);
    stackView_->addArrangedSubview(rightButton_);
    stackView_->setSpacing(kStackSpacing);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMetreCellInset, 0, kMetreCellInset, 0);
    row->setSpacing(kStackSpacing);
    // The title's stretch of 1 gives it the free width and keeps the value or the arrows at the
    // right edge.
    row->addWidget(infoLabel_, 1);
    row->addWidget(surfaceLabel_);
    row->addWidget(stackView_);

    connect(leftButton_, &toolkit::Button::clicked, this, &MetreCell::leftButtonTouched);
    connect(rightButton_, &toolkit::Button::clicked, this, &MetreCell::rightButtonTouched);
    // Comes last because it uses the label and the stack made above, and its spacing of 0 must
    // replace the one set earlier.
    adjustToScreen();
}

// The comparison is case-sensitive, so "peintures" is kOther, as is the empty text that callers
// pass for a missing category.
MetreCell::Kind MetreCell::materialKind(const QString& category) {
    if (category == QLatin1String(kPaintCategory)) return kPaint;
    if (category == QLatin1String("PapiersPeint") || category == QLatin1String("ToilesDAmeublement"))
        return kRolls;
    if (category == QLatin1String("BoisEtParquet") || category == QLatin1String("Carrelage"))
        return kLaidSurface;
    return kOther;
}

void MetreCell::configureSurface(toolkit::TextKey titleKey, double value) {
    infoLabel_->setText(toolkit::Texts::get(titleKey));
    bindings::Application& app = coreApp();
    surfaceLabel_->show();
    // The area is narrowed to a float but not rounded up, unlike the amounts from quantityText.
    surfaceLabel_->setText(QString::fromStdString(
        app.localizeAreaSize(static_cast<float>(value), app.getSettings().getInMeters())));
    stackView_->hide();
}

void MetreCell::configureQuantity(toolkit::TextKey titleKey, const MaterialSurface& material) {
    infoLabel_->setText(toolkit::Texts::get(titleKey));
    // The copy lets the arrows work out the text again later without asking the screen for the
    // material.
    materialSurface_ = material;
    const QString text = quantityText(material);
    const Kind kind = materialKind(material.category.value_or(QString()));
    // A missing category compares unequal here. The footer is reached through the screen, so the
    // cell must have been given its screen before this call.
    if (material.category == QLatin1String(kPaintCategory) && metreViewController_) {
        toolkit::AttributedLabel* footer = metreViewController_->footerLabel();
        if (footer) {
            footer->show();
            const QString tip = toolkit::Texts::get(kPaintTip);
            // The 10 square metres a litre covers are the inverse of kLitresPerSquareMetre (0.1).
            // Change both together, or the tip will contradict the litres shown in the row.
            const QString performance =
                QString::fromStdString(coreApp().localizePaintPerformance(kPaintPerformance));
            footer->setText(tip.contains(QLatin1String(kQuantityPlaceholder))
                                ? withQuantity(tip, performance)
                                : tip + QLatin1Char(' ') + performance);
        }
    }
    // Exactly one of the two is visible: the arrows for a kind with options, the plain label for
    // any other.
    stackView_->setVisible(kind != kOther);
    surfaceLabel_->setVisible(kind == kOther);
    if (kind == kOther)
        surfaceLabel_->setText(text);
    else
        quantityLabel_->setText(text);
}

QString MetreCell::quantityText(const MaterialSurface& material) const {
    const double surface = material.surface.value_or(0.0);
    bindings::Application& app = coreApp();
    switch (materialKind(material.category.value_or(QString()))) {
    case kPaint: {
        // Options 0, 1 and 2 stand for one, two and three coats.
        const int coats = clickCpt_ + 1;
        // The coats are multiplied in before rounding up. For 23.5 square metres and two coats,
        // 2.35 litres become 4.7 and then 5, while rounding each coat by itself would give 6.
        const float litres =
            std::ceil(static_cast<float>(surface * kLitresPerSquareMetre) * static_cast<float>(coats));
        return QString::number(coats) + QLatin1Char(' ') +
               withQuantity(toolkit::Texts::get(kPaintValue),
                            QString::fromStdString(app.localizeLiquids(litres))) +
               QStringLiteral(" *");
    }
    case kRolls: {
        // The roll counts come ready-made in the record and are not derived from the surface; a
        // missing count shows as 0.
        const bool matched = clickCpt_ != 0;
        const float rolls =
            static_cast<float>((matched ? material.rollsJoined : material.rolls).value_or(0.0));
        return withQuantity(toolkit::Texts::get(matched ? kPaperRaccordValue : kPaperSimpleValue),
                            shortestDecimalText(rolls));
    }
    case kLaidSurface: {
        const bool other = clickCpt_ != 0;
        // Waste is added first, then the area is rounded up to a whole number: 12 square metres
        // give 13.2 and so 14 with option 0, or 14.4 and so 15 with option 1.
        const float area =
            std::ceil(static_cast<float>(surface) * (other ? kOtherLayingFactor : kSimpleLayingFactor));
        return toolkit::Texts::get(other ? kTilesOtherValue : kTilesSimpleValue) +
               QString::fromStdString(app.localizeAreaSize(area));
    }
    case kOther:
        break;
    }
    // Any other kind gets its area rounded up, with no waste added.
    return QString::fromStdString(app.localizeAreaSize(std::ceil(static_cast<float>(surface))));
}

void MetreCell::leftButtonTouched() {
    // Two steps forward in a cycle of three are one step back: 0 goes to 2, 2 to 1 and 1 to 0. The
    // sum never turns negative, which would make % return a negative option.
    step(2);
}

void MetreCell::rightButtonTouched() {
    step(1);
}

// `paintStep` moves the coats forward (1) or back (2, that is one fewer, wrapping).
void MetreCell::step(int paintStep) {
    if (!materialSurface_) return;
    switch (materialKind(materialSurface_->category.value_or(QString()))) {
    case kPaint:
        clickCpt_ = (clickCpt_ + paintStep) % 3;
        break;
    case kRolls:
    case kLaidSurface:
        // With only two options, previous and next are the same move, so the step is ignored and
        // both arrows toggle between 0 and 1.
        clickCpt_ = (clickCpt_ + 1) % 2;
        break;
    case kOther:
        break;
    }
    // The text depends on clickCpt_, so it is rebuilt only after the option has moved.
    quantityLabel_->setText(quantityText(*materialSurface_));
    emit clickCptChanged(clickCpt_);
}

void MetreCell::resizeEvent(QResizeEvent* event) {
    toolkit::TableViewCell::resizeEvent(event);
    adjustToScreen();
}

// Runs at construction and on each resize, so repeating it must be harmless: the flag lets the
// fixed width be set only once. The small phone gets the smaller font, no spacing and the fixed
// width; the tablet gets only the last two. Other screens keep the constructor's values.
void MetreCell::adjustToScreen() {
    const int nativeHeight = toolkit::DeviceProfile::current().nativeHeight();
    if (nativeHeight == kSmallPhoneNativeHeight)
        quantityLabel_->setFont(toolkit::Fonts::system(kSmallPhoneQuantityPoints));
    if (nativeHeight == kSmallPhoneNativeHeight || nativeHeight == kTabletNativeHeight) {
        stackView_->setSpacing(0);
        if (!widthConstraintActive_) {
            quantityLabel_->setFixedWidth(kQuantityLabelWidth);
            widthConstraintActive_ = true;
        }
    }
}

} // namespace editorpanels
