/*
 * Turns each styling request into setter calls on the widget it is given, choosing by qobject_cast
 * where widget kinds differ. All shadows here go through addShadow(), which picks between a
 * StyledView's own shadow and the toolkit's free function. Tints go out through setOneTint() and
 * come back through tintColor(), and the two must keep testing the same widget kinds. Masks,
 * gradients and borders are computed from the view's size at the call and do not follow a later
 * resize. Some calls undo part of an earlier one, so their order matters for masks, large titles
 * and field backgrounds.
 */
#include "GUI/AppShell/ViewExtensions.h"

#include <QPainterPath>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace shell {

namespace {

// Where a view without a tint of its own keeps the colour, so that it can be read back.
constexpr const char* kTintProperty = "tintColor";

// The tint of a blur card of each style, over the blurred picture behind it.
QColor blurTint(BlurStyle style) {
    // Alpha runs to 255 and sets how much of the blurred picture is covered: 200 hides about 78 %
    // of it, 150 about 59 %.
    switch (style) {
    case BlurStyle::ExtraLight:
        return QColor(255, 255, 255, 200);
    case BlurStyle::Light:
        return QColor(255, 255, 255, 150);
    case BlurStyle::Dark:
        return QColor(30, 30, 30, 150);
    }
    // Reached only by a value that is none of the enumerators; it gets the colour of Light.
    return QColor(255, 255, 255, 150);
}

// The property is written on every view, buttons and bars included, but tintColor() reads it only
// for the other kinds.
void setOneTint(QWidget& view, const QColor& color) {
    view.setProperty(kTintProperty, color);
    if (auto* button = qobject_cast<toolkit::Button*>(&view))
        button->setTint(color);
    else if (auto* bar = qobject_cast<toolkit::NavigationBar*>(&view))
        bar->setTintColor(color);
}

// Appends a view before its children, which gives the depth-first order. children() also lists
// layouts and other plain objects; the cast skips them.
void collect(QWidget* view, QList<QWidget*>& into) {
    into.append(view);
    for (QObject* child : view->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) collect(widget, into);
}

// Sets both roles because text entry widgets paint their inside with Base, while auto-fill uses
// Window. Starting from the field's own palette keeps its other colours.
void fillBackground(toolkit::TextField& field, const QColor& color) {
    QPalette p = field.palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    field.setPalette(p);
    field.setAutoFillBackground(true);
}

} // namespace

void addShadow(QWidget& view, const QColor& color, QPointF offset, double opacity, double radius) {
    toolkit::Shadow shadow;
    shadow.color = color;
    shadow.offset = offset;
    shadow.opacity = opacity;
    shadow.radius = radius;
    if (auto* styled = qobject_cast<toolkit::StyledView*>(&view))
        styled->setShadow(shadow);
    else
        toolkit::setShadow(&view, shadow);
}

void addStandardShadow(QWidget& view) {
    addShadow(view, Qt::black, StandardShadow::kOffset, StandardShadow::kOpacity, StandardShadow::kRadius);
}

void roundCorners(toolkit::StyledView& view, int corners, double radius) {
    // The view's own shape does the rounding; a scratch view of the same size gives the path.
    toolkit::StyledView shape;
    shape.resize(view.size());
    shape.setCornerRadius(radius, corners);
    // Only the mask is set; the view's own corner radius is not, so addGradientLayer(), which
    // reads cornerRadius(), does not pick up this rounding.
    view.setMaskPath(shape.shapePath());
}

void addGradientLayer(toolkit::StyledView& view, const QColor& from, const QColor& to) {
    toolkit::Gradient layer;
    layer.colors = {from, to};
    layer.locations = {0, 1};
    // Start and end are fractions of the frame: on a 200 by 100 view the run goes from (0, 20) to
    // (200, 50).
    layer.start = QPointF(0, 0.2);
    layer.end = QPointF(1, 0.5);
    layer.frame = QRectF(QPointF(0, 0), QSizeF(view.size()));
    layer.cornerRadius = view.cornerRadius(toolkit::StyledView::TopLeft);
    view.insertGradient(kGradientLayerName, layer, 0);
}

