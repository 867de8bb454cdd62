#pragma once
// The shared styling operations the screens apply to Toolkit views, bars and controls, so
// that every screen gives its shadows, corners, gradients, blur, bars, search bars, text
// fields, buttons, labels and table cells the same look. Each takes the widget first and
// changes only it (and, where said, what every later search bar starts with); none keeps
// state of its own. Sizes are taken from the widget at the moment of the call: callers
// call them after layout, or again after a change of size. Main thread.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/StyledView.h"

class QWidget;

namespace toolkit {
class AttributedLabel;
class NavigationBar;
class SearchBar;
class SegmentedControl;
class TableViewCell;
class TextField;
} // namespace toolkit

namespace shell {

// The shadow of buttons, bars, banners and pop-ups.
struct StandardShadow {
    static constexpr QPointF kOffset{0, 1};
    static constexpr double kOpacity = 0.7;
    static constexpr double kRadius = 3;
};

// --- Views

void addShadow(QWidget& view, const QColor& color, QPointF offset, double opacity, double radius);
// addShadow with black and the standard offset, opacity and radius.
void addStandardShadow(QWidget& view);

// Rounds `corners` (an OR of StyledView::Corner) of the view's current bounds with
// `radius` through a fixed mask; the mask keeps that size when the view later changes.
void roundCorners(toolkit::StyledView& view, int corners, double radius);

inline const QString kGradientLayerName = QStringLiteral("gradient");
// A layer kGradientLayerName at the bottom, framed to the current bounds with the view's
// top-left corner radius, from `from` at (0, 0.2) to `to` at (1, 0.5).
void addGradientLayer(toolkit::StyledView& view, const QColor& from, const QColor& to);
// Inserts `layer` (framed by the caller) under `name` at the bottom: a horizontal run
// (0, 0.5) → (1, 0.5), else a diagonal (0, 0) → (1, 1), with `cornerRadius`; the view
// gets a soft black shadow and its mask is removed, so the shadow shows.
void insertGradientLayer(toolkit::StyledView& view, const QString& name, toolkit::Gradient layer,
                         const QColor& start, const QColor& end, bool horizontal, double cornerRadius);

// Press feedback: a uniform scale about the centre, and back.
void setScale(QWidget& view, double factor);
void resetTransform(QWidget& view);

// A line of `width` points along the right edge, from the view's size now.
void addRightBorder(toolkit::StyledView& view, const QColor& color, double width);

enum class BlurStyle { ExtraLight, Light, Dark };
inline const QString kBlurCardName = QStringLiteral("blurEffect");
inline const QString kVibrancyName = QStringLiteral("vibrancy");
// A blur card under everything else in the view, kept the view's size, with a
// vibrancy view inside it (kept the card's size) for content drawn over the blur.
// Returns the card.
toolkit::StyledView* addBlurEffect(toolkit::StyledView& view, BlurStyle style);

// The colour the view's symbols and template images take; `recursive` reaches every view
// below it as well.
void setTintColor(QWidget& view, const QColor& color, bool recursive);
QColor tintColor(const QWidget& view);

// Every view at or below `views`, depth first: each view is followed at once by its own
// descendants, in child order.
QList<QWidget*> descendants(const QList<QWidget*>& views);

// --- Navigation bars

// A gradient background from the left, slightly rising, with white titles.
void applyGradientBackground(toolkit::NavigationBar& bar, const QColor& from, const QColor& to);
// The large title's indent; writing it drops every other large-title attribute.
double largeTitleOffset(const toolkit::NavigationBar& bar);
void setLargeTitleOffset(toolkit::NavigationBar& bar, double offset);

// --- Segmented controls

void applyColors(toolkit::SegmentedControl& control, const QColor& selectedTextColor,
                 const QColor& selectedTintColor);

// --- Search bars

// The bar's placeholder and radius; the cancel colour becomes that of this bar and of
// every bar made afterwards.
void configure(toolkit::SearchBar& bar, const QString& placeholder, const QColor& cancelButtonColor,
               double cornerRadius);
void applyFieldColors(toolkit::SearchBar& bar, const QColor& background, const QColor& text,
                      const QColor& placeholder);
void applyBlackClearButton(toolkit::SearchBar& bar);

// --- Text fields

// Borderless and white, with a hard one-point line of `color` under it.
void applyBottomShadow(toolkit::TextField& field, const QColor& color);
// applyBottomShadow with `shadowColor`, then the placeholder of `placeholderKey` (the key
// itself when the table has no text) and the field's background.
void applyStyle(toolkit::TextField& field, const QString& placeholderKey, const QColor& placeholderColor,
                const QColor& backgroundColor, const QColor& shadowColor);

// --- Buttons

// A white spinner in the middle in place of the title, while the caller waits; the
// caller stops it.
void showActivityIndicator(toolkit::Button& button);
// The image of `state` over a background of `backgroundColor` for the same state.
void setImage(toolkit::Button& button, const QString& image, const QColor& backgroundColor,
              toolkit::Button::State state);
// The size of the image shown, (0, 0) without one; writing draws the image at that size
// and does nothing without an image.
QSizeF sizeImage(const toolkit::Button& button);
void setSizeImage(toolkit::Button& button, const QSizeF& size);

// --- Labels

void sizeToFitHeight(toolkit::AttributedLabel& label);
// Every literal occurrence of `token` in `text` shows the image `imageName`.
void setText(toolkit::AttributedLabel& label, const QString& text, const QString& token,
             const QString& imageName);

// --- Table cells

// The disclosure chevron's colour; a cell without one is left as it is.
void setDisclosureIndicatorColor(toolkit::TableViewCell& cell, const QColor& color);

} // namespace shell
