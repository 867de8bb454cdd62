/*
 * Builds a row of swatches ending in a colour well, fills it with the core's preferred overlay
 * colours and turns each pick into one choice for the delegate. Setup gives the first swatch the
 * default look and swaps the last one for the well. A pick in either kind of control clears the
 * others before it is reported, and an empty optional stands for no colour. refreshSwatches later
 * reads the core's list again and can mark the swatch of a given colour.
 */
#include "GUI/EditorPanels/ColorView.h"

#include <QHBoxLayout>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/ColorControl.h"
#include "GUI/EditorPanels/ColorViewDelegate.h"

namespace editorpanels {

namespace {

// The row as built: the default swatch, five colours of our own (red, green, blue, sand,
// grey) and a last swatch whose place the colour well takes.
bindings::Rgb swatchHex(int value) {
    // Splits 0xRRGGBB into fractions: 0xE53935 gives 229/255, 57/255 and 53/255, about 0.90, 0.22
    // and 0.21.
    return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
            static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
}

// Order matters: setupView makes the first entry the default swatch and replaces the last with the
// well, so only the five between stay as plain colours.
const std::vector<bindings::Rgb>& swatchRowColors() {
    static const std::vector<bindings::Rgb> colors{
        swatchHex(0xFFFFFF), swatchHex(0xE53935), swatchHex(0x43A047), swatchHex(0x1E88E5),
        swatchHex(0xD7B98E), swatchHex(0x757575), swatchHex(0x000000)};
    return colors;
}

const std::vector<bindings::Rgb>& swatchPreferedColors() {
    // Static, so the reference returned without an application stays valid; the swatches then keep
    // the colours they were built with.
    static const std::vector<bindings::Rgb> none;
    bindings::Application* app = shell::AppGlobals::shared().app();
    return app ? app->preferedOverlayColors() : none;
}

} // namespace

ColorView::ColorView(QWidget* parent) : NibBacked<QWidget>(parent) {
    setObjectName(QStringLiteral("ColorView"));
    setupView();
}

QWidget* ColorView::loadViewFromNib() {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("colorViewContent"));
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Horizontal, content);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kSpacing);
    stackView_->setAlignment(toolkit::StackView::Alignment::Center);
    int index = 0;
    for (const bindings::Rgb& color : swatchRowColors()) {
        auto* swatch = new ColorControl(color, stackView_);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(index++));
        stackView_->addArrangedSubview(swatch);
    }
    auto* fill = new QHBoxLayout(content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(stackView_);
    // The stretch takes the spare width, which keeps the row at its leading edge.
    fill->addStretch(1);
    return content;
}

void ColorView::setupView() {
    // Builds the content, and with it stackView_, which everything below uses.
    NibBacked<QWidget>::setupView();
    const std::vector<bindings::Rgb>& listed = swatchPreferedColors();
    std::size_t k = 0;
    for (QWidget* arranged : stackView_->arrangedSubviews()) {
        auto* swatch = qobject_cast<ColorControl*>(arranged);
        if (!swatch) continue;
        swatch->setDelegate(this);
        // Swatch 0 is the default, so swatch k takes entry k - 1. With three listed colours,
        // swatches 1 to 3 take them and the rest keep their built colours. Testing k >= 1 first
        // also keeps k - 1 from wrapping below zero.
        if (k >= 1 && listed.size() >= k) swatch->setColor(listed[k - 1]);
        ++k;
    }

    const QList<QWidget*> arranged = stackView_->arrangedSubviews();
    if (arranged.isEmpty()) return;
    // Done after the recolouring, since setColor would overwrite the default look's white
    // background.
    if (auto* first = qobject_cast<ColorControl*>(arranged.first())) first->setDefault(true);
    if (auto* last = qobject_cast<ColorControl*>(arranged.last())) {
        // Taken out of the arrangement first, so that the well gets the last place and loops over
        // the row no longer meet this swatch.
        stackView_->removeArrangedSubview(last);
        last->setDelegate(nullptr);
        last->deleteLater();
        // deleteLater acts only once control is back in the event loop; hidden, the swatch does
        // not show until then.
        last->hide();
        colorWell_ = new toolkit::ColorWell(stackView_);
        colorWell_->setObjectName(QStringLiteral("colorWell"));
        colorWell_->setTitle(toolkit::Texts::get(kColorPickerTitle));
        // The colour reported to the delegate has only red, green and blue, so an alpha picked
        // here would be lost.
        colorWell_->setSupportsAlpha(false);
        colorWell_->setAccessibleName(colorWell_->title());
        colorWell_->setToolTip(colorWell_->title());
        QPalette clear = colorWell_->palette();
        clear.setColor(QPalette::Button, Qt::transparent);
        colorWell_->setPalette(clear);
        stackView_->addArrangedSubview(colorWell_);
        // The signal's colour is ignored: colorWellChanged reads the selection from the well
        // itself.
        connect(colorWell_, &toolkit::ColorWell::colorSelected, this,
                [this](const toolkit::Color&) { colorWellChanged(colorWell_); });
    }
}

