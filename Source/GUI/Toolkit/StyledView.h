#pragma once
// A view that paints the looks the screens give their cards, panels and buttons: a
// background colour, rounded corners (each corner its own radius), a solid or dashed
// border, named gradient layers over the background, and a blur card (the picture behind
// it, blurred, under a tint). Around that, the looks of ViewStyle: a painted shadow,
// alpha and scale about the centre, a snapshot. What lies outside the rounded shape stays
// transparent, so the view behind shows in the corners.
//
// It lays its children out in layoutSubviews() (see Layout.h). The rounded clip is dear
// to rasterise, so a plain look (a colour, corners, a border) is drawn once per size and
// settings into a picture that every view looking the same blits. Owned by its parent;
// main thread.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/ViewStyle.h"

namespace toolkit {

struct Gradient {
    QList<QColor> colors;
    QList<double> locations;         // 0..1, one per colour; even spacing when empty
    QPointF start = QPointF(0, 0.5); // in units of the view's size
    QPointF end = QPointF(1, 0.5);
    QRectF frame;            // in the view's points; empty: the whole view
    double cornerRadius = 0; // of the layer's own frame, inside the view's shape
};

// A plain rectangle of one colour over the gradients (a border line, a divider).
struct Sublayer {
    QRectF frame;
    QColor color;
};

class StyledView : public QWidget, public Layoutable {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(double scale READ scale WRITE setScale)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };
    enum class BorderStyle { Solid, Dashed };

    explicit StyledView(QWidget* parent = nullptr);
    ~StyledView() override;

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);

    // Rounds the given corners (an OR of Corner) with `radius`; the others are square.
    void setCornerRadius(double radius, int corners = AllCorners);
    double cornerRadius(Corner corner) const;

    // A border along the inside of the shape; width 0 removes it. Dashes are `dash`
    // points long with gaps of the same length.
    void setBorder(const QColor& color, double width, BorderStyle style = BorderStyle::Solid,
                   double dash = 4);

    // Gradient layers, painted over the background from index 0 up. Inserting under a name
    // that exists replaces that layer in place.
    void insertGradient(const QString& name, const Gradient& gradient, int index = 0);
    void removeGradient(const QString& name);
    QStringList gradientNames() const;
    std::optional<Gradient> gradient(const QString& name) const;

    // Plain rectangles painted over the gradients, in the order added. Their frames stay
    // as given when the view changes size.
    void addSublayer(const Sublayer& sublayer);
    const std::vector<Sublayer>& sublayers() const { return sublayers_; }

    // A fixed mask: only what lies inside `path` (in the view's points) is painted or
    // takes clicks, children included. It does not follow later changes of size; an empty
    // path removes it.
    void setMaskPath(const QPainterPath& path);
    QPainterPath maskPath() const { return mask_; }

    // The blur card: what lies behind the view, blurred by `radius` points, under `tint`.
    // The picture is taken again after a move or resize, and by refreshBackdrop().
    void setBlurBackdrop(bool on, double radius = 12, const QColor& tint = QColor(255, 255, 255, 150));
    void refreshBackdrop();

    void setShadow(const Shadow& shadow) { toolkit::setShadow(this, shadow); }
    void clearShadow() { toolkit::clearShadow(this); }
    double alpha() const { return alphaOf(this); }
    void setAlpha(double alpha) { toolkit::setAlpha(this, alpha); }
    double scale() const { return scaleOf(this); }
    void setScale(double scale) { toolkit::setScale(this, scale); }
    QImage snapshot(double dpr = 0) { return toolkit::snapshot(this, dpr); }

    // The rounded shape in the view's coordinates.
    QPainterPath shapePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Layer {
        QString name;
        Gradient gradient;
    };

    void scheduleBackdrop();
    // The look on `painter` over the view's bounds: the backdrop, the background, the
    // gradients, the sublayers and the border, inside the shape.
    void drawLook(QPainter& painter) const;
    // The look of a view with only a colour, corners and a border, at `dpr`, from a cache
    // shared by all styled views.
    QImage plainLook(double dpr) const;

    QColor background_ = Qt::transparent;
    double radii_[4] = {0, 0, 0, 0}; // top-left, top-right, bottom-right, bottom-left
    QColor borderColor_;
    double borderWidth_ = 0;
    BorderStyle borderStyle_ = BorderStyle::Solid;
    double dash_ = 4;
    std::vector<Layer> layers_;
    std::vector<Sublayer> sublayers_;
    QPainterPath mask_;
    bool blur_ = false;
    double blurRadius_ = 12;
    QColor blurTint_;
    QImage backdrop_;
    bool backdropPosted_ = false;
    bool takingBackdrop_ = false;
};

} // namespace toolkit