// `layer` is a copy, so the caller's gradient stays unchanged. Its start, end, locations, colours
// and corner radius are overwritten here; the frame is used as passed.
void insertGradientLayer(toolkit::StyledView& view, const QString& name, toolkit::Gradient layer,
                         const QColor& start, const QColor& end, bool horizontal, double cornerRadius) {
    layer.start = horizontal ? QPointF(0, 0.5) : QPointF(0, 0);
    layer.end = horizontal ? QPointF(1, 0.5) : QPointF(1, 1);
    layer.locations = {0, 1};
    layer.colors = {start, end};
    layer.cornerRadius = cornerRadius;
    addShadow(view, Qt::black, QPointF(0, 2), 0.3, 3);
    // An empty path means no mask. This also discards a mask set earlier by roundCorners(), so
    // that call has to come after this one if both are wanted.
    view.setMaskPath(QPainterPath());
    view.insertGradient(name, layer, 0);
}

void setScale(QWidget& view, double factor) {
    toolkit::setScale(&view, factor);
}

void resetTransform(QWidget& view) {
    toolkit::setScale(&view, 1);
}

void addRightBorder(toolkit::StyledView& view, const QColor& color, double width) {
    // `width` is the line's thickness and view.width() the view's: a 320-wide view with a
    // thickness of 1 gets a strip starting at x = 319.
    view.addSublayer({QRectF(view.width() - width, 0, width, view.height()), color});
}

// Every call adds another card, so code that can run twice looks for kBlurCardName first. The view
// owns the card and the card owns the vibrancy view.
toolkit::StyledView* addBlurEffect(toolkit::StyledView& view, BlurStyle style) {
    auto* card = new toolkit::StyledView(&view);
    card->setObjectName(kBlurCardName);
    card->setBlurBackdrop(true, 12, blurTint(style));
    card->lower();
    toolkit::pinEdges(card, &view);
    auto* vibrancy = new toolkit::StyledView(card);
    vibrancy->setObjectName(kVibrancyName);
    toolkit::pinEdges(vibrancy, card);
    // Qt keeps a child hidden when it is created under a parent already on screen, hence the
    // explicit show() calls.
    card->show();
    vibrancy->show();
    return card;
}

void setTintColor(QWidget& view, const QColor& color, bool recursive) {
    if (!recursive) {
        setOneTint(view, color);
        return;
    }
    // descendants() lists the view itself first, so it needs no call of its own.
    for (QWidget* each : descendants({&view})) setOneTint(*each, color);
}

// Buttons and bars answer with their own current tint. Any other view that was never tinted gives
// an invalid QColor.
QColor tintColor(const QWidget& view) {
    if (const auto* button = qobject_cast<const toolkit::Button*>(&view)) return button->tint();
    if (const auto* bar = qobject_cast<const toolkit::NavigationBar*>(&view)) return bar->tintColor();
    return view.property(kTintProperty).value<QColor>();
}

// Null entries are skipped. Duplicates are not removed: a view passed together with its ancestor
// appears twice.
QList<QWidget*> descendants(const QList<QWidget*>& views) {
    QList<QWidget*> all;
    for (QWidget* view : views)
        if (view) collect(view, all);
    return all;
}

void applyGradientBackground(toolkit::NavigationBar& bar, const QColor& from, const QColor& to) {
    bar.setGradient(from, to);
    bar.setTitleColor(Qt::white);
    // Reads the attributes, changes the colour and writes them back, so an indent set before
    // survives.
    toolkit::NavigationBar::LargeTitleAttributes large = bar.largeTitleAttributes();
    large.color = QColor(Qt::white);
    bar.setLargeTitleAttributes(large);
}

double largeTitleOffset(const toolkit::NavigationBar& bar) {
    return bar.largeTitleAttributes().firstLineIndent.value_or(0);
}

