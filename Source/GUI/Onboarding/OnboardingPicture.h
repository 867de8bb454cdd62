#pragma once
// A named picture of the onboarding pages (the logo, the illustrations), filling its
// frame without distortion (the overflow is cut off) over a background colour, and cut
// to a rounded rectangle of cornerRadius() when it clips to its bounds. The picture is
// drawn from its file at the view's size and the screen's pixel ratio, again after every
// change of size. Owned by its parent; main thread.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace onboarding {

class OnboardingPicture : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPicture(QWidget* parent = nullptr);

    QString imageName() const { return imageName_; }
    void setImageName(const QString& name);
    // What is drawn now (null without a picture or a size).
    QImage image() const { return image_; }

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // Without clipping, the corners stay square.
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    QString imageName_;
    QImage image_;
    QColor background_ = Qt::transparent;
    double cornerRadius_ = 0;
    bool clips_ = false;
};

} // namespace onboarding