// The cast leaves out the colour well, so the result is the default swatch at index 0 followed by
// the coloured ones.
QList<ColorControl*> ColorView::swatches() const {
    QList<ColorControl*> found;
    for (QWidget* arranged : stackView_->arrangedSubviews())
        if (auto* swatch = qobject_cast<ColorControl*>(arranged)) found.append(swatch);
    return found;
}

void ColorView::refreshSwatches(std::optional<bindings::Rgb> color) {
    const std::vector<bindings::Rgb>& listed = swatchPreferedColors();
    const QList<ColorControl*> row = swatches();
    // Starts after the default swatch and stops at the shorter of row and list: with eight listed
    // colours, the five coloured swatches take the first five. Swatches past the list's end keep
    // their colour and selection.
    for (qsizetype k = 1; k < row.size() && static_cast<std::size_t>(k) <= listed.size(); ++k) {
        ColorControl* swatch = row[k];
        swatch->setColor(listed[static_cast<std::size_t>(k - 1)]);
        // Without a colour the selection is left as it is. The comparison is on the colour just
        // set, so two equal entries in the list would both be selected.
        if (color) swatch->setSelected(swatch->color() == *color);
    }
}

// The keeper's own state is not touched; a null keeper clears the whole row.
void ColorView::deselectSwatches(QWidget* keeper) {
    for (QWidget* arranged : stackView_->arrangedSubviews()) {
        if (arranged == keeper) continue;
        if (auto* swatch = qobject_cast<ColorControl*>(arranged))
            swatch->setSelected(false);
        else if (auto* well = qobject_cast<toolkit::ColorWell*>(arranged))
            well->clearSelection();
    }
}

void ColorView::colorControlTouched(ColorControl* swatch) {
    // The touched swatch has already selected itself, so only the others are cleared, and this
    // happens even without a delegate. The swatch must not be null.
    deselectSwatches(swatch);
    if (!delegate_) return;
    if (swatch->isDefault())
        delegate_->didSelectOverlayColor(std::nullopt);
    else
        delegate_->didSelectOverlayColor(swatch->color());
}

void ColorView::colorWellChanged(QObject* sender) {
    auto* well = qobject_cast<toolkit::ColorWell*>(sender);
    // A sender that is not a colour well clears nothing, and the delegate is then told of no
    // colour.
    if (well) deselectSwatches(well);
    if (!delegate_) return;
    std::optional<bindings::Rgb> chosen;
    // A well without a selection leaves the choice empty, which the delegate receives just as it
    // does from the default swatch.
    if (well && well->selectedColor()) {
        const toolkit::Color color = *well->selectedColor();
        if (color.space() == toolkit::Color::Space::SRGB) {
            // Already sRGB, so the components are used directly, without the rounding of a trip
            // through QColor.
            chosen = bindings::Rgb{static_cast<float>(color.red()), static_cast<float>(color.green()),
                                   static_cast<float>(color.blue())};
        } else {
            // In another colour space the raw components would mean a different colour, so they
            // are converted first.
            const QColor srgb = color.toQColor();
            chosen = bindings::Rgb{srgb.redF(), srgb.greenF(), srgb.blueF()};
        }
    }
    delegate_->didSelectOverlayColor(chosen);
}

QSize ColorView::sizeHint() const {
    return stackView_ ? stackView_->sizeHint() : NibBacked<QWidget>::sizeHint();
}

} // namespace editorpanels
