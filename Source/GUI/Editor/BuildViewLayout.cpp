// Where the editor's bars and panels are: built once with the view, and placed on every
// layout pass from the layout values (BuildViewConstraints). The table below is the whole
// arrangement; the other parts of the editor move panels only through the values.
#include <QtGlobal>
#include <algorithm>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/CompassImageView.h"
#include "GUI/EditorPanels/BrowserHeader.h"
#include "GUI/EditorPanels/CameraView.h"
#include "GUI/EditorPanels/ContextualMenu.h"
#include "GUI/EditorPanels/CopyView.h"
#include "GUI/EditorPanels/DirectionalPad.h"
#include "GUI/EditorPanels/EditBar.h"
#include "GUI/EditorPanels/HomeBar.h"
#include "GUI/EditorPanels/InfoView.h"
#include "GUI/EditorPanels/RenameView.h"
#include "GUI/EditorPanels/ScaleView.h"
#include "GUI/EditorPanels/SettingsView.h"
#include "GUI/EditorPanels/SurfaceView.h"
#include "GUI/EditorPanels/ToolBar.h"
#include "GUI/EditorPanels/ToolEditBar.h"
#include "GUI/EditorPanels/ViewBar.h"
#include "GUI/Projects/ScreenshotView.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TextField.h"

namespace editor {

namespace {

// The layout's fixed sizes, in points.
constexpr double kGap = 8;                     // between neighbouring panels
constexpr double kHomeBarCollapsedHeight = 64; // until the menu's column is measured
constexpr double kToolBarBottom = 8;
constexpr double kToolBarFixedWidth = 414;
constexpr double kToolEditBarCompactHeight = 122;
constexpr double kViewBarCompactHeight = 122;
constexpr double kCameraViewHeight = 96;
constexpr double kBrowserHeaderHeight = 44;
constexpr double kContextualMenuWidth = 64;
constexpr double kContextualMenuHeight = 420;
constexpr double kSettingsViewHeight = 420;
constexpr double kSettingsViewMaxWidth = 375;
constexpr double kCompassSide = 56;
constexpr double kCompassInset = 4;
constexpr double kRoundButtonSide = 44;
constexpr double kDirectionalPadSide = 120;
constexpr QSizeF kCotationFieldSize{120, 36};

QRectF rectOf(double x, double y, double width, double height) {
    return QRectF(x, y, std::max(0.0, width), std::max(0.0, height));
}

void place(QWidget* view, const QRectF& frame) {
    if (view) view->setGeometry(frame.toRect());
}

QSizeF hint(const QWidget* view) {
    return view ? QSizeF(view->sizeHint()) : QSizeF();
}

// Children made while their parent is already shown (a screen loaded as it is shown)
// stay hidden until shown themselves, so every panel is shown or hidden explicitly.
template <typename T> T* hidden(T* view) {
    view->hide();
    return view;
}

template <typename T> T* shown(T* view) {
    view->show();
    return view;
}

toolkit::Button* roundButton(QWidget* parent, const char* name, const char* symbol) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(QLatin1String(name));
    button->setSymbol(QLatin1String(symbol));
    button->resize(int(kRoundButtonSide), int(kRoundButtonSide));
    return button;
}

} // namespace

