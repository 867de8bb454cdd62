#pragma once
// The 3D export screen: turns the current project into an OBJ file for a 3D printer's
// slicer (with or without the objects) or for brick-model software, and hands the file
// with its material file to the share sheet. Two panels side by side offer the two kinds;
// the printing panel then turns to ask about the objects. The export button has the core
// write the file (synchronously, through the bridge's `app`); an export changes none of
// the choices, and the screen stays until the user cancels.
//
// Registered as "Export3dViewController"; the editor presents it inside a navigation
// controller, modal in presentation, and sets itself as its delegate (not owned). The
// share sheet is the one given (not owned), else the screen's own action sheet. Main
// thread.

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

#include "GUI/ARExport/ExportChoices.h"
#include "GUI/EditorPanels/HomeBarDelegate.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace toolkit {
class AttributedLabel;
class Button;
class FileDialog;
class ShareSheet;
class StackView;
} // namespace toolkit

namespace arexport {

class Export3dView;
class Export3dViewControllerDelegate;

class Export3dViewController : public toolkit::ViewController, public editorpanels::HomeBarDelegate {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "Export3dViewController";
    static constexpr const char* kAnalyticsEvent = "Export_Obj_button_clicked";

    // The space below the export button by the device's orientation.
    static constexpr double kLandscapeBottomSpace = 20;
    static constexpr double kPortraitBottomSpace = 100;
    // The values the layout starts with.
    static constexpr double kDefaultTopSpace = 20;
    static constexpr double kDefaultBottomSpace = 40;
    static constexpr int kDefaultStackSpacing = 20;
    static constexpr int kDefaultLabelSpacing = 12;
    static constexpr double kPanelRowWidth = 640;
    static constexpr double kLabelPoints = 17;
    // 4-inch phones: their native screen height, and what they get instead.
    static constexpr int kSmallScreenNativeHeight = 1136;
    static constexpr double kSmallScreenLabelPoints = 15;
    static constexpr int kSmallScreenStackSpacing = 5;
    static constexpr int kSmallScreenLabelSpacing = 8;
    static constexpr double kExportButtonCornerRadius = 5;

