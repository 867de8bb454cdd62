/*
 * Paints a widget's look in layers: blurred backdrop, background colour, gradients, flat
 * sublayers, then the border, all clipped to a shape with rounded corners and an optional mask.
 * The setters store values and ask for a repaint; paintEvent() then either draws directly through
 * drawLook() or, for a look of colour, corners and border alone, takes a picture from a cache
 * shared by all instances. The backdrop is not taken while painting: changes of size, place or
 * visibility post one refresh to the event loop, which stores a small blurred picture for the next
 * paint.
 */
#include "GUI/Toolkit/StyledView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace toolkit {

namespace {

// The painter's scale from points to device pixels when it only scales by the same
// factor both ways and moves by whole pixels, where a picture drawn at that scale lands
// pixel for pixel; 0 otherwise (rotated, skewed, or between pixels).
double pixelScale(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22()) return 0;
    // A view at x = 7 under a scale of 1.5 lands at 10.5, between pixels, so the answer is 0 and
    // the cache is passed over.
    if (t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) return 0;
    return t.m11();
}

// Indexes into radii_, clockwise from the top left; the Corner values are flags and cannot serve
// as indexes.
enum { kTopLeft, kTopRight, kBottomRight, kBottomLeft };

// One row of points as a path, a point wider than the bounds on both sides so that its ends never
// cut the shape it is intersected with.
QPainterPath rowPath(const QRectF& bounds, int y) {
    QPainterPath row;
    row.addRect(QRectF(bounds.left() - 1, y, bounds.width() + 2, 1));
    return row;
}

} // namespace

StyledView::StyledView(QWidget* parent) : QWidget(parent) {}

StyledView::~StyledView() = default;

void StyledView::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

// Sets all four corners at once: those left out of `corners` become square, whatever they had
// before.
void StyledView::setCornerRadius(double radius, int corners) {
    radius = std::max(0.0, radius);
    radii_[kTopLeft] = corners & TopLeft ? radius : 0;
    radii_[kTopRight] = corners & TopRight ? radius : 0;
    radii_[kBottomRight] = corners & BottomRight ? radius : 0;
    radii_[kBottomLeft] = corners & BottomLeft ? radius : 0;
    update();
}

// Answers the radius as it was set, before shapePath() limits it to the view's size. A combination
// of corners gets 0.
double StyledView::cornerRadius(Corner corner) const {
    switch (corner) {
    case TopLeft:
        return radii_[kTopLeft];
    case TopRight:
        return radii_[kTopRight];
    case BottomRight:
        return radii_[kBottomRight];
    case BottomLeft:
        return radii_[kBottomLeft];
    default:
        return 0;
    }
}

void StyledView::setBorder(const QColor& color, double width, BorderStyle style, double dash) {
    borderColor_ = color;
    borderWidth_ = std::max(0.0, width);
    borderStyle_ = style;
    // The lower limit keeps the dash pattern in drawLook() above zero.
    dash_ = std::max(0.5, dash);
    update();
}

// Names stay unique: a known name gets its new gradient at its present place, and `index` counts
// only for a new one.
void StyledView::insertGradient(const QString& name, const Gradient& gradient, int index) {
    for (Layer& layer : layers_)
        if (layer.name == name) {
            layer.gradient = gradient;
            update();
            return;
        }
    // With two layers, an index of 9 becomes 2, the end of the list, and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(layers_.size()));
    layers_.insert(layers_.begin() + index, Layer{name, gradient});
    update();
}

void StyledView::removeGradient(const QString& name) {
    layers_.erase(
        std::remove_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.name == name; }),
        layers_.end());
    update();
}

QStringList StyledView::gradientNames() const {
    QStringList names;
    for (const Layer& layer : layers_) names.append(layer.name);
    return names;
}

std::optional<Gradient> StyledView::gradient(const QString& name) const {
    for (const Layer& layer : layers_)
        if (layer.name == name) return layer.gradient;
    return std::nullopt;
}

void StyledView::addSublayer(const Sublayer& sublayer) {
    sublayers_.push_back(sublayer);
    update();
}