BuildViewConstraints::BuildViewConstraints(QWidget* owner)
    : homeBarWidthConstraint(owner, QStringLiteral("homeBarWidthConstraint"),
                             BuildViewController::kHomeBarCollapsedWidth),
      homeBarHeightConstraint(owner, QStringLiteral("homeBarHeightConstraint"), kHomeBarCollapsedHeight),
      toolBarBottomConstraint(owner, QStringLiteral("toolBarBottomConstraint"), kToolBarBottom),
      toolBarWidthConstraint(owner, QStringLiteral("toolBarWidthConstraint"), kToolBarFixedWidth),
      toolBarCenterXConstraint(owner, QStringLiteral("toolBarCenterXConstraint"), 0),
      toolBarLeftConstraint(owner, QStringLiteral("toolBarLeftConstraint"), kGap, false),
      toolEditBarHeight(owner, QStringLiteral("toolEditBarHeight"), kToolEditBarCompactHeight),
      iPhoneEditBarBottomConstraint(owner, QStringLiteral("iPhoneEditBarBottomConstraint"), kGap, false),
      viewBarHeightConstraint(owner, QStringLiteral("viewBarHeightConstraint"), kViewBarCompactHeight),
      cameraViewHeightConstraint(owner, QStringLiteral("cameraViewHeightConstraint"), kCameraViewHeight,
                                 false),
      browserHeaderHeightConstraint(owner, QStringLiteral("browserHeaderHeightConstraint"),
                                    kBrowserHeaderHeight),
      browserContainerHeightConstraint(owner, QStringLiteral("browserContainerHeightConstraint"), 0),
      contextualMenuWidthConstraint(owner, QStringLiteral("contextualMenuWidthConstraint"),
                                    kContextualMenuWidth),
      contextualMenuHeightConstraint(owner, QStringLiteral("contextualMenuHeightConstraint"),
                                     kContextualMenuHeight),
      contextualMenuRightConstraint(owner, QStringLiteral("contextualMenuRightConstraint"), kGap),
      contextualMenuCenterYConstraint(owner, QStringLiteral("contextualMenuCenterYConstraint"), 0),
      renameViewBottomConstraint(owner, QStringLiteral("renameViewBottomConstraint"), 0),
      settingsViewHeightConstraint(owner, QStringLiteral("settingsViewHeightConstraint"),
                                   kSettingsViewHeight),
      settingsViewBottomConstraint(owner, QStringLiteral("settingsViewBottomConstraint"), 0),
      screenshotViewHeightConstraint(owner, QStringLiteral("screenshotViewHeightConstraint"), 0) {}

// The panels, bottom to top above the render view; the hidden ones wait for the parts
// that show them (the selection's menu, the browser, the messages, the settings).
void BuildViewController::buildOutlets() {
    BuildViewOutlets& o = outlets_;
    o.scaleView = shown(new editorpanels::ScaleView(this));
    o.directionalPad = shown(new editorpanels::DirectionalPad(this));
    o.surfaceView = shown(new editorpanels::SurfaceView(this));
    o.cameraView = shown(new editorpanels::CameraView(this));

    o.compassView = shown(new toolkit::StyledView(this));
    o.compassView->setObjectName(QStringLiteral("compassView"));
    // A disc, so that its shadow is one too.
    o.compassView->setCornerRadius(kCompassSide / 2);
    o.compassImageView = shown(new CompassImageView(o.compassView));
    o.compassImageView->setObjectName(QStringLiteral("compassImageView"));
    o.compassImageView->setImage(toolkit::ImageStore::shared().image(
        QString::fromLatin1(kCompassImage), QSizeF(kCompassSide, kCompassSide) - QSizeF(2, 2) * kCompassInset,
        toolkit::DeviceProfile::current().scale()));

    o.viewBar = shown(new editorpanels::ViewBar(this));
    o.toolEditBar = shown(new editorpanels::ToolEditBar(this));

    o.browserContainerView = shown(new toolkit::StyledView(this));
    o.browserContainerView->setObjectName(QStringLiteral("browserContainerView"));
    o.browserView = shown(new toolkit::StyledView(o.browserContainerView));
    o.browserView->setObjectName(QStringLiteral("browserView"));
    o.browserView->setBackgroundColor(Qt::white);
    o.browserHeader = shown(new editorpanels::BrowserHeader(o.browserView));
    o.browserCollectionView = shown(new toolkit::CollectionView(o.browserView));
    o.browserCollectionView->setObjectName(QStringLiteral("browserCollectionView"));

    o.toolBar = shown(new editorpanels::ToolBar(this));
    o.editBar = shown(new editorpanels::EditBar(this));

    o.contextualMenu = hidden(new editorpanels::ContextualMenu(this));
    o.copyView = hidden(new editorpanels::CopyView(this));
    o.renameView = hidden(new editorpanels::RenameView(this));
    o.settingsView = hidden(new editorpanels::SettingsView(this));
    o.screenshotView = shown(new projects::ScreenshotView(this));

    o.editCotationTextField = hidden(new toolkit::TextField(this));
    o.editCotationTextField->setObjectName(QStringLiteral("editCotationTextField"));
    o.editCotationTextField->setGeometry(QRectF(QPointF(), kCotationFieldSize).toRect());

    o.homeButton = hidden(roundButton(this, "homeButton", "house"));
    o.tutorialButton = hidden(roundButton(this, "tutorialButton", "questionmark.circle"));
    o.developerButton = hidden(roundButton(this, "developerButton", "wand.and.stars"));
    connect(o.developerButton, &QAbstractButton::clicked, this, [this] { developerButtonTouched(); });

    // The veil lies over everything but the home bar, which opens over it.
    o.whiteView = hidden(new toolkit::StyledView(this));
    o.whiteView->setObjectName(QStringLiteral("whiteView"));
    o.whiteView->setBackgroundColor(QColor(255, 255, 255, 0));
    o.homeBar = shown(new editorpanels::HomeBar(this));

    o.infoView = hidden(new editorpanels::InfoView(this));
}

