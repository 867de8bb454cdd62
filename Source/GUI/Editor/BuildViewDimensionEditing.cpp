// Typing a dimension: the one text field the editor places over a dimension line the user
// tapped, and the road from its text to the core. The text is read in the core's current
// units (metres, or feet and inches) after two characters keyboards put in place of the
// ones the core reads are replaced, then clamped: a wall is never shorter than 0.21 m nor
// longer than 150 m, an object's dimension never above what the core allows nor below 0.
// Text that reads as no number is sent as the shortest wall, or as 0 for an object.
#include <QChar>
#include <QString>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Toolbar.h"

namespace editor {

namespace {

using editorpanels::CotationEditionType;
using toolkit::BarButtonItem;
using toolkit::TextField;

// The dimension editing's trace lines, on the standard output.
void traceDimensionEditing(const char* line) {
    std::cout << line << std::endl;
}

// The text as the core reads it: metric keyboards type a decimal comma, and text that
// came from elsewhere may mark feet with the typographic apostrophe (U+2019).
QString normalisedDimensionText(QString text, bool inMeters) {
    if (inMeters)
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        text.replace(QChar(0x2019), QLatin1Char('\''));
    return text;
}

// Hidden with its focus given up first: a focused widget that hides hands its focus on to
// the next one, which may be another text input that keeps the keyboard up.
void putDimensionFieldAway(TextField* field) {
    field->clearFocus();
    field->hide();
}

// Shown centred on the dimension line at `at` (the editor's points), its size kept, with
// the keyboard's focus and `value` selected. The focus brings the selection with it when
// editing begins; a field already editing (another dimension tapped) selects it here.
void showDimensionField(TextField* field, bindings::PointF at, const std::string& value) {
    field->move(qRound(at.x - field->width() / 2.0), qRound(at.y - field->height() / 2.0));
    field->show();
    field->raise();
    field->setText(QString::fromStdString(value));
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

float clampedWallLength(float typed) {
    if (std::isnan(typed)) return BuildViewController::kMinimumWallLength;
    return std::clamp(typed, BuildViewController::kMinimumWallLength,
                      BuildViewController::kMaximumWallLength);
}

float clampedObjectDimension(float typed, float maximum) {
    float value = std::isnan(typed) ? 0.0f : typed;
    if (value > maximum) value = maximum;
    return value > 0.0f ? value : 0.0f;
}

} // namespace

void BuildViewController::configureDimensionField() {
    TextField* field = outlets_.editCotationTextField;
    // Each appearance configures the field again: the wiring is made anew, not added to.
    field->disconnect(this);
    connect(field, &TextField::editingBegan, this, [this, field] {
        if (textFieldShouldBeginEditing(field)) textFieldDidBeginEditing(field);
    });
    connect(field, &TextField::editingEnded, this, [this, field] { textFieldDidEndEditing(field); });
    connect(field, &TextField::returnTyped, this, [this, field] { textFieldShouldReturn(field); });
    field->setCharacterFilter([this](QChar c, const QString&) { return isDimensionCharacter(c); });
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
    field->setInputAccessory(makeDimensionFieldToolbar());
    connect(field, &TextField::userEdited, this, [this] { editCotationTextDidChange(); });
    field->setAlignment(Qt::AlignCenter);
    field->setAutoFillBackground(true);
    field->hide();
}

QWidget* BuildViewController::makeDimensionFieldToolbar() {
    auto* bar = new toolkit::Toolbar;
    bar->setObjectName(QStringLiteral("dimensionFieldToolbar"));
    BarButtonItem* done = BarButtonItem::withTitle(toolkit::Texts::get(kDimensionDoneTitle),
                                                   [this] { editCotationButtonOkTouched(); });
    done->setObjectName(QStringLiteral("dimensionDoneItem"));
    done->setBold(true);
    done->setTint(toolkit::Palette::vmraMainColor().toQColor());
    const double rightInset = toolkit::DeviceProfile::current().safeAreaInsets().right();
    bar->setItems({BarButtonItem::flexibleSpace(), done, BarButtonItem::fixedSpace(rightInset)});
    bar->resize(bar->sizeHint());
    return bar;
}

// --- Showing and hiding ------------------------------------------------------------------

void BuildViewController::editCotationChanged() {
    traceDimensionEditing("editCotationChanged()");
    state.cotationEditionType = CotationEditionType::object;
    TextField* field = outlets_.editCotationTextField;
    if (!app_.editCotationVisible()) {
        putDimensionFieldAway(field);
        return;
    }
    showDimensionField(field, app_.editCotationPosition(), app_.localizeDimensions(app_.editCotationValue()));
}

void BuildViewController::editWallCotationChangedWithValue(float value) {
    traceDimensionEditing("editWallCotationChanged()");
    state.cotationEditionType = CotationEditionType::wall;
    TextField* field = outlets_.editCotationTextField;
    if (!app_.editedWallCotationVisible()) {
        putDimensionFieldAway(field);
        return;
    }
    showDimensionField(field, app_.editedWallCotationPosition(), app_.localizeDimensions(value));
}

void BuildViewController::hideCotationEdition() {
    traceDimensionEditing("hideCotationEdition()");
    putDimensionFieldAway(outlets_.editCotationTextField);
}

// --- The typed value ---------------------------------------------------------------------

void BuildViewController::validateCotationEdition(bool final) {
    traceDimensionEditing("validateCotationEdition()");
    const bool inMeters = app_.getSettings().getInMeters();
    const QString text = normalisedDimensionText(outlets_.editCotationTextField->text(), inMeters);
    const float typed = app_.evaluateDimensions(text.toStdString());
    if (state.cotationEditionType == CotationEditionType::wall) {
        app_.editWallCotation(clampedWallLength(typed));
        if (final) app_.finishWallCotationEdition();
    } else {
        app_.editCotation(clampedObjectDimension(typed, app_.editCotationRangeMax()));
    }
    app_.update(kUpdateElapsed);
    if (final) hideCotationEdition();
}

void BuildViewController::editCotationTextDidChange() {
    traceDimensionEditing("editCotationTextDidChange()");
    // A wall's length follows the keyboard; an object's waits for the confirmation.
    if (state.cotationEditionType == CotationEditionType::wall) validateCotationEdition(false);
}

void BuildViewController::editCotationButtonOkTouched() {
    traceDimensionEditing("editCotationButtonOkTouched()");
    validateCotationEdition(true);
}

// --- The field's editing -----------------------------------------------------------------

bool BuildViewController::textFieldShouldBeginEditing(TextField* field) {
    traceDimensionEditing("textFieldShouldBeginEditing()");
    if (field == outlets_.editCotationTextField) state.isCotationEditionActive = true;
    return true;
}

void BuildViewController::textFieldDidBeginEditing(TextField* field) {
    if (field == outlets_.editCotationTextField) field->selectAll();
}

void BuildViewController::textFieldDidEndEditing(TextField*) {
    activeField = nullptr;
}

bool BuildViewController::textFieldShouldReturn(TextField* field) {
    if (field == outlets_.editCotationTextField) validateCotationEdition(true);
    return true;
}

bool BuildViewController::isDimensionCharacter(QChar c) const {
    const char* allowed = app_.getSettings().getInMeters() ? kMetricCharacters : kImperialCharacters;
    return QLatin1String(allowed).contains(c);
}

} // namespace editor