void setLargeTitleOffset(toolkit::NavigationBar& bar, double offset) {
    // Starts from blank attributes, so the white set by applyGradientBackground() is lost if this
    // runs after it; set the offset first.
    toolkit::NavigationBar::LargeTitleAttributes only;
    only.firstLineIndent = offset;
    bar.setLargeTitleAttributes(only);
}

void applyColors(toolkit::SegmentedControl& control, const QColor& selectedTextColor,
                 const QColor& selectedTintColor) {
    control.setSelectedTextColor(selectedTextColor);
    control.setSelectedTint(selectedTintColor);
    // The text colour serves as the control's background too, so the selected text matches the
    // area around its tinted segment.
    control.setBackgroundColor(selectedTextColor);
}

void configure(toolkit::SearchBar& bar, const QString& placeholder, const QColor& cancelButtonColor,
               double cornerRadius) {
    bar.setPlaceholder(placeholder);
    bar.setCornerRadius(cornerRadius);
    // The default stays in force until the next configure() call replaces it. This bar already
    // exists, so it is given the colour separately.
    toolkit::SearchBar::setDefaultCancelButtonColor(cancelButtonColor);
    bar.setCancelButtonColor(cancelButtonColor);
}

void applyFieldColors(toolkit::SearchBar& bar, const QColor& background, const QColor& text,
                      const QColor& placeholder) {
    if (!bar.field()) return;
    bar.setFieldColors(background, text, placeholder);
}

void applyBlackClearButton(toolkit::SearchBar& bar) {
    if (!bar.field() || !bar.clearAction()) return;
    bar.setClearButtonColor(Qt::black);
}

void applyBottomShadow(toolkit::TextField& field, const QColor& color) {
    field.setFrame(false);
    fillBackground(field, Qt::white);
    // With radius 0 the shadow has no blur, so the offset of 1 shows as a sharp line.
    addShadow(field, color, QPointF(0, 1), 1.0, 0);
}

void applyStyle(toolkit::TextField& field, const QString& placeholderKey, const QColor& placeholderColor,
                const QColor& backgroundColor, const QColor& shadowColor) {
    // Must come before the fillBackground() below: it paints the field white, which would
    // otherwise replace backgroundColor.
    applyBottomShadow(field, shadowColor);
    field.setPlaceholder(placeholderKey.isEmpty() ? QString() : toolkit::Texts::get(placeholderKey),
                         placeholderColor);
    fillBackground(field, backgroundColor);
}

void showActivityIndicator(toolkit::Button& button) {
    // The old title is not kept anywhere here, so the caller has to set it again after stopping
    // the spinner.
    button.setTitle(QString(), toolkit::Button::State::Normal);
    button.setShowsActivity(true);
    if (toolkit::ActivityIndicator* spinner = button.activityIndicator()) spinner->setColor(Qt::white);
}

void setImage(toolkit::Button& button, const QString& image, const QColor& backgroundColor,
              toolkit::Button::State state) {
    button.setImage(image, state);
    button.setBackgroundColor(backgroundColor, state);
}

QSizeF sizeImage(const toolkit::Button& button) {
    const QSizeF shown = button.shownImageSize();
    // Without an image the size may be Qt's invalid (-1, -1), which callers would otherwise have
    // to handle in their arithmetic.
    return shown.isValid() ? shown : QSizeF(0, 0);
}

void setSizeImage(toolkit::Button& button, const QSizeF& size) {
    if (button.shownImageSize().isEmpty()) return;
    button.setImageSize(size);
}

void sizeToFitHeight(toolkit::AttributedLabel& label) {
    label.sizeToFitHeight();
}

void setText(toolkit::AttributedLabel& label, const QString& text, const QString& token,
             const QString& imageName) {
    label.setText(text, token, imageName);
}

void setDisclosureIndicatorColor(toolkit::TableViewCell& cell, const QColor& color) {
    if (cell.accessory() != toolkit::TableViewCell::Accessory::DisclosureIndicator) return;
    cell.setAccessoryTint(color);
}

} // namespace shell
