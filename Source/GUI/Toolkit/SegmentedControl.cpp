/*
 * Draws a row of equal segments and turns clicks and arrow keys into a selection. segmentRect()
 * and segmentAt() divide the width the same way, so what is painted and what is hit agree. Input
 * by the user ends in choose(), which alone emits selectionChanged(), while setSelectedIndex()
 * writes the same index silently. Changes to a segment's content also call updateGeometry(),
 * because sizeHint() is measured from the widest one.
 */
#include "GUI/Toolkit/SegmentedControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Symbols.h"

namespace toolkit {

namespace {

constexpr double kPictureMargin = 4;

// `picture` as a template: its shape in `color`, centred in `area` at its size in points,
// scaled down (never up) to fit inside the margins.
void drawPicture(QPainter& painter, const QImage& picture, const QRectF& area, const QColor& color) {
    // The conversion gives an image with an alpha channel to tint, and leaves the caller's picture
    // untouched.
    QImage tinted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // SourceIn keeps the picture's alpha and replaces its colour, so a half-transparent pixel
        // becomes the colour at half strength. The inner scope ends this painter before the image
        // is drawn.
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), color);
    }
    const QSizeF natural = picture.deviceIndependentSize();
    const QSizeF room(std::max(0.0, area.width() - 2 * kPictureMargin),
                      std::max(0.0, area.height() - 2 * kPictureMargin));
    // In a segment of 50 by 32 the room is 42 by 24: a picture of 40 by 20 keeps its size, while
    // one of 84 by 20 is scaled to 42 by 10.
    QSizeF shown = natural;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown.scale(room, Qt::KeepAspectRatio);
    const QRectF target(area.center() - QPointF(shown.width(), shown.height()) / 2, shown);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, tinted);
    painter.restore();
}

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), textColor_(NamedColors::named(NamedColors::kTextPrimary)),
      selectedTextColor_(NamedColors::named(NamedColors::kTextPrimary)),
      tint_(NamedColors::named(NamedColors::kBackgroundPrimary)),
      background_(NamedColors::named(NamedColors::kProgressTrack)) {
    setFont(Fonts::system(13, Fonts::Weight::Medium));
    // Tab gives the control the focus for the arrow keys; a click does not.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent) : SegmentedControl(parent) {
    for (const QString& title : titles) addSegment(title);
}

void SegmentedControl::addSegment(const QString& title) {
    segments_.append(Segment{title, {}});
    updateGeometry();
    update();
}

void SegmentedControl::addImageSegment(const QString& imageName) {
    segments_.append(Segment{{}, imageName});
    updateGeometry();
    update();
}

// Both indices are reset along with the list, since they would otherwise point at segments that
// are gone. No signal announces the lost selection.
void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    pressed_ = kNoSegment;
    updateGeometry();
    update();
}

QString SegmentedControl::titleAt(int index) const {
    return index >= 0 && index < count() ? segments_[index].title : QString();
}

QString SegmentedControl::imageAt(int index) const {
    return index >= 0 && index < count() ? segments_[index].image : QString();
}

void SegmentedControl::setSegmentPicture(int index, const QImage& picture) {
    if (index < 0 || index >= count()) return;
    segments_[index].picture = picture;
    updateGeometry();
    update();
}

QImage SegmentedControl::pictureAt(int index) const {
    return index >= 0 && index < count() ? segments_[index].picture : QImage();
}

void SegmentedControl::setSelectedIndex(int index) {
    selected_ = index >= 0 && index < count() ? index : kNoSegment;
    update();
}

void SegmentedControl::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void SegmentedControl::setSelectedTextColor(const QColor& color) {
    selectedTextColor_ = color;
    update();
}

void SegmentedControl::setSelectedTint(const QColor& color) {
    tint_ = color;
    update();
}

void SegmentedControl::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

// The width stays fractional, so the segments fill the control exactly: three in a width of 100
// take 33.33 each. The range check also keeps count() from being zero in the division.
QRectF SegmentedControl::segmentRect(int index) const {
    if (index < 0 || index >= count()) return {};
    const double w = double(width()) / count();
    return QRectF(index * w, 0, w, height());
}

