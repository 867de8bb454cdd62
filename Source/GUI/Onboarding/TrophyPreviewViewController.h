#pragma once
// The preview card of one trophy, shown above a context menu on the user's own trophy
// grid: the trophy's picture, large (black and white while locked), its title above the
// picture, its description below it and its reward points ("+ 50 XP") under that, all
// centred. The card asks for the size of its picture's shape (preferredContentSize).
//
// Built in code from the trophy; the outlets are made by the constructor and placed by
// viewDidLoad(). A trophy without a picture shows its texts only, around the card's
// centre where the picture would be. Owned by whoever shows it; main thread.

#include <QImage>
#include <QSizeF>

#include "GUI/Bindings/Trophy2.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class AttributedLabel;
class ImageView;
} // namespace toolkit

namespace onboarding {

class TrophyPreviewViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    // The picture's side on a tablet and on any other device, in points.
    static constexpr double kPadImageSide = 190;
    static constexpr double kImageSide = 220;
    static constexpr double kTitlePoints = 30;
    static constexpr double kDescriptionPoints = 20;
    static constexpr double kPointsPoints = 10;
    // The labels' insets from the card's sides, their gaps to the picture, and the gap
    // between the description and the points.
    static constexpr double kSideInset = 8;
    static constexpr double kImageGap = 20;
    static constexpr double kPointsGap = 3;

    explicit TrophyPreviewViewController(bindings::Trophy2 trophy, QWidget* parent = nullptr);
    ~TrophyPreviewViewController() override;

    const bindings::Trophy2& trophy() const { return trophy_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::AttributedLabel* pointsLabel() const { return pointsLabel_; }

    // The size the card asks to be shown at: empty until a picture set it.
    QSizeF preferredContentSize() const { return preferredContentSize_; }
    // The picture's side on this device.
    static double imageSide();

    // With (w, h) the picture's size and (W, H) the card's: (W, h × W / w) for a
    // landscape picture, (w × H / h, H) otherwise.
    virtual void updatePreferredContentSize(const QImage& image);
    // The picture, filling a centred square of imageSide() with its aspect kept.
    virtual void setupImageView(const QImage& image);
    // The three texts with their fonts, centred on as many lines as they take.
    virtual void setupLabels();

    void layoutSubviews() override;

protected:
    void viewDidLoad() override;

private:
    bindings::Trophy2 trophy_;
    toolkit::ImageView* imageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    toolkit::AttributedLabel* pointsLabel_ = nullptr;
    bool showsImage_ = false;
    bool labelsSet_ = false;
    QSizeF preferredContentSize_;
};

} // namespace onboarding
