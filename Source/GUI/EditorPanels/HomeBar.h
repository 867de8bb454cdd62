#pragma once
// The editor's side menu. Closed (`small`), a narrow column that shows only its menu
// button; open, a column of entries in one of two groups: the home group (back to the
// projects, plan import, import and share, augmented reality, settings, help) and the
// share group reached from the import-and-share entry (community, the project file,
// screenshots, print, 3D export, virtual reality).
//
// A tap on an entry logs the entry's analytics event (most have one) and then tells the
// delegate, the editor, with the entry's button; the editor decides what the entry does.
// The bar itself switches to the share group, presents the help screen from the editor
// and dismisses the editor for the home entry. It is the delegate of its menu button and
// of its entries' close and back buttons, and reacts to them by changing its mode before
// telling the editor. The editor sizes the bar (from the column's compressed fitting
// size) and closes the menu with setMenuMode(small).
//
// Owned by its parent (the editor screen's view); main thread.

#include <QPointer>
#include <QScrollArea>
#include <array>
#include <optional>

#include "GUI/EditorPanels/HomeBarButton.h"
#include "GUI/EditorPanels/HomeBarDelegate.h"
#include "GUI/EditorPanels/HomeButtons.h"
#include "GUI/EditorPanels/MenuMode.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels {

class HomeBar : public NibBacked<toolkit::StyledView>, public HomeBarDelegate {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kHomeTitle{"HOME_BAR_HOME_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kImportPlanTitle{"MAIN_BAR_IMPORT_PLAN_TOOLTIP"};
    static constexpr toolkit::TextKey kCommunityTitle{"HOME_BAR_IMPORT_COMMUNITY_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kShareTitle{"HOME_BAR_IMPORT_SHARE_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kArTitle{"HOME_BAR_AR_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kSettingsTitle{"SHARE_PARAMETER"};
    static constexpr toolkit::TextKey kHelpTitle{"MAIN_MENU_HELP_BUTTON"};
    static constexpr toolkit::TextKey kShareInCommunityTitle{"SHARE_PROJECT_GALLERY"};
    static constexpr toolkit::TextKey kShareProjectTitle{"HOME_BAR_SHARE_PROJECT_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kShareScreenshotTitle{"SHARE_EXPORT_CAPTURE"};
    static constexpr toolkit::TextKey kPrintTitle{"HOME_BAR_PRINT_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kExport3dTitle{"HOME_BAR_EXPORT3D_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kVrTitle{"HOME_BAR_VR_BUTTON_TITLE"};

    // The analytics events of the entries that log one.
    static constexpr const char* kImportPlanEvent = "Import_plan_button_clicked";
    static constexpr const char* kArEvent = "AR_button_clicked";
    static constexpr const char* kShareInCommunityEvent = "Share_with_community_button_clicked";
    static constexpr const char* kShareProjectEvent = "Share_VMRA_file_button_clicked";
    static constexpr const char* kShareScreenshotEvent = "Share_screenshots_button_clicked";
    static constexpr const char* kPrintEvent = "Print_plan_2D_button_clicked";
    static constexpr const char* kVrEvent = "VR_button_clicked";

    // The help screen: its layout file and identifier, and the property that marks it.
    static inline const QString kHelpFile = QStringLiteral("HelpViewController");
    static inline const QString kHelpIdentifier = QStringLiteral("Help");
    static constexpr const char* kHelpInGameProperty = "isInGame";

    static constexpr double kContentCornerRadius = 10;
    static constexpr double kShareTransitionDuration = 0.5; // seconds
    static constexpr int kMenuViewHeight = 64;

    explicit HomeBar(QWidget* parent = nullptr);

    QScrollArea* scrollView() const { return scrollView_; }
    toolkit::StackView* stackView() const { return stackView_; }
    QWidget* menuView() const { return menuView_; }
    HomeButton* menuButton() const { return menuButton_; }
    HomeBarButton* homeButton() const { return homeButton_; }
    HomeBarButton* importPlanButton() const { return importPlanButton_; }
    HomeBarButton* importShareButton() const { return importShareButton_; }
    HomeBarButton* arButton() const { return arButton_; }
    HomeBarButton* settingsButton() const { return settingsButton_; }
    HomeBarButton* helpButton() const { return helpButton_; }
    HomeBarButton* communityButton() const { return communityButton_; }
    HomeBarButton* shareProjectButton() const { return shareProjectButton_; }
    HomeBarButton* shareScreenshotButton() const { return shareScreenshotButton_; }
    HomeBarButton* printButton() const { return printButton_; }
    HomeBarButton* export3dButton() const { return export3dButton_; }
    HomeBarButton* vrButton() const { return vrButton_; }
    QWidget* footerView() const { return footerView_; }

    // The six entries of each group, in the column's order.
    std::array<HomeBarButton*, 6> homeGroup() const;
    std::array<HomeBarButton*, 6> shareGroup() const;

    HomeBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(HomeBarDelegate* delegate) { delegate_ = delegate; }

    // The editor, which presents the help screen and is dismissed by the home entry.
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* controller) { superViewController_ = controller; }

    // Empty only before setup.
    std::optional<MenuMode> menuMode() const { return menuMode_; }
    // Stores `mode` and shows its presentation: small shows the menu view and hides every
    // entry; home hides the menu view and shows the home group; share hides the home group
    // at once and shows the share group in a cross-dissolve of the bar.
    virtual void setMenuMode(MenuMode mode);
    virtual void hideAllButtons();

    // As the delegate of the menu, close and back buttons.
    void didTapMenuButton(toolkit::Button* sender) override;
    void didTapCloseButton(toolkit::Button* sender) override;
    void didTapMenuBackButton(toolkit::Button* sender) override;

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void setupButtons();

    virtual void homeButtonTouched();
    virtual void importPlanButtonTouched();
    virtual void importShareButtonTouched();
    virtual void arButtonTouched();
    virtual void settingsButtonTouched();
    virtual void helpButtonTouched();
    virtual void communityButtonTouched();
    virtual void shareProjectButtonTouched();
    virtual void shareScreenshotButtonTouched();
    virtual void printButtonTouched();
    virtual void export3dButtonTouched();
    virtual void vrButtonTouched();

private:
    HomeBarButton* makeEntry(QWidget* parent, const char* name);
    void showShareButtons();
    // The help screen in a navigation controller, presented from the editor as a sheet;
    // nothing when there is no editor or no help screen.
    void presentHelp();
    static void logEvent(const char* name);

    QPointer<QScrollArea> scrollView_;
    QPointer<toolkit::StackView> stackView_;
    QPointer<QWidget> menuView_;
    QPointer<HomeButton> menuButton_;
    QPointer<HomeBarButton> homeButton_;
    QPointer<HomeBarButton> importPlanButton_;
    QPointer<HomeBarButton> importShareButton_;
    QPointer<HomeBarButton> arButton_;
    QPointer<HomeBarButton> settingsButton_;
    QPointer<HomeBarButton> helpButton_;
    QPointer<HomeBarButton> communityButton_;
    QPointer<HomeBarButton> shareProjectButton_;
    QPointer<HomeBarButton> shareScreenshotButton_;
    QPointer<HomeBarButton> printButton_;
    QPointer<HomeBarButton> export3dButton_;
    QPointer<HomeBarButton> vrButton_;
    QPointer<QWidget> footerView_;
    HomeBarDelegatePointer delegate_;
    QPointer<toolkit::ViewController> superViewController_;
    std::optional<MenuMode> menuMode_;
};

} // namespace editorpanels
