#include "GUI/Toolkit/ViewStyle.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QHash>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GUI/Toolkit/StyledView.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

constexpr const char* kShadowProperty = "_velmora_shadowView";

QPainterPath shapeOf(const QWidget* view, double cornerRadius) {
    if (const auto* styled = qobject_cast<const StyledView*>(view)) return styled->shapePath();
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), cornerRadius, cornerRadius);
    return path;
}

// Divides a sum of a window of channel values by the window's width, as a multiplication
// where that is exact: for every sum up to 255 × width while 255 × width² stays under 2³²
// (width < 4104); wider windows divide.
class WindowDivider {
public:
    explicit WindowDivider(int window)
        : window_(window),
          factor_(window < 4104 ? ((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(window) - 1) /
                                      static_cast<std::uint64_t>(window)
                                : 0) {}
    int operator()(int sum) const {
        return factor_ ? static_cast<int>((static_cast<std::uint64_t>(sum) * factor_) >> 32) : sum / window_;
    }

private:
    int window_;
    std::uint64_t factor_;
};

// One box pass along the rows of a premultiplied image, every channel: each pixel becomes
// the mean of the 2 × half + 1 pixels around it, those beyond the edge counting as
// transparent, so edges fade as they should.
void rowPass(QImage& image, int half) {
    const int width = image.width();
    const WindowDivider divide(2 * half + 1);
    std::vector<int> sums(static_cast<size_t>(width + 1) * 4);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int i = 0; i < width; ++i) {
            const QRgb p = row[i];
            const size_t s = static_cast<size_t>(i) * 4;
            sums[s + 4] = sums[s] + qAlpha(p);
            sums[s + 5] = sums[s + 1] + qRed(p);
            sums[s + 6] = sums[s + 2] + qGreen(p);
            sums[s + 7] = sums[s + 3] + qBlue(p);
        }
        for (int i = 0; i < width; ++i) {
            const size_t a = static_cast<size_t>(std::max(0, i - half)) * 4;
            const size_t b = static_cast<size_t>(std::min(width, i + half + 1)) * 4;
            row[i] = qRgba(divide(sums[b + 1] - sums[a + 1]), divide(sums[b + 2] - sums[a + 2]),
                           divide(sums[b + 3] - sums[a + 3]), divide(sums[b] - sums[a]));
        }
    }
}

// The same pass down the columns, walked row by row (a column walk misses the cache at
// every pixel): one running sum per column over the window of rows.
void columnPass(QImage& image, int half) {
    const int width = image.width();
    const int height = image.height();
    const WindowDivider divide(2 * half + 1);
    const size_t rowLength = static_cast<size_t>(width);
    // The last half + 1 rows as they were before the pass wrote over them (fewer slots
    // are ever taken when the image has fewer rows).
    std::vector<QRgb> kept(rowLength * static_cast<size_t>(std::min(half + 1, height)));
    std::vector<int> sums(rowLength * 4, 0);
    const auto add = [&sums, width](const QRgb* row, int sign) {
        int* s = sums.data();
        for (int x = 0; x < width; ++x, s += 4) {
            const QRgb p = row[x];
            s[0] += sign * qAlpha(p);
            s[1] += sign * qRed(p);
            s[2] += sign * qGreen(p);
            s[3] += sign * qBlue(p);
        }
    };
    for (int y = 0; y < std::min(half, height); ++y)
        add(reinterpret_cast<const QRgb*>(image.constScanLine(y)), 1);
    for (int y = 0; y < height; ++y) {
        if (y + half < height) add(reinterpret_cast<const QRgb*>(image.constScanLine(y + half)), 1);
        // Row y - half - 1 leaves the window; it was kept in the slot row y takes now.
        QRgb* slot = kept.data() + rowLength * static_cast<size_t>(y % (half + 1));
        if (y - half - 1 >= 0) add(slot, -1);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + width, slot);
        const int* s = sums.data();
        for (int x = 0; x < width; ++x, s += 4)
            row[x] = qRgba(divide(s[1]), divide(s[2]), divide(s[3]), divide(s[0]));
    }
}

