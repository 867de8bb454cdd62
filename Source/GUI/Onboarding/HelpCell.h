#pragma once
// A topic of the help grid: its picture with rounded corners and a thin light-grey
// border, the title under it, a media view over the picture where a video of the topic
// plays, and a spinner shown while a video starts. The help screen dequeues it under
// kReuseIdentifier and configures it with the topic's Help; the spinner and the media
// view are the help screen's to use.
//
// Owned by its collection view; main thread.

#include <QColor>
#include <QImage>
#include <QWidget>

#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {
class ActivityIndicator;
class AttributedLabel;
class StyledView;
} // namespace toolkit

namespace onboarding {

class Support;

// A picture that covers its rounded bounds (aspect fill), with a border drawn along the
// inside of the shape. Without a picture it paints the border only.
class HelpImageView : public QWidget {
    Q_OBJECT
public:
    explicit HelpImageView(QWidget* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image);
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double radius);
    QColor borderColor() const { return borderColor_; }
    double borderWidth() const { return borderWidth_; }
    void setBorder(const QColor& color, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    double radius_ = 0;
    QColor borderColor_;
    double borderWidth_ = 0;
};

class HelpCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "HelpCell";
    static constexpr double kCornerRadius = 5;
    static constexpr double kImageBorderWidth = 0.5;
    static constexpr double kTitlePoints = 14;
    static constexpr double kTitleHeight = 36;

    explicit HelpCell(QWidget* parent = nullptr);

    toolkit::StyledView* mediaView() const { return mediaView_; }
    HelpImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::ActivityIndicator* loading() const { return loading_; }

    // Shows the entry's title (none when it has none) and its picture.
    void configure(const Support& support);

    void layoutSubviews() override;

private:
    void setupView();

    HelpImageView* imageView_;
    toolkit::StyledView* mediaView_;
    toolkit::AttributedLabel* titleLabel_;
    toolkit::ActivityIndicator* loading_;
};

} // namespace onboarding
