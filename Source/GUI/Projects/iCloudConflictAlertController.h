#pragma once
// The alert that asks which copy of a project to keep when it was changed both on this
// machine and, from another machine, in the user's cloud storage: the project's name in
// the message, the two thumbnails side by side (this machine's copy, bordered in the
// colour of its button, and the cloud copy), each machine's name and each copy's date,
// and the two choices. It always shows the first pending conflict of the projects menu's
// manager and settles nothing itself: a button dismisses it and runs the callback its
// presenter gave (see CloudAlertController for what the two alerts share).
//
// Registered as "iCloudConflictAlertController". Main thread.

#include "GUI/Projects/CloudAlertController.h"
#include "GUI/Projects/RoundedImageView.h"

namespace toolkit {
class AttributedLabel;
class Button;
class StyledView;
} // namespace toolkit

namespace projects {

class iCloudConflictAlertController : public CloudAlertController {
    Q_OBJECT
public:
    static constexpr const char* kFile = "iCloudConflictAlertController";
    static constexpr double kThumbnailSide = 110;
    static constexpr double kColumnSpacing = 12;
    static constexpr double kThumbnailLabelSpacing = 6;
    static constexpr double kDeviceFontSize = 13;
    static constexpr double kDateFontSize = 12;
    static constexpr toolkit::TextKey kMessageKey{"CLOUD_PROJECT_CONFLICT_MESSAGE"};
    static constexpr toolkit::TextKey kKeepLocalKey{"CLOUD_PROJECT_CONFLICT_KEEP_LOCAL"};
    static constexpr toolkit::TextKey kKeepCloudKey{"CLOUD_PROJECT_CONFLICT_KEEP_CLOUD"};
    // What developer mode shows in the four labels.
    static constexpr const char* kDevLocalDevice = "localDeviceName";
    static constexpr const char* kDevCloudDevice = "cloudDeviceName";
    static constexpr const char* kDevLocalDate = "localDate";
    static constexpr const char* kDevCloudDate = "cloudDate";

    explicit iCloudConflictAlertController(QWidget* parent = nullptr);

    // Run after the user chose this machine's copy, or the cloud's; none set: the button
    // only dismisses.
    const Callback& keepLocalCallback() const { return keepLocalCallback_; }
    void setKeepLocalCallback(Callback callback) { keepLocalCallback_ = std::move(callback); }
    const Callback& keepCloudCallback() const { return keepCloudCallback_; }
    void setKeepCloudCallback(Callback callback) { keepCloudCallback_ = std::move(callback); }

    toolkit::StyledView* alertView() const { return alertView_; }
    toolkit::StyledView* imageContainer() const { return imageContainer_; }
    RoundedImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    RoundedImageView* localThumbnailImageView() const { return localThumbnailImageView_; }
    RoundedImageView* cloudThumbnailImageView() const { return cloudThumbnailImageView_; }
    toolkit::AttributedLabel* localDeviceLabel() const { return localDeviceLabel_; }
    toolkit::AttributedLabel* cloudDeviceLabel() const { return cloudDeviceLabel_; }
    toolkit::AttributedLabel* localDateLabel() const { return localDateLabel_; }
    toolkit::AttributedLabel* cloudDateLabel() const { return cloudDateLabel_; }
    QWidget* buttonStackView() const { return buttonStackView_; }
    toolkit::Button* keepLocalButton() const { return keepLocalButton_; }
    toolkit::Button* keepCloudButton() const { return keepCloudButton_; }

    // The alert's look, with every text empty.
    void setupViews();
    // The first pending conflict (or, in developer mode, the sample texts and squares).
    void fillContent();
    // The panel rises into place while it fades in.
    void animateIn();

public slots:
    void keepLocalButtonTouched();
    void keepCloudButtonTouched();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    toolkit::StyledView* panel() const override { return alertView_; }
    QRect panelFrame() const override;
    void layoutPanel() override;

private:
    double lineHeight(const toolkit::AttributedLabel* label, double width) const;

    toolkit::StyledView* alertView_ = nullptr;
    toolkit::StyledView* imageContainer_ = nullptr;
    RoundedImageView* imageView_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    RoundedImageView* localThumbnailImageView_ = nullptr;
    RoundedImageView* cloudThumbnailImageView_ = nullptr;
    toolkit::AttributedLabel* localDeviceLabel_ = nullptr;
    toolkit::AttributedLabel* cloudDeviceLabel_ = nullptr;
    toolkit::AttributedLabel* localDateLabel_ = nullptr;
    toolkit::AttributedLabel* cloudDateLabel_ = nullptr;
    QWidget* buttonStackView_ = nullptr;
    toolkit::Button* keepLocalButton_ = nullptr;
    toolkit::Button* keepCloudButton_ = nullptr;
    Callback keepLocalCallback_;
    Callback keepCloudCallback_;
};

} // namespace projects
