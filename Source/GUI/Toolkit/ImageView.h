#pragma once
// A picture, or a picture book: an image, and a list of frames that it can play over a
// duration, a number of times. While it plays it shows the current frame; before and
// after, the image. Frame n of a run shows from n × (duration / frames) on; a run ends
// after the whole duration, and after the last run the view shows its image again (none
// when none is set). The frames are timed by the Scheduler's clock, so tests move a
// ManualClock; without a scheduler the view shows its image and does not play.
//
// Images keep their own device pixel ratio and are drawn into the view by the content
// mode. Owned by its parent widget; main thread.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "Platform/Clock.h"

namespace toolkit {

class Scheduler;

class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill };

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    QImage image() const { return image_; }
    void setImage(const QImage& image);

    const QList<QImage>& animationImages() const { return frames_; }
    // Stops a run in progress.
    void setAnimationImages(const QList<QImage>& frames);
    // Seconds a run lasts; 0 (the default) means 1/30 s a frame.
    double animationDuration() const { return duration_; }
    void setAnimationDuration(double seconds);
    // Runs to play; 0 (the default) plays until stopped.
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int count);

    // Plays the frames from the first; nothing without frames.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    // The frame showing now, or -1 when not playing.
    int currentFrame() const { return isAnimating() ? frame_ : -1; }
    // What the view draws now: the current frame while playing, else the image.
    QImage displayedImage() const;

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    QSize sizeHint() const override;

signals:
    // The last run of a play ended by itself (not by stopAnimating).
    void animationFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    double frameInterval() const;

    QImage image_;
    QList<QImage> frames_;
    double duration_ = 0;
    int repeatCount_ = 0;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    QPointer<Scheduler> scheduler_;
    std::uint64_t timer_ = 0;
    std::uint64_t endTimer_ = 0;
    int frame_ = 0;
    platform::Clock::TimePoint started_{};
};

} // namespace toolkit