// Paints the blurred shape of its target at the shadow's offset, from behind the target.
class ShadowView : public QWidget {
public:
    ShadowView(QWidget* target, const Shadow& shadow, double cornerRadius)
        : QWidget(target->parentWidget()), target_(target), shadow_(shadow), cornerRadius_(cornerRadius) {
        setObjectName(QStringLiteral("_velmora_shadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        target->installEventFilter(this);
        follow();
    }
    ~ShadowView() override {
        if (target_) target_->removeEventFilter(this);
    }

    void setShadow(const Shadow& shadow, double cornerRadius) {
        shadow_ = shadow;
        cornerRadius_ = cornerRadius;
        cache_ = QImage();
        follow();
        update();
    }

    const Shadow& shadow() const { return shadow_; }

    // Extent of the blur beyond the shape, in points.
    int margin() const { return static_cast<int>(std::ceil(shadow_.radius * 2)) + 1; }

    void follow() {
        if (!target_) return;
        if (parentWidget() != target_->parentWidget()) setParent(target_->parentWidget());
        if (!parentWidget()) {
            hide(); // never a window of its own; it comes back when the view has a parent
            return;
        }
        const int m = margin();
        const QPoint offset(static_cast<int>(std::lround(shadow_.offset.x())),
                            static_cast<int>(std::lround(shadow_.offset.y())));
        setGeometry(target_->geometry().adjusted(-m, -m, m, m).translated(offset));
        setVisible(!target_->isHidden());
        stackUnder(target_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != target_) return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        if (!target_) return;
        const double dpr = devicePixelRatioF();
        const QSize pixels(static_cast<int>(width() * dpr), static_cast<int>(height() * dpr));
        if (cache_.size() != pixels || cacheShape_ != target_->size() || cacheDpr_ != dpr) {
            cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            cache_.fill(Qt::transparent);
            {
                QPainter p(&cache_);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(dpr, dpr);
                p.translate(margin(), margin());
                QColor color = shadow_.color;
                color.setAlphaF(std::clamp(color.alphaF() * shadow_.opacity, 0.0, 1.0));
                p.fillPath(shapeOf(target_, cornerRadius_), color);
            }
            blurImage(cache_, shadow_.radius * dpr / 2.0);
            cacheShape_ = target_->size();
            cacheDpr_ = dpr;
        }
        QPainter painter(this);
        painter.drawImage(QRectF(rect()), cache_);
    }

private:
    QPointer<QWidget> target_;
    Shadow shadow_;
    double cornerRadius_;
    QImage cache_;
    QSize cacheShape_;
    double cacheDpr_ = 0;
};

// Alpha and scale about the centre in one effect, so a view never needs two.
class ViewEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    double alpha = 1.0;
    double scale = 1.0;

    QRectF boundingRectFor(const QRectF& rect) const override {
        if (scale <= 1.0) return rect;
        const QPointF centre = rect.center();
        return QRectF(centre.x() - rect.width() * scale / 2, centre.y() - rect.height() * scale / 2,
                      rect.width() * scale, rect.height() * scale);
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) return;
        const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
        painter->save();
        painter->setOpacity(painter->opacity() * alpha);
        painter->translate(bounds.center());
        painter->scale(scale, scale);
        painter->translate(-bounds.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }
};

bool refuse(const QWidget* view, const char* why) {
    static QHash<const void*, bool> reported;
    if (!reported.contains(view)) {
        reported.insert(view, true);
        VMR_LOG_WARNING("%s keeps its look: %s", view->metaObject()->className(), why);
    }
    return false;
}

// The view's effect when it is ours; null when it has none. `ok` is false when the view
// must not take one.
ViewEffect* effectFor(QWidget* view, bool create, bool* ok) {
    *ok = true;
    QGraphicsEffect* current = view->graphicsEffect();
    if (auto* ours = dynamic_cast<ViewEffect*>(current)) return ours;
    if (!create) return nullptr;
    if (current) {
        *ok = refuse(view, "it has another graphics effect");
        return nullptr;
    }
    if (holdsGlView(view)) {
        *ok = refuse(view, "it holds a GL view, which a graphics effect would stop from drawing");
        return nullptr;
    }
    auto* effect = new ViewEffect(view);
    view->setGraphicsEffect(effect);
    return effect;
}

bool applyEffect(QWidget* view, double alpha, double scale) {
    if (!view) return false;
    const bool plain = alpha >= 1.0 && scale == 1.0;
    bool ok = true;
    ViewEffect* effect = effectFor(view, !plain, &ok);
    if (!ok) return false;
    view->setAttribute(Qt::WA_TransparentForMouseEvents, alpha < 0.01);
    if (plain) {
        if (effect) view->setGraphicsEffect(nullptr);
        return true;
    }
    effect->alpha = std::clamp(alpha, 0.0, 1.0);
    effect->scale = scale;
    effect->update();
    return true;
}

// Renders `area` (in `node`'s coordinates) of `node` where `origin` (the position of
// `node`'s top-left corner in the picture) puts it. Qt places the top-left corner of the
// region at the offset it is given, so the offset is the region's corner in the picture.
void renderInto(QPainter& painter, QWidget* node, const QPoint& origin, const QRect& area,
                QWidget::RenderFlags flags) {
    const QRect clipped = area.intersected(node->rect());
    if (clipped.isEmpty()) return;
    node->render(&painter, origin + clipped.topLeft(), QRegion(clipped), flags);
}

} // namespace

