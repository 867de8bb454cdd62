#pragma once
// The alert that asks what to do with a project still on this machine but deleted from the
// user's cloud storage on another machine: the project's name in the message, its
// thumbnail, and two choices, keep it or delete it. It always shows the first entry of the
// projects menu's list of projects deleted from the cloud and changes no project itself: a
// button dismisses it and runs the callback its presenter gave (see CloudAlertController
// for what the two alerts share).
//
// Registered as "iCloudDeleteAlertController". Main thread.

#include "GUI/Projects/CloudAlertController.h"
#include "GUI/Projects/RoundedImageView.h"

namespace toolkit {
class AttributedLabel;
class Button;
class StyledView;
} // namespace toolkit

namespace projects {

class iCloudDeleteAlertController : public CloudAlertController {
    Q_OBJECT
public:
    static constexpr const char* kFile = "iCloudDeleteAlertController";
    static constexpr double kThumbnailSide = 120;
    static constexpr const char* kThumbnailBorderColor = "BorderColor";
    static constexpr const char* kDeleteColor = "HomeRedColor";
    static constexpr toolkit::TextKey kMessageKey{"CLOUD_PROJECT_DO_NOT_EXIST_MESSAGE"};
    static constexpr toolkit::TextKey kKeepKey{"CLOUD_PROJECT_DO_NOT_EXIST_KEEP_IT"};
    static constexpr toolkit::TextKey kDeleteKey{"CLOUD_PROJECT_DO_NOT_EXIST_DELETE_IT"};

    explicit iCloudDeleteAlertController(QWidget* parent = nullptr);

    // Run after the user chose to keep the project, or to delete it; none set: the button
    // only dismisses.
    const Callback& keepCallback() const { return keepCallback_; }
    void setKeepCallback(Callback callback) { keepCallback_ = std::move(callback); }
    const Callback& deleteCallback() const { return deleteCallback_; }
    void setDeleteCallback(Callback callback) { deleteCallback_ = std::move(callback); }

    toolkit::StyledView* alertView() const { return alertView_; }
    toolkit::StyledView* imageContainer() const { return imageContainer_; }
    RoundedImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    RoundedImageView* thumbnailImageView() const { return thumbnailImageView_; }
    QWidget* buttonStackView() const { return buttonStackView_; }
    toolkit::Button* keepButton() const { return keepButton_; }
    toolkit::Button* deleteButton() const { return deleteButton_; }

    // The alert's look, with the message empty.
    void setupViews();
    // The first project deleted from the cloud (or, in developer mode, the sample text and
    // square).
    void fillContent();
    // The panel rises into place while it fades in.
    void animateIn();

public slots:
    void keepButtonTouched();
    void deleteButtonTouched();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    toolkit::StyledView* panel() const override { return alertView_; }
    QRect panelFrame() const override;
    void layoutPanel() override;

private:
    toolkit::StyledView* alertView_ = nullptr;
    toolkit::StyledView* imageContainer_ = nullptr;
    RoundedImageView* imageView_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    RoundedImageView* thumbnailImageView_ = nullptr;
    QWidget* buttonStackView_ = nullptr;
    toolkit::Button* keepButton_ = nullptr;
    toolkit::Button* deleteButton_ = nullptr;
    Callback keepCallback_;
    Callback deleteCallback_;
};

} // namespace projects
