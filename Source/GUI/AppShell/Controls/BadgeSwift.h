#pragma once
// A label that draws its text inside a filled badge: a circle for a single character, a
// capsule for a longer text (never narrower than tall), optionally outlined. Layouts set
// its nine properties by name (they are Qt properties under these names):
//
//   badgeColor          fill, red                         repaints
//   borderWidth         outline width in points, 0        size changes
//   borderColor         outline colour, white             size changes (shows at the next paint)
//   insets              text's distance (h, v), (5, 2)    size changes
//   shadowOpacityBadge  0.5  ┐
//   shadowRadiusBadge   0.5  │ written to the badge's shadow when assigned; until one is,
//   shadowColorBadge    black│ the badge has no shadow, and the first assignment starts from
//   shadowOffsetBadge   (0,0)┘ the plain shadow's values (black, (0, -3), radius 3, opacity 0)
//   cornerRadius        -1: half the height; 0 or more: that radius
//
// The shadow is painted from the parent, so it spreads beyond the badge. Owned by its
// parent; main thread.

#include <QColor>
#include <QLabel>
#include <QSizeF>
#include <optional>

#include "GUI/Toolkit/ViewStyle.h"

namespace shell {

class BadgeSwift : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor badgeColor READ badgeColor WRITE setBadgeColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QSizeF insets READ insets WRITE setInsets)
    Q_PROPERTY(double shadowOpacityBadge READ shadowOpacityBadge WRITE setShadowOpacityBadge)
    Q_PROPERTY(double shadowRadiusBadge READ shadowRadiusBadge WRITE setShadowRadiusBadge)
    Q_PROPERTY(QColor shadowColorBadge READ shadowColorBadge WRITE setShadowColorBadge)
    Q_PROPERTY(QSizeF shadowOffsetBadge READ shadowOffsetBadge WRITE setShadowOffsetBadge)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    // The label's font when none is set: the system font of 17.
    static constexpr double kFontSize = 17;
    // The shadow a badge starts from when one of its shadow properties is first assigned.
    static toolkit::Shadow plainShadow();

    explicit BadgeSwift(QWidget* parent = nullptr);
    explicit BadgeSwift(const QString& text, QWidget* parent = nullptr);

    QColor badgeColor() const { return badgeColor_; }
    void setBadgeColor(const QColor& color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    QSizeF insets() const { return insets_; }
    void setInsets(const QSizeF& insets);
    double shadowOpacityBadge() const { return shadowOpacityBadge_; }
    void setShadowOpacityBadge(double opacity);
    double shadowRadiusBadge() const { return shadowRadiusBadge_; }
    void setShadowRadiusBadge(double radius);
    QColor shadowColorBadge() const { return shadowColorBadge_; }
    void setShadowColorBadge(const QColor& color);
    QSizeF shadowOffsetBadge() const { return shadowOffsetBadge_; }
    void setShadowOffsetBadge(const QSizeF& offset);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    // The insets with the outline added on every side.
    QSizeF insetsWithBorder() const;
    // The text's own rectangle in `bounds` (at its top-left) grown by the insets, widened
    // where needed so that it is never narrower than tall.
    QRectF textRect(const QRectF& bounds) const;
    // The radius the badge is drawn with at `height`.
    double effectiveRadius(double height) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setup();
    // The shadow as the badge has it now, after one of its properties changed.
    toolkit::Shadow& shadow();
    void applyShadow();

    QColor badgeColor_;
    double borderWidth_ = 0;
    QColor borderColor_ = Qt::white;
    QSizeF insets_{5, 2};
    double shadowOpacityBadge_ = 0.5;
    double shadowRadiusBadge_ = 0.5;
    QColor shadowColorBadge_ = Qt::black;
    QSizeF shadowOffsetBadge_{0, 0};
    double cornerRadius_ = -1;
    // None until a shadow property is assigned.
    std::optional<toolkit::Shadow> shadow_;
};

} // namespace shell