void setShadow(QWidget* view, const Shadow& shadow, double cornerRadius) {
    if (!view) return;
    if (auto* existing = static_cast<ShadowView*>(shadowViewOf(view))) {
        existing->setShadow(shadow, cornerRadius);
        return;
    }
    auto* shadowView = new ShadowView(view, shadow, cornerRadius);
    view->setProperty(kShadowProperty, QVariant::fromValue<QObject*>(shadowView));
    QObject::connect(view, &QObject::destroyed, shadowView, &QObject::deleteLater);
}

void clearShadow(QWidget* view) {
    if (QWidget* shadow = shadowViewOf(view)) {
        view->setProperty(kShadowProperty, QVariant());
        delete shadow;
    }
}

std::optional<Shadow> shadowOf(const QWidget* view) {
    if (const auto* shadowView = static_cast<const ShadowView*>(shadowViewOf(view)))
        return shadowView->shadow();
    return std::nullopt;
}

QWidget* shadowViewOf(const QWidget* view) {
    if (!view) return nullptr;
    return qobject_cast<QWidget*>(view->property(kShadowProperty).value<QObject*>());
}

bool setAlpha(QWidget* view, double alpha) {
    return applyEffect(view, alpha, scaleOf(view));
}

double alphaOf(const QWidget* view) {
    const auto* effect = view ? dynamic_cast<const ViewEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->alpha : 1.0;
}

bool setScale(QWidget* view, double scale) {
    return applyEffect(view, alphaOf(view), scale);
}

double scaleOf(const QWidget* view) {
    const auto* effect = view ? dynamic_cast<const ViewEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->scale : 1.0;
}

bool holdsGlView(const QWidget* view) {
    if (!view) return false;
    return qobject_cast<const QOpenGLWidget*>(view) || view->findChild<QOpenGLWidget*>();
}

QImage snapshot(QWidget* view, double dpr) {
    if (!view) return {};
    if (dpr <= 0) dpr = view->devicePixelRatioF();
    QImage image(QSize(static_cast<int>(view->width() * dpr), static_cast<int>(view->height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage backdrop(QWidget* view, double dpr) {
    if (!view) return {};
    if (dpr <= 0) dpr = view->devicePixelRatioF();
    QImage image(QSize(static_cast<int>(view->width() * dpr), static_cast<int>(view->height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Painting order is parents before children, children in stacking order: what comes
    // before `view` in it lies behind `view`.
    QList<QWidget*> chain;
    for (QWidget* w = view; w; w = w->isWindow() ? nullptr : w->parentWidget()) chain.prepend(w);
    QWidget* top = chain.first();
    const QPoint viewInTop = view->mapTo(top, QPoint(0, 0));
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget* node = chain[i];
        QWidget* next = chain[i + 1];
        const QPoint nodeInTop = node == top ? QPoint(0, 0) : node->mapTo(top, QPoint(0, 0));
        const QRect area(viewInTop - nodeInTop, view->size());
        renderInto(painter, node, nodeInTop - viewInTop, area, QWidget::DrawWindowBackground);
        for (QObject* object : node->children()) {
            if (object == next) break;
            auto* sibling = qobject_cast<QWidget*>(object);
            if (!sibling || sibling->isWindow() || sibling->isHidden()) continue;
            renderInto(painter, sibling, nodeInTop + sibling->pos() - viewInTop,
                       area.translated(-sibling->pos()),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    return image;
}

void blurImage(QImage& image, double radius) {
    if (radius <= 0.5 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of width w approximate a Gaussian of sigma sqrt((w² - 1) / 4).
    const int half = std::max(1, static_cast<int>(std::lround(radius / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        rowPass(image, half);
        columnPass(image, half);
    }
}

} // namespace toolkit
