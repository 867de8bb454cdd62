#pragma once
// A header for the screenshot grids: the project's name with a back button while the user
// browses, and, once Select is pressed, share, share with the community and delete (all
// disabled until the owner enables them) with Select reading Cancel. The owner listens to
// the buttons and the delegate; the header itself only switches between the two looks.
// No screen installs it today; it is here for the layouts that want one.
//
// Owned by its parent; the delegate is watched, not owned. Main thread.

#include <QPointer>

#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

class QHBoxLayout;
class QLabel;

namespace toolkit {
class Button;
}

namespace projects {

class CollectionHeaderView : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kSelectTitle{"PROJECT_MENU_SELECT"};
    static constexpr toolkit::TextKey kCancelTitle{"ALERT_BUTTON_CANCEL"};
    static constexpr const char* kCommunityImage = "library_black_sharecommunity_icon";
    static constexpr double kHeight = 56;

    explicit CollectionHeaderView(QWidget* parent = nullptr);

    toolkit::StyledView* view() const { return view_; }
    toolkit::StyledView* titleView() const { return titleView_; }
    QLabel* title() const { return title_; }
    toolkit::StyledView* buttonsView() const { return buttonsView_; }
    toolkit::Button* backButton() const { return backButton_; }
    QHBoxLayout* stackView() const { return stackView_; }
    toolkit::Button* shareButton() const { return shareButton_; }
    toolkit::Button* shareCommunityButton() const { return shareCommunityButton_; }
    toolkit::Button* deleteButton() const { return deleteButton_; }
    QLabel* projectName() const { return projectName_; }
    toolkit::Button* selectButton() const { return selectButton_; }

    ScreenshotDelegate* delegate() const { return delegate_; }
    void setDelegate(ScreenshotDelegate* delegate) { delegate_ = delegate; }

    void setupButtons();
    void backButtonTouched();
    void selectButtonTouched();

private:
    toolkit::StyledView* view_;
    toolkit::StyledView* titleView_;
    QLabel* title_;
    toolkit::StyledView* buttonsView_;
    toolkit::Button* backButton_;
    QHBoxLayout* stackView_;
    toolkit::Button* shareButton_;
    toolkit::Button* shareCommunityButton_;
    toolkit::Button* deleteButton_;
    QLabel* projectName_;
    toolkit::Button* selectButton_;
    QPointer<ScreenshotDelegate> delegate_;
};

} // namespace projects