// Keeps the mask in two forms: the exact path, which drawLook() clips this view's own painting to,
// and a region of whole points, which also bounds the children.
void StyledView::setMaskPath(const QPainterPath& path) {
    mask_ = path;
    if (path.isEmpty()) {
        clearMask();
    } else {
        // Row by row, every point the path touches: a widget mask is whole points, and
        // rounding outwards leaves the soft edges children paint of their own shape intact.
        QRegion region;
        const QRectF bounds = path.boundingRect();
        for (int y = static_cast<int>(std::floor(bounds.top())); y < std::ceil(bounds.bottom()); ++y) {
            // The bounding box spans the whole row, so a gap between two parts of the path in one
            // row stays inside the region.
            const QRectF row = path.intersected(rowPath(bounds, y)).boundingRect();
            if (row.isEmpty()) continue;
            // A row from 1.4 to 5.2 starts at 1 and is 6 - 1 = 5 points wide.
            const int left = static_cast<int>(std::floor(row.left()));
            region += QRect(left, y, static_cast<int>(std::ceil(row.right())) - left, 1);
        }
        setMask(region);
    }
    update();
}

void StyledView::setBlurBackdrop(bool on, double radius, const QColor& tint) {
    blur_ = on;
    blurRadius_ = radius;
    blurTint_ = tint;
    // The old picture goes at once; until the posted refresh brings a new one, the view paints as
    // if it had no blur.
    backdrop_ = QImage();
    if (on) scheduleBackdrop();
    update();
}

void StyledView::refreshBackdrop() {
    if (!blur_ || takingBackdrop_) return;
    // While this is set paintEvent() draws nothing, so the view stays out of the picture if taking
    // it repaints the view; it also stops a nested refresh.
    takingBackdrop_ = true;
    const double dpr = devicePixelRatioF();
    QImage picture = backdrop(this, dpr);
    // Blurred at a quarter of the size: cheaper, and softer for the same radius.
    const QSize small = (picture.size() / 4).expandedTo(QSize(1, 1));
    picture = picture.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The radius shrinks with the picture: 20 points at a ratio of 2 are 40 device pixels, and 10
    // in the quarter-size picture.
    blurImage(picture, blurRadius_ * dpr / 4.0);
    backdrop_ = picture;
    takingBackdrop_ = false;
    update();
}

// Gathers requests: a resize and a move before the event loop runs again lead to one refresh.
void StyledView::scheduleBackdrop() {
    if (!blur_ || backdropPosted_) return;
    backdropPosted_ = true;
    QPointer<StyledView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) return;
            // Cleared before the refresh, so that a request made during it posts another.
            self->backdropPosted_ = false;
            self->refreshBackdrop();
        },
        Qt::QueuedConnection);
}

