#pragma once
// A row of five menu buttons (home, community, image library, what's new, help) that a
// screen places in its layout to reach the main screens: each presents its destination
// from the hosting screen (superViewController), full screen with a cross-dissolve,
// when the registered screen has the class it should; while no host is set the buttons
// do nothing. Outside the regular-regular size class the five buttons spread over the
// bar's width: four equal gaps in the room the margins and the buttons leave.
//
// The content is built by loadViewFromNib (iPadMenuBar builds its own). Owned by its
// parent; main thread.

#include <QPointer>

#include "GUI/EditorPanels/MenuButton.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class ViewController;
} // namespace toolkit

namespace shell {

class MenuBar : public editorpanels::NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    // The margins on both sides together, and the five buttons' widths together.
    static constexpr double kMargins = 40;
    static constexpr double kButtonsWidth = 175;
    static constexpr double kGapShare = 0.25;
    static constexpr double kHeight = 60;

    static constexpr const char* kHomeImage = "menubar_grey_home_icon";
    static constexpr const char* kCommunityImage = "menubar_grey_community_icon";
    static constexpr const char* kLibraryImage = "menubar_grey_library_icon";
    static constexpr const char* kNewsImage = "menubar_grey_notification_icon";
    static constexpr const char* kHelpImage = "menubar_grey_help_icon";

    explicit MenuBar(QWidget* parent = nullptr);

    toolkit::StackView* horizontalStackView() const { return horizontalStackView_; }
    editorpanels::MenuButton* homeButton() const { return homeButton_; }
    editorpanels::MenuButton* communityButton() const { return communityButton_; }
    editorpanels::MenuButton* libraryButton() const { return libraryButton_; }
    editorpanels::MenuButton* newsButton() const { return newsButton_; }
    editorpanels::MenuButton* helpButton() const { return helpButton_; }

    // The screen that presents the destinations; not owned.
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* screen) { superViewController_ = screen; }

    // The buttons' grey icons.
    void setImages();
    // Each button's click runs its action below.
    void addTargets();

    void layoutSubviews() override;

public slots:
    void homeButtonTouched();
    void communityButtonTouched();
    void libraryButtonTouched();
    void newsButtonTouched();
    void helpButtonTouched();

protected:
    // For subclasses, whose constructors call setupView() themselves.
    struct Deferred {};
    MenuBar(Deferred, QWidget* parent);

    // The row of the five buttons, `buttonWidth` points each, between the margins; a
    // centred row keeps to its buttons' width in the middle of the bar.
    QWidget* buildRow(double buttonWidth, bool centred = false);
    QWidget* loadViewFromNib() override;
    // The content, then setImages and addTargets.
    void setupView() override;

private:
    void present(toolkit::ViewController* destination);

    QPointer<toolkit::StackView> horizontalStackView_;
    QPointer<editorpanels::MenuButton> homeButton_;
    QPointer<editorpanels::MenuButton> communityButton_;
    QPointer<editorpanels::MenuButton> libraryButton_;
    QPointer<editorpanels::MenuButton> newsButton_;
    QPointer<editorpanels::MenuButton> helpButton_;
    QPointer<toolkit::ViewController> superViewController_;
};

} // namespace shell