// One pass of the table: each panel's frame from the view's size, the margin, the safe
// area and the layout values.
void BuildViewController::placeViews() {
    const BuildViewOutlets& o = outlets_;
    if (!o.toolBar) return;
    const BuildViewConstraints& c = constraints_;
    const double W = width();
    const double H = height();
    const double m = state.margin;
    const QMarginsF safe = toolkit::DeviceProfile::current().safeAreaInsets();
    const double left = safe.left() + m;
    const double right = W - safe.right() - m;
    const double top = safe.top() + m;
    const double bottom = H - safe.bottom();

    // The veil over everything; the home bar at the top left, flush with the edge.
    place(o.whiteView, rectOf(0, 0, W, H));
    place(o.homeBar, rectOf(safe.left(), top, c.homeBarWidthConstraint.constant(),
                            c.homeBarHeightConstraint.constant()));

    // The tool bar at the bottom: a fixed width, or centred between its margins.
    const QSizeF toolBarHint = hint(o.toolBar);
    const double toolBarHeight = toolBarHint.height();
    double toolBarWidth =
        c.toolBarWidthConstraint.isActive() ? c.toolBarWidthConstraint.constant() : toolBarHint.width();
    double toolBarX = left;
    if (c.toolBarLeftConstraint.isActive() && !c.toolBarWidthConstraint.isActive()) {
        const double inset = safe.left() + c.toolBarLeftConstraint.constant();
        toolBarWidth = W - 2 * inset;
        toolBarX = inset;
    } else if (c.toolBarCenterXConstraint.isActive()) {
        toolBarWidth = std::min(toolBarWidth, W - 2 * m);
        toolBarX = (W - toolBarWidth) / 2 + c.toolBarCenterXConstraint.constant();
    }
    const double toolBarY = bottom - c.toolBarBottomConstraint.constant() - toolBarHeight;
    const QRectF toolBarFrame = rectOf(toolBarX, toolBarY, toolBarWidth, toolBarHeight);
    place(o.toolBar, toolBarFrame);

    // The edit bar above the tool bar's right end on a phone upright, else at its right.
    const QSizeF editBarSize = hint(o.editBar);
    if (c.iPhoneEditBarBottomConstraint.isActive())
        place(o.editBar,
              rectOf(toolBarFrame.right() - editBarSize.width(),
                     toolBarFrame.top() - c.iPhoneEditBarBottomConstraint.constant() - editBarSize.height(),
                     editBarSize.width(), editBarSize.height()));
    else
        place(o.editBar, rectOf(toolBarFrame.right() + kGap, toolBarFrame.bottom() - editBarSize.height(),
                                editBarSize.width(), editBarSize.height()));

    // The browser above the tool bar, as wide as it.
    const double browserHeight = c.browserContainerHeightConstraint.constant();
    place(o.browserContainerView, rectOf(toolBarFrame.left(), toolBarFrame.top() - kGap - browserHeight,
                                         toolBarFrame.width(), browserHeight));
    place(o.browserView, rectOf(0, 0, toolBarFrame.width(), browserHeight));
    const double headerHeight = std::min(browserHeight, c.browserHeaderHeightConstraint.constant());
    place(o.browserHeader, rectOf(0, 0, toolBarFrame.width(), headerHeight));
    place(o.browserCollectionView,
          rectOf(0, headerHeight, toolBarFrame.width(), browserHeight - headerHeight));

    // The tool edit bar under the home bar, at the left.
    const QRectF homeBarFrame = o.homeBar->geometry();
    // Its buttons stand in a row: the value is the row's length.
    place(o.toolEditBar, rectOf(left, homeBarFrame.bottom() + m, c.toolEditBarHeight.constant(),
                                hint(o.toolEditBar).height()));

    // The view bar at the top right, the camera view and the compass under it.
    const double viewBarWidth = hint(o.viewBar).width();
    const QRectF viewBarFrame =
        rectOf(right - viewBarWidth, top, viewBarWidth, c.viewBarHeightConstraint.constant());
    place(o.viewBar, viewBarFrame);
    const double cameraWidth = hint(o.cameraView).width();
    const QRectF cameraFrame = rectOf(right - cameraWidth, viewBarFrame.bottom() + m, cameraWidth,
                                      c.cameraViewHeightConstraint.valueOr(hint(o.cameraView).height()));
    place(o.cameraView, cameraFrame);
    place(o.compassView, rectOf(right - kCompassSide, cameraFrame.bottom() + m, kCompassSide, kCompassSide));
    place(o.compassImageView, rectOf(kCompassInset, kCompassInset, kCompassSide - 2 * kCompassInset,
                                     kCompassSide - 2 * kCompassInset));

    // The round buttons left of the view bar: home, tutorial, developer.
    double buttonX = viewBarFrame.left() - m - kRoundButtonSide;
    for (QWidget* button : {static_cast<QWidget*>(o.homeButton), static_cast<QWidget*>(o.tutorialButton),
                            static_cast<QWidget*>(o.developerButton)}) {
        place(button, rectOf(buttonX, top, kRoundButtonSide, kRoundButtonSide));
        buttonX -= m + kRoundButtonSide;
    }

    // The selection's menu at the right edge, centred; the copy left of its top; the
    // rename field at the bottom.
    const double menuWidth = c.contextualMenuWidthConstraint.constant();
    const double menuHeight = c.contextualMenuHeightConstraint.constant();
    const QRectF menuFrame =
        rectOf(W - safe.right() - c.contextualMenuRightConstraint.constant() - menuWidth,
               (H - menuHeight) / 2 + c.contextualMenuCenterYConstraint.constant(), menuWidth, menuHeight);
    place(o.contextualMenu, menuFrame);
    const QSizeF copySize = hint(o.copyView);
    place(o.copyView, rectOf(menuFrame.left() - m - copySize.width(), menuFrame.top(), copySize.width(),
                             copySize.height()));
    const QSizeF renameSize = hint(o.renameView);
    const double renameWidth = std::min(W - 2 * m, std::max(renameSize.width(), W / 2));
    place(o.renameView, rectOf((W - renameWidth) / 2,
                               bottom - m - c.renameViewBottomConstraint.constant() - renameSize.height(),
                               renameWidth, renameSize.height()));

    // The pad and the scale at the bottom left, above the tool bar; the area at the top
    // centre; the messages in the middle.
    place(o.directionalPad, rectOf(left, toolBarFrame.top() - m - kDirectionalPadSide, kDirectionalPadSide,
                                   kDirectionalPadSide));
    const QSizeF scaleSize = hint(o.scaleView);
    place(o.scaleView,
          rectOf(left, toolBarFrame.top() - m - scaleSize.height(), scaleSize.width(), scaleSize.height()));
    const QSizeF surfaceSize = hint(o.surfaceView);
    place(o.surfaceView, rectOf((W - surfaceSize.width()) / 2, 0, surfaceSize.width(), surfaceSize.height()));
    const QSizeF infoSize = hint(o.infoView);
    place(o.infoView, rectOf((W - infoSize.width()) / 2, (H - infoSize.height()) / 2, infoSize.width(),
                             infoSize.height()));

    // The settings centred, their bottom at the view's bottom plus the bottom constraint
    // (above the tool bar while it is off); the screenshot bar along the bottom edge.
    const double settingsWidth = std::min(W - 2 * m, kSettingsViewMaxWidth);
    const double settingsHeight = c.settingsViewHeightConstraint.constant();
    const double settingsBottom = c.settingsViewBottomConstraint.isActive()
                                      ? H + c.settingsViewBottomConstraint.constant()
                                      : toolBarFrame.top() - m;
    place(o.settingsView,
          rectOf((W - settingsWidth) / 2, settingsBottom - settingsHeight, settingsWidth, settingsHeight));
    const double screenshotHeight = c.screenshotViewHeightConstraint.constant();
    place(o.screenshotView, rectOf(0, H - screenshotHeight, W, screenshotHeight));
}

} // namespace editor