// At x = 150 in a width of 300 with three segments, 150 * 3 / 300 = 1.5 gives index 1. The clamp
// holds positions that round onto the edge within the valid indices.
int SegmentedControl::segmentAt(QPointF at) const {
    if (count() == 0 || !rect().contains(at.toPoint())) return kNoSegment;
    return std::clamp(static_cast<int>(at.x() * count() / std::max(1, width())), 0, count() - 1);
}

QSize SegmentedControl::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Starting from the image size means that image segments need no measuring of their own.
    double widest = kImagePoints;
    for (const Segment& segment : segments_) {
        if (!segment.picture.isNull())
            widest = std::max(widest, segment.picture.deviceIndependentSize().width());
        else if (!segment.title.isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(segment.title));
    }
    // Each segment gets the widest content plus 24: three titles of at most 40 ask for 3 * 64 =
    // 192. An empty control is measured as if it had one segment, 18 + 24 = 42.
    const double segmentWidth = widest + 24;
    return QSize(static_cast<int>(std::ceil(segmentWidth * std::max(1, count()))), static_cast<int>(kHeight));
}

// Choosing the segment already selected does nothing, so listeners hear only of real changes.
void SegmentedControl::choose(int index) {
    if (index < 0 || index >= count() || index == selected_) return;
    selected_ = index;
    update();
    emit selectionChanged(index);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = segmentAt(event->position());
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const int released = segmentAt(event->position());
    // The press is copied and cleared before choose() runs listeners, so they never meet a stale
    // one. A release on another segment selects nothing; if both are kNoSegment, choose() rejects
    // the index.
    const int pressed = pressed_;
    pressed_ = kNoSegment;
    update();
    if (released == pressed) choose(released);
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    if (count() == 0) return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
        // With nothing selected, either arrow picks the first segment. At the ends the limit
        // yields the current index, which choose() ignores, so the selection does not wrap around.
        choose(selected_ == kNoSegment ? 0 : std::max(0, selected_ - 1));
        break;
    case Qt::Key_Right:
        choose(selected_ == kNoSegment ? 0 : std::min(count() - 1, selected_ + 1));
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(outline, background_);

    for (int i = 0; i < count(); ++i) {
        const QRectF area = segmentRect(i);
        const bool selected = i == selected_;
        if (selected) {
            QPainterPath fill;
            // The fill's corner is smaller by the inset, 8 - 2 = 6, which keeps its curve parallel
            // to the outline's.
            const double radius = kCornerRadius - kInset;
            fill.addRoundedRect(area.adjusted(kInset, kInset, -kInset, -kInset), radius, radius);
            painter.fillPath(fill, tint_);
        } else if (i > 0 && i - 1 != selected_) {
            // A hairline between two segments neither of which is selected.
            painter.fillRect(QRectF(area.left() - 0.5, area.top() + 8, 1, std::max(0.0, area.height() - 16)),
                             NamedColors::named(NamedColors::kSeparator));
        }
        QColor color = selected ? selectedTextColor_ : textColor_;
        // A held segment is dimmed to half its alpha until release; the selected one is not, as
        // pressing it changes nothing.
        if (i == pressed_ && !selected) color.setAlphaF(color.alphaF() * 0.5);
        const Segment& segment = segments_[i];
        // A picture wins over an image and an image over a title; sizeHint() tests the picture
        // first too.
        if (!segment.picture.isNull()) {
            drawPicture(painter, segment.picture, area, color);
            continue;
        }
        if (!segment.image.isEmpty()) {
            const QRectF image(area.center() - QPointF(kImagePoints, kImagePoints) / 2,
                               QSizeF(kImagePoints, kImagePoints));
            // A symbol takes precedence over a named image of the same name.
            if (Symbols::exists(segment.image))
                Symbols::draw(painter, segment.image, image, color);
            else
                Symbols::drawImage(painter, segment.image, image, color);
            continue;
        }
        painter.setPen(color);
        painter.setFont(font());
        // Leaves 4 points free on each side of the centred text: a segment 60 wide elides a title
        // longer than 52.
        const QString shown =
            QFontMetricsF(font()).elidedText(segment.title, Qt::ElideRight, area.width() - 8);
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

} // namespace toolkit
