#pragma once
// The editor screen's bars and panels, and the layout values that place them. The screen
// builds them all when its view loads (BuildViewLayout.cpp holds the table of where each
// goes); they are children of the screen and live as long as it does. The other parts of
// the editor read them here and change the layout values to move and size the panels.
// Main thread.

#include <QPointer>

#include "GUI/Toolkit/Layout.h"

namespace toolkit {
class Button;
class CollectionView;
class ImageView;
class StyledView;
class TextField;
} // namespace toolkit

namespace editorpanels {
class BrowserHeader;
class CameraView;
class ContextualMenu;
class CopyView;
class DirectionalPad;
class EditBar;
class HomeBar;
class InfoView;
class RenameView;
class ScaleView;
class SettingsView;
class SurfaceView;
class ToolBar;
class ToolEditBar;
class ViewBar;
} // namespace editorpanels

namespace projects {
class ScreenshotView;
}

namespace editor {

struct BuildViewOutlets {
    // The home bar, the veil behind it while it is expanded, and the round buttons.
    QPointer<editorpanels::HomeBar> homeBar;
    QPointer<toolkit::StyledView> whiteView;
    QPointer<toolkit::Button> homeButton;
    QPointer<toolkit::Button> tutorialButton;
    QPointer<toolkit::Button> developerButton;

    // The bars.
    QPointer<editorpanels::ToolBar> toolBar;
    QPointer<editorpanels::ToolEditBar> toolEditBar;
    QPointer<editorpanels::EditBar> editBar;
    QPointer<editorpanels::ViewBar> viewBar;

    // The camera and the plan.
    QPointer<editorpanels::CameraView> cameraView;
    QPointer<toolkit::StyledView> compassView;
    QPointer<toolkit::ImageView> compassImageView;
    QPointer<editorpanels::DirectionalPad> directionalPad;
    QPointer<editorpanels::ScaleView> scaleView;
    QPointer<editorpanels::SurfaceView> surfaceView;
    QPointer<editorpanels::InfoView> infoView;

    // The catalogue browser.
    QPointer<toolkit::StyledView> browserContainerView;
    QPointer<toolkit::StyledView> browserView;
    QPointer<editorpanels::BrowserHeader> browserHeader;
    QPointer<toolkit::CollectionView> browserCollectionView;

    // The selection's menu and what it opens.
    QPointer<editorpanels::ContextualMenu> contextualMenu;
    QPointer<editorpanels::RenameView> renameView;
    QPointer<editorpanels::CopyView> copyView;

    QPointer<editorpanels::SettingsView> settingsView;
    QPointer<projects::ScreenshotView> screenshotView;
    QPointer<toolkit::TextField> editCotationTextField;
};

// The constants the screen's layout reads (points). Changing one asks the screen for a
// layout pass; an inactive one is left out of the layout.
struct BuildViewConstraints {
    explicit BuildViewConstraints(QWidget* owner);

    toolkit::LayoutValue homeBarWidthConstraint;
    toolkit::LayoutValue homeBarHeightConstraint;
    // The tool bar's distance from the bottom of the safe area.
    toolkit::LayoutValue toolBarBottomConstraint;
    // A fixed width; centred across the screen; its left (and so its right) margin. With
    // neither centring nor margins active, the bar sits at the screen's left margin.
    toolkit::LayoutValue toolBarWidthConstraint;
    toolkit::LayoutValue toolBarCenterXConstraint;
    toolkit::LayoutValue toolBarLeftConstraint;
    // The tool edit bar's buttons stand in a row: this is the row's length.
    toolkit::LayoutValue toolEditBarHeight;
    // Active: the edit bar stands above the tool bar's right end (a phone upright), else
    // beside the tool bar on its right. The constant is the gap.
    toolkit::LayoutValue iPhoneEditBarBottomConstraint;
    toolkit::LayoutValue viewBarHeightConstraint;
    // Inactive: the camera view's own height.
    toolkit::LayoutValue cameraViewHeightConstraint;
    toolkit::LayoutValue browserHeaderHeightConstraint;
    // 0 while the browser is closed.
    toolkit::LayoutValue browserContainerHeightConstraint;
    toolkit::LayoutValue contextualMenuWidthConstraint;
    toolkit::LayoutValue contextualMenuHeightConstraint;
    // The menu's distance from the right edge, and its centre's offset from the middle.
    toolkit::LayoutValue contextualMenuRightConstraint;
    toolkit::LayoutValue contextualMenuCenterYConstraint;
    // The rename field's distance from the bottom (the keyboard's height while it shows).
    toolkit::LayoutValue renameViewBottomConstraint;
    toolkit::LayoutValue settingsViewHeightConstraint;
    // The settings panel's bottom from the view's bottom (negative moves it up); while off,
    // the panel rests above the tool bar.
    toolkit::LayoutValue settingsViewBottomConstraint;
    toolkit::LayoutValue screenshotViewHeightConstraint;
};

} // namespace editor
