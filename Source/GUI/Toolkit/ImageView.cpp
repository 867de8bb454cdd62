/*
 * Shows a still image, or plays a list of frames against the scheduler's clock. startAnimating()
 * notes the start time and sets a repeating timer, plus an end timer when the runs are limited;
 * tick() works out the frame from the time passed, and painting asks displayedImage() what to
 * draw. A non-zero timer_ is what marks the view as playing.
 */
#include "GUI/Toolkit/ImageView.h"

#include <QPainter>
#include <chrono>

#include "GUI/Toolkit/Scheduler.h"

namespace toolkit {

namespace {

constexpr double kDefaultFrameSeconds = 1.0 / 30.0;

// The image's size in points (its pixels over its ratio).
QSizeF pointSize(const QImage& image) {
    // A ratio that is not positive would make the size infinite or negative, so it counts as 1.
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return QSizeF(image.width() / ratio, image.height() / ratio);
}

// For content of 40 × 20 in a 100 × 100 view, AspectFit gives 100 × 50 at y = 25, and AspectFill
// gives 200 × 100 at x = -50, whose overhang the clip in paintEvent() cuts off.
QRectF placed(const QSizeF& content, const QRectF& bounds, ImageView::ContentMode mode) {
    if (mode == ImageView::ContentMode::ScaleToFill || content.isEmpty()) return bounds;
    QSizeF size = content.scaled(bounds.size(), mode == ImageView::ContentMode::AspectFit
                                                    ? Qt::KeepAspectRatio
                                                    : Qt::KeepAspectRatioByExpanding);
    QRectF rect(QPointF(), size);
    rect.moveCenter(bounds.center());
    return rect;
}

} // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

ImageView::~ImageView() {
    // The timers' callbacks hold this view's address, so they are cancelled before it goes.
    stopAnimating();
}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void ImageView::setAnimationImages(const QList<QImage>& frames) {
    // The run ends before the list changes: tick() divides by the number of frames, which may now
    // be zero.
    stopAnimating();
    frames_ = frames;
}

void ImageView::setAnimationDuration(double seconds) {
    duration_ = seconds > 0 ? seconds : 0;
}

void ImageView::setAnimationRepeatCount(int count) {
    repeatCount_ = count > 0 ? count : 0;
}

double ImageView::frameInterval() const {
    if (frames_.isEmpty()) return kDefaultFrameSeconds;
    // Ten frames over 2 seconds show for 0.2 seconds each.
    return duration_ > 0 ? duration_ / frames_.size() : kDefaultFrameSeconds;
}

void ImageView::startAnimating() {
    // A second start cancels the timers of the first, so playing restarts at the first frame and
    // no timer is left without an id to cancel it by.
    stopAnimating();
    Scheduler* scheduler = Scheduler::instance();
    if (frames_.isEmpty() || !scheduler) return;
    frame_ = 0;
    scheduler_ = scheduler;
    started_ = scheduler->clock().now();
    timer_ = scheduler->every(this, frameInterval(), [this] { tick(); });
    // The end comes on its own timer: a run of frames may not add up to the duration to
    // the clock's tick.
    if (repeatCount_ > 0)
        endTimer_ = scheduler->after(this, frameInterval() * frames_.size() * repeatCount_, [this] {
            // Cleared first so that stopAnimating() does not cancel the timer that is just firing.
            // The signal comes last, when the view is already stopped, so a slot may start a new
            // play.
            endTimer_ = 0;
            stopAnimating();
            emit animationFinished();
        });
    update();
}

void ImageView::stopAnimating() {
    if (timer_ == 0) return;
    // The guarded pointer is null once the scheduler is destroyed; the ids are reset all the same,
    // so the view does not go on counting as playing.
    if (scheduler_) {
        scheduler_->cancel(timer_);
        if (endTimer_) scheduler_->cancel(endTimer_);
    }
    timer_ = 0;
    endTimer_ = 0;
    update();
}

void ImageView::tick() {
    if (!scheduler_) return;
    // From the clock, not from the runs counted: a repeating timer skips the runs it
    // missed, and a slow frame must not slow the animation down.
    const std::chrono::duration<double> elapsed = scheduler_->clock().now() - started_;
    const std::int64_t count = frames_.size();
    // The 1e-9 makes up for division error: 0.3 / 0.1 comes out just below 3 and would be cut to
    // 2. With three frames, step 7 shows frame 7 % 3 = 1; in a play of two runs, step 6 would wrap
    // to the first frame, so the check below returns.
    const auto steps = static_cast<std::int64_t>(elapsed.count() / frameInterval() + 1e-9);
    // The last frame shows until the end timer.
    if (repeatCount_ > 0 && steps >= count * repeatCount_) return;
    frame_ = static_cast<int>(steps % count);
    update();
}

QImage ImageView::displayedImage() const {
    if (isAnimating() && frame_ < frames_.size()) return frames_[frame_];
    return image_;
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    update();
}

QSize ImageView::sizeHint() const {
    // The hint follows what is showing, so it can differ from frame to frame when their sizes do.
    const QImage shown = displayedImage();
    if (shown.isNull()) return QSize(0, 0);
    return pointSize(shown).toSize();
}

void ImageView::paintEvent(QPaintEvent*) {
    const QImage shown = displayedImage();
    if (shown.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(placed(pointSize(shown), QRectF(rect()), contentMode_), shown);
}

} // namespace toolkit