// Builds the outline clockwise from the end of the top left curve. Each corner is a quarter of a
// circle, or a plain angle where its radius is 0.
QPainterPath StyledView::shapePath() const {
    const QRectF r(QPointF(0, 0), QSizeF(size()));
    // Half the shorter side, so that two neighbouring curves never overlap: a view of 100 by 40
    // turns a radius of 30 into 20.
    const double limit = std::min(r.width(), r.height()) / 2;
    const double tl = std::min(radii_[kTopLeft], limit);
    const double tr = std::min(radii_[kTopRight], limit);
    const double br = std::min(radii_[kBottomRight], limit);
    const double bl = std::min(radii_[kBottomLeft], limit);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts angles anticlockwise from three o'clock, so 90 with a sweep of -90 runs from the
    // top of the circle to its right side.
    if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void StyledView::paintEvent(QPaintEvent*) {
    if (takingBackdrop_) return;
    const bool backdrop = blur_ && !backdrop_.isNull();
    const bool bordered = borderWidth_ > 0 && borderColor_.alpha() > 0;
    // Nothing to paint: the dear clip is not even set (the cells' own frames, most panels).
    if (!backdrop && background_.alpha() == 0 && layers_.empty() && sublayers_.empty() && !bordered) return;
    QPainter painter(this);
    const double scale = pixelScale(painter);
    // The cache's key knows nothing of backdrops, layers, sublayers or masks, so a view with one
    // of these must be drawn directly. Any new part of the look belongs either in this condition
    // or in the key.
    if (scale > 0 && !backdrop && layers_.empty() && sublayers_.empty() && mask_.isEmpty()) {
        // A plain look (a colour, corners, a border): drawn once per size and settings and
        // shared by every view that looks the same, the cells of a grid first of all.
        painter.drawImage(QPointF(0, 0), plainLook(scale));
        return;
    }
    drawLook(painter);
}

// Expects the plain case that paintEvent() checks for; it finds the picture by key or draws it
// once with drawLook().
QImage StyledView::plainLook(double dpr) const {
    struct Key {
        QSize pixels;
        double dpr;
        double radii[4];
        QRgb background;
        QRgb border;
        double borderWidth;
        int style;
        double dash;
        bool operator<(const Key& other) const {
            const auto tie = [](const Key& k) {
                return std::make_tuple(k.pixels.width(), k.pixels.height(), k.dpr, k.radii[0], k.radii[1],
                                       k.radii[2], k.radii[3], k.background, k.border, k.borderWidth, k.style,
                                       k.dash);
            };
            return tie(*this) < tie(other);
        }
    };
    // A handful of looks serve a whole screen; past the limit the cache starts again.
    constexpr size_t kLimit = 64;
    static std::map<Key, QImage> looks;
    // Rounded up so that a partly covered last pixel is kept: 101 points at 1.25 are 126.25, so
    // 127 pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * dpr)),
                       static_cast<int>(std::ceil(height() * dpr)));
    const bool bordered = borderWidth_ > 0 && borderColor_.alpha() > 0;
    // An invisible border counts as zeros, so views that differ only in its unseen settings share
    // one picture.
    const Key key{pixels,
                  dpr,
                  {radii_[0], radii_[1], radii_[2], radii_[3]},
                  background_.rgba(),
                  bordered ? borderColor_.rgba() : 0u,
                  bordered ? borderWidth_ : 0.0,
                  bordered ? static_cast<int>(borderStyle_) : 0,
                  bordered ? dash_ : 0.0};
    auto found = looks.find(key);
    if (found != looks.end()) return found->second;
    if (looks.size() >= kLimit) looks.clear();
    // At least one pixel, since a painter cannot open on an empty image.
    QImage look(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    look.setDevicePixelRatio(dpr);
    look.fill(Qt::transparent);
    {
        // The scope ends the painter before the picture is copied into the cache.
        QPainter painter(&look);
        drawLook(painter);
    }
    looks.emplace(key, look);
    return look;
}

void StyledView::drawLook(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = shapePath();
    painter.setClipPath(mask_.isEmpty() ? shape : shape.intersected(mask_));
    if (blur_ && !backdrop_.isNull()) {
        painter.drawImage(QRectF(rect()), backdrop_);
        painter.fillRect(rect(), blurTint_);
    }
    if (background_.alpha() > 0) painter.fillRect(rect(), background_);
    // Drawn in list order, so a later gradient lies over an earlier one.
    for (const Layer& layer : layers_) {
        const Gradient& g = layer.gradient;
        if (g.colors.isEmpty()) continue;
        const QRectF frame = g.frame.isEmpty() ? QRectF(rect()) : g.frame;
        // Start and end are fractions of the frame: in a frame 200 wide at x = 10, a start of 0.5
        // lies at x = 110.
        QLinearGradient linear(
            frame.topLeft() + QPointF(g.start.x() * frame.width(), g.start.y() * frame.height()),
            frame.topLeft() + QPointF(g.end.x() * frame.width(), g.end.y() * frame.height()));
        for (qsizetype i = 0; i < g.colors.size(); ++i) {
            // Colours without a location are spread evenly by their index: three colours and no
            // locations give 0, 0.5 and 1.
            const double at = i < g.locations.size()
                                  ? g.locations[i]
                                  : (g.colors.size() == 1 ? 0.0 : double(i) / double(g.colors.size() - 1));
            linear.setColorAt(std::clamp(at, 0.0, 1.0), g.colors[i]);
        }
        if (g.cornerRadius > 0) {
            QPainterPath rounded;
            rounded.addRoundedRect(frame, g.cornerRadius, g.cornerRadius);
            painter.fillPath(rounded, linear);
        } else {
            painter.fillRect(frame, linear);
        }
    }
    for (const Sublayer& sublayer : sublayers_) painter.fillRect(sublayer.frame, sublayer.color);
    if (borderWidth_ > 0 && borderColor_.alpha() > 0) {
        // Drawn inside the shape: the clip keeps the outer half, so the pen is twice as wide.
        QPen pen(borderColor_, borderWidth_ * 2);
        if (borderStyle_ == BorderStyle::Dashed) {
            // Qt measures dashes in pen widths: a border of 1 has a pen of 2, so a dash of 4
            // points becomes 2.
            pen.setDashPattern({dash_ / (borderWidth_ * 2), dash_ / (borderWidth_ * 2)});
            // Other caps would lengthen each dash into the gaps.
            pen.setCapStyle(Qt::FlatCap);
        }
        painter.strokePath(shape, pen);
    }
}

void StyledView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    runLayout(this);
    scheduleBackdrop();
}

void StyledView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Another place has other things behind it, even at the same size.
    scheduleBackdrop();
}

void StyledView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleBackdrop();
}

} // namespace toolkit
