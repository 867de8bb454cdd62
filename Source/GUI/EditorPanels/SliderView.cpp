/*
 * Edits one value of the core, chosen by sliderMode_, with a vertical slider and a text field
 * above it. A drag and a typed entry take the same path: a modification is opened, values are sent
 * from the slider, and the modification is closed. Typed text is therefore put on the slider
 * before it reaches the core. openMode_ holds the modification that is open and typing_ marks an
 * entry in progress; together they let several ways of ending an edit meet without closing it
 * twice.
 */
#include "GUI/EditorPanels/SliderView.h"

#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ContextualMenuInterface.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Scheduler.h"

namespace editorpanels {

namespace {

bindings::ContextualMenuInterface& sliderCore() {
    return coreApp().getContextualMenuInterface();
}

// The light grey of the empty field's placeholder.
QColor placeholderGrey() {
    return QColor(170, 170, 170);
}

const QString kShortenedFrom = QStringLiteral("10.00 m");
const QString kShortenedTo = QStringLiteral("10 m");

} // namespace

// Virtual calls made from here reach this class's overrides, not those of a class derived from it.
SliderView::SliderView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

QWidget* SliderView::loadViewFromNib() {
    auto* content = new toolkit::StyledView();
    content->setObjectName(QStringLiteral("sliderContent"));
    content->resize(kPanelSize);
    // The field and the slider are children of the content view, so they are placed in its
    // coordinates and deleted with it.
    textField_ = new TextField(content);
    textField_->setObjectName(QStringLiteral("textField"));
    textField_->setFont(toolkit::Fonts::system(kFontSize));
    textField_->setAlignment(Qt::AlignCenter);
    slider_ = new toolkit::FloatSlider(Qt::Vertical, content);
    slider_->setObjectName(QStringLiteral("slider"));
    return content;
}

void SliderView::setupView() {
    // Goes first: view(), textField_ and slider_ are used below and must exist by then.
    NibBacked<toolkit::StyledView>::setupView();
    // 1.
    setBackgroundColor(Qt::transparent);
    setCornerRadius(kCornerRadius);
    shell::addStandardShadow(*this);
    // 2.
    auto* content = static_cast<toolkit::StyledView*>(view());
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    content->setCornerRadius(kCornerRadius);
    content->setBackgroundColor(main);
    // 3. White text and caret over the main colour, on a white underline.
    shell::applyStyle(*textField_, QString(), placeholderGrey(), main, Qt::white);
    // The palette is copied, changed in one role and written back, so its other colours stay as
    // they were.
    QPalette colours = textField_->palette();
    colours.setColor(QPalette::Text, Qt::white);
    textField_->setPalette(colours);
    connect(textField_, &toolkit::TextField::editingBegan, this, [this] { textFieldDidBeginEditing(); });
    connect(textField_, &toolkit::TextField::returnTyped, this, [this] { textFieldShouldReturn(); });
    // Typing that ends without Return still closes what it opened.
    connect(textField_, &toolkit::TextField::editingEnded, this, [this] {
        // Return clears typing_ beforehand, so this runs on only when editing ends another way.
        // The typed text is then dropped for the slider's value, and nothing is sent to the core.
        if (!typing_) return;
        typing_ = false;
        updateTextFromSlider();
        endModification();
    });
    // 4.
    connect(slider_, &toolkit::FloatSlider::userChanged, this,
            [this](toolkit::FloatSlider::Phase phase, float) { onSliderValChanged(phase); });
    slider_->setMinimumTrackColor(main);
    slider_->setMaximumTrackColor(toolkit::Palette::vmraThirdColor().toQColor());
    // 5.
    layoutSlider();
}

void SliderView::layoutSubviews() {
    layoutSlider();
}

void SliderView::layoutSlider() {
    // A layout pass can come before the slider has been created.
    if (!slider_) return;
    // Standing, minimum at the bottom: centred, on the bottom edge, under the field.
    const int sliderTop = height() - kSliderSize.height();
    slider_->setGeometry(QRect(QPoint((width() - kSliderSize.width()) / 2, sliderTop), kSliderSize));
    // The field takes the height left above the slider and its gap; in a view too short for them
    // it shrinks to zero instead of going negative.
    textField_->setGeometry(QRect(0, 0, width(), std::max(0, sliderTop - kSliderGap)));
}

// Works from its argument and leaves sliderMode_ alone, so the caller must keep the two in step.
// The limits are read at the time of the call; if a maximum changes in the core, the range has to
// be set again.
void SliderView::setRange(SliderMode mode) {
    bindings::Application& app = coreApp();
    bindings::ContextualMenuInterface& menu = app.getContextualMenuInterface();
    switch (mode) {
    case SliderMode::thickness:
        slider_->setRange(app.wallMinThickness(), app.wallMaxThickness());
        break;
    case SliderMode::height:
        slider_->setRange(app.wallMinHeight(), menu.maximumWallHeight());
        break;
    case SliderMode::altitude:
        slider_->setRange(0, menu.maximumObjectAltitude());
        break;
    case SliderMode::opacity:
        slider_->setRange(0, 1);
        break;
    }
}

// Without a mode the slider keeps its value and only the text is rewritten.
void SliderView::refreshValue() {
    if (sliderMode_) {
        bindings::ContextualMenuInterface& menu = sliderCore();
        switch (*sliderMode_) {
        case SliderMode::thickness:
            slider_->setValue(menu.wallThickness());
            break;
        case SliderMode::height:
            slider_->setValue(menu.wallHeight());
            break;
        case SliderMode::altitude:
            slider_->setValue(menu.objectAltitude());
            break;
        case SliderMode::opacity:
            slider_->setValue(menu.opacity());
            break;
        }
    }
    updateTextFromSlider();
}

// Only the text is rounded: at 0.125 the product is 12.5, which rounds to 13 and shows as 0.13,
// while the slider keeps 0.125.
void SliderView::updateTextFromSlider() {
    // Two decimals, halves away from zero, before the core formats it.
    showDimension(std::round(slider_->value() * 100.0f) / 100.0f);
}

// The text comes from the core's altitude, not from the slider, and is not rounded here.
// sliderMode_ is not checked, so call this only while the slider stands for the altitude.
void SliderView::refreshObjectAltitude() {
    const float altitude = sliderCore().objectAltitude();
    slider_->setValue(altitude);
    showDimension(altitude);
}

void SliderView::showDimension(float meters) {
    bindings::Application& app = coreApp();
    const bool inMeters = app.getSettings().getInMeters();
    textField_->setText(QString::fromStdString(app.localizeDimensions(meters, inMeters)));
    shortenText();
}

void SliderView::shortenText() {
    // An exact match on the whole text: "10.00 m" is shortened, "10.50 m" is not.
    if (textField_->text() == kShortenedFrom) textField_->setText(kShortenedTo);
}

// Press opens the modification, each Move sends a value, Release or Cancel closes it. A cancelled
// drag does not take back the values already sent.
void SliderView::onSliderValChanged(toolkit::FloatSlider::Phase phase) {
    switch (phase) {
    case toolkit::FloatSlider::Phase::Press:
        beginModification();
        break;
    case toolkit::FloatSlider::Phase::Move:
        applySliderValue();
        break;
    case toolkit::FloatSlider::Phase::Release:
    case toolkit::FloatSlider::Phase::Cancel:
        // A drag broken off closes its modification like a release.
        endModification();
        break;
    }
}

void SliderView::beginModification() {
    if (!sliderMode_) return;
    bindings::ContextualMenuInterface& menu = sliderCore();
    switch (*sliderMode_) {
    case SliderMode::thickness:
        menu.beginWallThicknessModification();
        break;
    case SliderMode::height:
        menu.beginWallHeightModification();
        break;
    case SliderMode::altitude:
        menu.beginObjectAltitudeModification();
        break;
    case SliderMode::opacity:
        menu.beginOpacityModification();
        break;
    }
    // The mode is remembered as it was on opening. If sliderMode_ goes from height to opacity
    // during a drag, endModification still ends the wall height modification.
    openMode_ = sliderMode_;
}

// Sends the slider's unrounded value to the core, then refreshes the text. Without a mode only the
// text changes.
void SliderView::applySliderValue() {
    if (sliderMode_) {
        bindings::ContextualMenuInterface& menu = sliderCore();
        const float value = slider_->value();
        switch (*sliderMode_) {
        case SliderMode::thickness:
            menu.setWallThickness(value);
            break;
        case SliderMode::height:
            menu.setWallHeight(value, true);
            break;
        case SliderMode::altitude:
            menu.setObjectAltitude(value);
            break;
        case SliderMode::opacity:
            menu.setOpacity(value);
            break;
        }
    }
    updateTextFromSlider();
}

void SliderView::endModification() {
    // The end of the modification that is open, once.
    if (!openMode_) return;
    const SliderMode mode = *openMode_;
    // Cleared before the core is called, so a nested call finds nothing open and returns.
    openMode_.reset();
    bindings::ContextualMenuInterface& menu = sliderCore();
    switch (mode) {
    case SliderMode::thickness:
        menu.endWallThicknessModification();
        break;
    case SliderMode::height:
        menu.endWallHeightModification();
        break;
    case SliderMode::altitude:
        menu.endObjectAltitudeModification();
        break;
    case SliderMode::opacity:
        menu.endOpacityModification();
        break;
    }
}

void SliderView::applyTextValue() {
    bindings::Application& app = coreApp();
    const float value =
        app.evaluateDimensions(textField_->text().toStdString(), app.getSettings().getInMeters());
    if (std::isnan(value)) {
        // Not a dimension: nothing reaches the core, the text shows the slider's value again.
        updateTextFromSlider();
        return;
    }
    // The slider is set first because applySliderValue takes the value from it, so the core
    // receives what the slider holds.
    slider_->setValue(value);
    applySliderValue();
}

void SliderView::moveCaretToEnd() {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    // The task may outlive the field, so it captures a QPointer and tests it when it runs.
    QPointer<TextField> field = textField_;
    const auto toEnd = [field] {
        if (field) field->end(false);
    };
    if (scheduler)
        scheduler->after(this, 0, toEnd);
    else
        toEnd();
}

// The modification opens when editing begins, before a character is typed; Return or the
// editingEnded handler closes it.
void SliderView::textFieldDidBeginEditing() {
    typing_ = true;
    beginModification();
    moveCaretToEnd();
}

bool SliderView::textFieldShouldReturn() {
    // Must come before clearFocus: if losing focus emits editingEnded, its handler would otherwise
    // put the slider's value over the typed text and close the modification before applyTextValue
    // reads the field.
    typing_ = false;
    textField_->clearFocus();
    applyTextValue();
    // Closed after the value is applied, so the change falls within the modification; text that
    // was rejected ends here as well.
    endModification();
    return true;
}

} // namespace editorpanels