    static constexpr toolkit::TextKey kNavigationTitleText{"EXPORT3D_NAVIGATION_BAR_TITLE"};
    static constexpr toolkit::TextKey kCancelText{"ALERT_BUTTON_CANCEL"};
    static constexpr toolkit::TextKey kDescriptionText{"EXPORT3D_DESCRIPTION_LABEL"};
    static constexpr toolkit::TextKey kUseText{"EXPORT3D_USE_LABEL"};
    static constexpr toolkit::TextKey kExportButtonText{"EXPORT3D_EXPORT_BUTTON_TITLE"};
    static constexpr toolkit::TextKey kPrintTitleText{"HELP_VERSION_PRINT_3D"};
    static constexpr toolkit::TextKey kPrintDescriptionText{"EXPORT3D_PRINT3D_DESCRIPTION_LABEL"};
    static constexpr toolkit::TextKey kPrintInformationText{"EXPORT3D_PRINT3D_INFORMATION_LABEL"};
    static constexpr toolkit::TextKey kLegoTitleText{"EXPORT3D_LEGO3D_LABEL"};
    static constexpr toolkit::TextKey kLegoDescriptionText{"EXPORT3D_LEGO3D_DESCRIPTION_LABEL"};
    static constexpr toolkit::TextKey kLegoInformationText{"EXPORT3D_LEGO3D_INFORMATION_LABEL"};
    static constexpr toolkit::TextKey kErrorTitleText{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kErrorButtonText{"PROJECT_MENU_DONE_BUTTON"};
    static constexpr toolkit::TextKey kNothingChosenText{"EXPORT3D_ERROR_NOTHING_CHOOSE"};
    static constexpr toolkit::TextKey kCannotExportText{"EXPORT3D_ERROR_CANNOT_EXPORT_PROJECT"};
    static constexpr toolkit::TextKey kCannotShareText{"EXPORT3D_ERROR_CANNOT_SHARE_PROJECT"};

    static constexpr const char* kPrintIcon = "whatsnew_green_new_export3d_icon";
    static constexpr const char* kLegoIcon = "export3d_blue_lego_icon";
    static constexpr const char* kLegoBanner = "bandeau_beta";

    explicit Export3dViewController(QWidget* parent = nullptr);
    ~Export3dViewController() override;

    Export3dViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(Export3dViewControllerDelegate* delegate) { delegate_ = delegate; }
    // The sheet the export goes to (not owned); null: the screen's own action sheet.
    void setShareSheet(toolkit::ShareSheet* sheet);

    std::optional<ExportSoftware> software() const { return software_; }
    std::optional<ExportObjects> objects() const { return objects_; }

    // The panels' taps (the select button of a panel, with and without).
    void didTapSelectedButton(toolkit::Button* sender) override;
    void didTapWithSelectedButton(toolkit::Button* sender) override;
    void didTapWithoutSelectedButton(toolkit::Button* sender) override;

    // The outlets.
    QScrollArea* scrollView() const { return scrollView_; }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::StackView* labelStackView() const { return labelStackView_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::AttributedLabel* useLabel() const { return useLabel_; }
    toolkit::StackView* printStackView() const { return printStackView_; }
    Export3dView* print3dView() const { return print3dView_; }
    Export3dView* lego3dView() const { return lego3dView_; }
    toolkit::Button* exportButton() const { return exportButton_; }
    toolkit::LayoutValue& stackViewTopConstraint() { return stackViewTopConstraint_; }
    toolkit::LayoutValue& printStackViewWidthConstraint() { return printStackViewWidthConstraint_; }
    toolkit::LayoutValue& exportButtonBottomConstraint() { return exportButtonBottomConstraint_; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSizeF& size) override;

private:
    void buildViews();
    void setupViews();
    void adaptToSmallScreen();
    void updateExportButtonBottomConstraint();
    void updateLayout();
    void centerContent();
    // Landscape or not, from the device's orientation; none outside a window or while the
    // orientation is unknown (the desktop's case).
    std::optional<bool> isLandscape() const;

    void selectPrint3d();
    void selectLego3d();
    void exportButtonTouched();
    void exportModel();
    void share(const QStringList& paths);
    void showError(const QString& message);
    toolkit::ShareSheet& shareSheet();

    QScrollArea* scrollView_ = nullptr;
    QWidget* contentView_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QSpacerItem* topSpace_ = nullptr;
    QSpacerItem* bottomSpace_ = nullptr;
    toolkit::StackView* stackView_ = nullptr;
    toolkit::StackView* labelStackView_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    toolkit::AttributedLabel* useLabel_ = nullptr;
    toolkit::StackView* printStackView_ = nullptr;
    Export3dView* print3dView_ = nullptr;
    Export3dView* lego3dView_ = nullptr;
    toolkit::Button* exportButton_ = nullptr;
    toolkit::LayoutValue stackViewTopConstraint_{this, QStringLiteral("stackViewTop"), kDefaultTopSpace};
    toolkit::LayoutValue printStackViewWidthConstraint_{this, QStringLiteral("printStackViewWidth"),
                                                        kPanelRowWidth};
    toolkit::LayoutValue exportButtonBottomConstraint_{this, QStringLiteral("exportButtonBottom"),
                                                       kDefaultBottomSpace};

    std::optional<ExportSoftware> software_;
    std::optional<ExportObjects> objects_;
    Export3dViewControllerDelegate* delegate_ = nullptr;
    QPointer<toolkit::ShareSheet> shareSheet_;
    std::unique_ptr<toolkit::FileDialog> ownSaveDialog_;
    QPointer<toolkit::ShareSheet> ownShareSheet_;
};

} // namespace arexport
