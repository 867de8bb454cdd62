/*
 * Lays out the community panel and switches its prompt and button between log-in and sign-up. The
 * constructor builds the widgets, hides the feature block and applies the log-in mode; the first
 * showEvent() then settles whether the block is seen. A press on the button only reaches the
 * delegate, and the panel keeps its mode until setSignType() is called. The button's font is
 * worked out again after each title change made there and each resize of the panel.
 */
#include "GUI/Account/DescriptionView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "GUI/Account/SignView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/SizeClass.h"

namespace account {

namespace description_view_detail {

constexpr double kPanelMargin = 20;
constexpr double kPanelSpacing = 8;
constexpr double kPanelTextSize = 17;
constexpr double kPanelFeatureTextSize = 15;
constexpr double kPanelButtonTextSize = 18;
constexpr double kPanelMinimumFontScale = 0.5;
// Same order as kFeatureTexts and the accessors over featureLabels_: one index picks the name, the
// text and the label, so the three must change together.
const char* const kPanelFeatureNames[] = {"shareLabel",   "customLabel",   "choooseLabel",
                                          "inspireLabel", "downloadLabel", "highlightLabel"};

QLabel* makePanelLabel(QWidget* parent, const QString& name, double size) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(toolkit::Fonts::system(size));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace description_view_detail

using namespace description_view_detail;

DescriptionView::DescriptionView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DescriptionView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    column->setSpacing(kPanelSpacing);

    descriptionLabel_ = makePanelLabel(this, QStringLiteral("descriptionLabel"), kPanelTextSize);
    stackView_ = new QWidget(this);
    stackView_->setObjectName(QStringLiteral("stackView"));
    auto* features = new QVBoxLayout(stackView_);
    features->setContentsMargins(0, 0, 0, 0);
    features->setSpacing(kPanelSpacing);
    for (int i = 0; i < 6; ++i) {
        featureLabels_[i] =
            makePanelLabel(stackView_, QString::fromLatin1(kPanelFeatureNames[i]), kPanelFeatureTextSize);
        features->addWidget(featureLabels_[i]);
    }
    signLabel_ = makePanelLabel(this, QStringLiteral("signLabel"), kPanelTextSize);
    signButton_ = new toolkit::Button(this);
    signButton_->setObjectName(QStringLiteral("switchButton"));
    signButton_->setFont(toolkit::Fonts::bold(kPanelButtonTextSize));

    column->addStretch(1);
    column->addWidget(descriptionLabel_);
    column->addWidget(stackView_);
    column->addWidget(signLabel_);
    column->addWidget(signButton_);
    column->addStretch(1);

    // Decided once, when the panel first shows in its window (showEvent).
    stackView_->hide();

    connect(signButton_, &toolkit::Button::clicked, this, &DescriptionView::signButtonTouched);
    descriptionLabel_->setText(toolkit::Texts::get(kDescriptionText));
    for (int i = 0; i < 6; ++i) featureLabels_[i]->setText(toolkit::Texts::get(kFeatureTexts[i]));
    signButton_->setTitleColor(toolkit::Palette::homeGreen().toQColor());
    // Comes after both sign widgets exist, since it writes to them. The theme flag is still false
    // here, so the green above stays until a later call with the flag set.
    setSignType(SignType::logIn);
}

void DescriptionView::setSignType(SignType type) {
    signType_ = type;
    const bool logIn = type == SignType::logIn;
    signLabel_->setText(toolkit::Texts::get(logIn ? kAccountMissingText : kAccountExistsText));
    signButton_->setTitle(toolkit::Texts::get(logIn ? kCreateAccountText : kLogInButtonText));
    if (shouldDisplayVRTheme_)
        signButton_->setTitleColor(
            toolkit::Color::fromRgb8(142, 85, 155, 1.0, toolkit::Color::Space::DisplayP3).toQColor());
    fitSignButtonFont();
}

void DescriptionView::signButtonTouched() {
    // Without a delegate the press does nothing.
    if (ProfileDelegate* delegate = delegate_.get()) delegate->didTapSignButton(signButton_);
}

void DescriptionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (featuresDecided_) return;
    featuresDecided_ = true;
    stackView_->setVisible(toolkit::SizeClass::caseOf(this) == toolkit::SizeClass::Case::RR);
}

void DescriptionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSignButtonFont();
}

void DescriptionView::fitSignButtonFont() {
    // Starts from the full size on each call, so a shrunk title grows back when the button widens
    // or the title gets shorter.
    QFont font = toolkit::Fonts::bold(kPanelButtonTextSize);
    const double width = signButton_->width();
    const QString title = signButton_->titleFor(toolkit::Button::State::Normal);
    // A button without width gives no ratio to scale by, so the full size is kept.
    if (width > 0) {
        const double full = QFontMetricsF(font).horizontalAdvance(title);
        if (full > width) {
            // A title 300 wide in a button 200 wide gives 0.67, so 18 becomes about 12. At 500
            // wide the ratio 0.4 is raised to 0.5 and the title stays wider than the button. QFont
            // reports a point size of -1 when the size was set in pixels, hence the two branches
            // below.
            const double scale = std::max(kPanelMinimumFontScale, width / full);
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * scale);
            else
                font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
        }
    }
    signButton_->setFont(font);
}

} // namespace account
