#pragma once
// A spotlight hint: a full-window overlay that points the user at one control. A tinted
// backdrop (a disc around the control, or the whole window) with a round hole over the
// control, a white holder disc carrying a picture of the control in the hole, a ripple
// pulsing round it, a title and a description above or below it, and on request a skip
// button. A click closes it with a short fade and tells the delegate; a click on the
// control's holder may be passed on to the control (tap-through).
//
// The backdrop, the ripple, the holder and the control's picture are painted by the
// showcase: only the backdrop is clipped by its hole (even-odd), the ripple, holder and
// picture lie over it, and the rest of the overlay is clear. The instruction view and the
// skip button are children; on a pad the instructions sit in `backgroundView()`, a
// transparent child with the backdrop's frame that scales and fades as the backdrop does.
// A transparent child over the holder (the hidden holder) takes the clicks meant for the
// control; the control itself never sees them, and tap-through is the showcase's choice.
//
// Created, configured (settings, then one target setter), shown once and thrown away. It
// attaches to the key window's stacking mask slot (several may stand at once, as the
// tutorial's masks do) and is then owned by that window's overlay host; before, and when
// it cannot be shown, by its creator, who keeps a QPointer. Showing needs a window, a
// target and a backdrop colour: without one nothing shows and the completion still runs,
// so no caller waits. From the start of its dismissal it takes no clicks, and a later
// dismissal does nothing. The ripple loop rests while the application is inactive. Main
// thread.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "GUI/Toolkit/ViewStyle.h"
#include "GUI/Tutorial/MaterialShowcaseDelegate.h"

namespace toolkit {
class AppLifecycle;
class BarButtonItem;
class Button;
class CollectionView;
class GestureRecognizer;
class TabBar;
class TableView;
class Window;
} // namespace toolkit

namespace onboarding {
class MaterialShowcaseInstructionView;
}

namespace tutorial {

// The largest of the distances from `point` to the four corners of `rect`; a rectangle
// of no size gives the distance to its origin.
double furthestCornerDistance(QPointF point, const QRectF& rect);

enum class BackgroundTypeStyle { Circle = 0, Full = 1 };
enum class SkipButtonStyle { Image = 0, Title = 1 };
enum class SkipButtonPosition {
    TopRight = 0,
    TopLeft = 1,
    BottomLeft = 2,
    BottomRight = 3,
    BelowInstruction = 4
};

// The enumerations from their raw values; none outside the range.
std::optional<BackgroundTypeStyle> backgroundTypeStyleFromRaw(int raw);
std::optional<SkipButtonStyle> skipButtonStyleFromRaw(int raw);
std::optional<SkipButtonPosition> skipButtonPositionFromRaw(int raw);

class MaterialShowcase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(double rippleAlpha READ rippleAlpha WRITE setRippleAlpha)
    Q_PROPERTY(double rippleScale READ rippleScale WRITE setRippleScale)
    Q_PROPERTY(double holderScale READ holderScale WRITE setHolderScale)
    Q_PROPERTY(double backdropScale READ backdropScale WRITE setBackdropScale)
    Q_PROPERTY(QPointF backdropCentre READ backdropCentre WRITE setBackdropCentre)
    Q_PROPERTY(double backdropAlpha READ backdropAlpha WRITE setBackdropAlpha)
public:
    // --- Fixed values (points, seconds).
    static constexpr double TARGET_HOLDER_RADIUS = 44;
    static constexpr double TEXT_CENTER_OFFSET = 64;
    static constexpr double LABEL_MARGIN = 40;
    static constexpr double TARGET_PADDING = 20;
    static constexpr double SKIP_BUTTON_MARGIN = 16;
    static constexpr double SKIP_BUTTON_CONTENT_INSET = 8;
    static constexpr double SKIP_BUTTON_BORDER_WIDTH = 1;
    static constexpr double SKIP_BUTTON_CORNER_RADIUS = 4;
    static constexpr double LABEL_DEFAULT_HEIGHT = 50;
    static constexpr const char* kBackgroundDefaultHex = "#2196F3";
    static QColor BACKGROUND_DEFAULT_COLOR();
    static QColor TARGET_HOLDER_COLOR() { return QColor(Qt::white); }
    static constexpr double ANI_COMEIN_DURATION = 0.5;
    static constexpr double ANI_GOOUT_DURATION = 0.5;
    static constexpr double ANI_TARGET_HOLDER_SCALE = 2.2;
    static QColor ANI_RIPPLE_COLOR() { return QColor(Qt::white); }

    // Values of the layout and the animations.
    static constexpr double kPadBackgroundRadius = 300;
    static constexpr double kBackgroundRadiusPadding = 40;
    static constexpr double kTargetSquareFactor = 1.1;
    static constexpr int kTallPadNativeHeight = 2732;
    static constexpr double kTallPadTextShift = 30;
    static constexpr double kTopSkipButtonWidthShare = 0.13;
    static constexpr double kSkipButtonInset = 8;
    // The margins of the layout guide the skip button keeps to, inside the safe area.
    static constexpr double kLayoutMargin = 8;
    static constexpr double kDefaultBackgroundAlpha = 0.96;
    static constexpr double kDefaultRippleScale = 1.6;
    static constexpr double kRippleDuration = 1.0;
    static constexpr double kRippleAlpha = 0.5;
    static constexpr double kPulseGrowth = 1.1;
    static constexpr double kDismissFirstShare = 0.6;
    static constexpr double kDismissHolderScale = 0.4;
    static constexpr double kDismissBackdropScale = 1.3;
    static constexpr double kShadowRadius = 5;
    static constexpr double kShadowOpacity = 0.5;
    static constexpr const char* kOutOfRangeLine = "The tab bar item index is out of range";

    // Over the main screen's bounds, clear; with a key window, attached to it later and
    // given the default appearance.
    MaterialShowcase();
    ~MaterialShowcase() override;

    // --- Settings.
    SkipButtonStyle skipButtonType = SkipButtonStyle::Image;
    SkipButtonPosition skipButtonPosition = SkipButtonPosition::TopRight;
    const QString& skipButtonImage() const { return skipButtonImage_; }
    // Makes the skip button an image button.
    void setSkipButtonImage(const QString& name);
    const QString& skipButtonTitle() const { return skipButtonTitle_; }
    // Makes the skip button a title button.
    void setSkipButtonTitle(const QString& title);
    double backgroundAlpha = 1.0;
    std::optional<QColor> backgroundPromptColor;
    double backgroundPromptColorAlpha = 0.0;
    BackgroundTypeStyle backgroundViewType = BackgroundTypeStyle::Circle;
    // Negative: computed from the device and the instructions.
    double backgroundRadius = -1.0;
    bool isTapRecognizerForTargetView = false;
    bool shouldSetTintColor = true;
    std::optional<QColor> targetTintColor;
    double targetHolderRadius = 0.0;
    std::optional<QColor> targetHolderColor;
    std::optional<QString> primaryText;
    std::optional<QString> secondaryText;
    std::optional<QColor> primaryTextColor;
    std::optional<QColor> secondaryTextColor;
    double primaryTextSize = 0.0;
    double secondaryTextSize = 0.0;
    std::optional<QFont> primaryTextFont;
    std::optional<QFont> secondaryTextFont;
    Qt::Alignment primaryTextAlignment = Qt::AlignLeft;
    Qt::Alignment secondaryTextAlignment = Qt::AlignLeft;
    double aniComeInDuration = 0.0;
    double aniGoOutDuration = 0.0;
    double aniRippleScale = 0.0;
    std::optional<QColor> aniRippleColor;
    MaterialShowcaseDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MaterialShowcaseDelegate* delegate) { delegate_.set(delegate); }

    // Run by the skip button.
    std::function<void()> skipButton;

    // --- Views and painted parts, none before showing (the container from construction).
    toolkit::Window* containerView() const;
    QWidget* targetView() const { return targetView_; }
    toolkit::Button* closeButton() const { return closeButton_; }
    QWidget* backgroundView() const { return backgroundView_; }
    QWidget* hiddenTargetHolderView() const { return hiddenTargetHolderView_; }
    onboarding::MaterialShowcaseInstructionView* instructionView() const { return instructionView_; }
    // Frames in the overlay's points, at rest (before scales).
    std::optional<QRectF> targetRippleFrame() const { return rippleFrame_; }
    std::optional<QRectF> targetHolderFrame() const { return holderFrame_; }
    std::optional<QRectF> targetCopyFrame() const { return copyFrame_; }
    const QImage& targetCopy() const { return targetCopy_; }
    // The backdrop at rest and its hole (centre and radius in the overlay's points).
    std::optional<QRectF> backgroundFrame() const { return backdropFrame_; }
    std::optional<QPointF> holeCentre() const;
    double holeRadius() const { return holeRadius_; }
    std::optional<toolkit::Shadow> backgroundShadow() const { return backdropShadow_; }

    // --- Targets.
    // A label gives its text colour, a button its normal title colour, another view its
    // tint, as the target's tint and the backdrop's colour.
    void setTargetViewWithView(QWidget* view);
    // With tap-through the button is clicked after a dismissal by a click on the target.
    void setTargetViewWithButton(toolkit::Button* button, bool tapThrough);
    // The item's widget on its bar; an item off screen changes nothing. With tap-through
    // the item is triggered.
    void setTargetViewWithBarButtonItem(toolkit::BarButtonItem* item, bool tapThrough);
    // The bar's interactive item widgets, left to right; an index outside them writes
    // kOutOfRangeLine and changes nothing. With tap-through the item is selected.
    void setTargetViewWithTabBar(toolkit::TabBar* tabBar, int itemIndex, bool tapThrough);
    // The visible cell (none when it is not), holder radius 0.
    void setTargetViewWithTableView(toolkit::TableView* tableView, int section, int row);
    void setTargetViewWithCollectionView(toolkit::CollectionView* collectionView, int section, int item);

    // --- Showing and dismissing.
    // Builds the overlay, attaches it, shrinks the backdrop onto the holder and brings it
    // in (at once when not animated, then without ripple loop); `completion` runs right
    // after the animation has started.
    void showWithAnimated(bool animated, bool hasShadow, bool hasSkipButton,
                          const std::function<void()>& completion = {});
    // Will, the go-out (or the removal at once), did, then tap-through when the target
    // was clicked. Once only.
    void completeShowcaseWithAnimated(bool animated, bool didTapTarget);
    // The recognizers' action: the hidden holder's means the target was clicked.
    void tapGestureSelectorWithTapGesture(toolkit::GestureRecognizer& gesture);
    // The skip button's action: runs skipButton; the showcase stays.
    void dismissTutorialButtonDidTouch();
    bool isDismissing() const { return dismissing_; }
    bool isRippling() const { return rippleRunning_; }

    // The showcases on the key window, oldest first; none without one.
    static QList<MaterialShowcase*> showcasesOnKeyWindow();

    // --- Layout steps of showing (public for their tests).
    void buildOverlay();
    void placeRipple(QPointF centre);
    void placeHolder(QPointF centre);
    void placeTargetCopy(QPointF centre);
    void placeBackground();
    double defaultBackgroundRadius() const;
    void cutTargetHole(double radius);
    void placeInstructions(QPointF centre);
    void addSkipButton();

    // --- Painted state.
    double alpha() const;
    void setAlpha(double alpha);
    double rippleAlpha() const { return rippleAlpha_; }
    void setRippleAlpha(double alpha);
    double rippleScale() const { return rippleScale_; }
    void setRippleScale(double scale);
    double holderScale() const { return holderScale_; }
    void setHolderScale(double scale);
    double backdropScale() const { return backdropScale_; }
    void setBackdropScale(double scale);
    QPointF backdropCentre() const { return backdropCentre_; }
    void setBackdropCentre(QPointF centre);
    double backdropAlpha() const { return backdropAlpha_; }
    void setBackdropAlpha(double alpha);
    // The backdrop's even-odd path in its own coordinates (its rectangle and the hole).
    QPainterPath backdropPath() const;
    // The box the ripple loop repaints.
    QRect rippleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyDefaultAppearance();
    void takeColourOf(QWidget* view);
    QPointF targetCentre() const;
    void layoutSkipButton();
    void syncBackgroundView();
    void addTapRecognizers();
    void startRippleLoop();
    void updateRippleLoop();
    void watchApplication();
    void removeEverything();

    QPointer<toolkit::Window> containerView_;
    QPointer<QWidget> targetView_;
    toolkit::Button* closeButton_ = nullptr;
    QWidget* backgroundView_ = nullptr;
    QWidget* hiddenTargetHolderView_ = nullptr;
    onboarding::MaterialShowcaseInstructionView* instructionView_ = nullptr;
    std::function<void()> onTapThrough_;
    QString skipButtonImage_ = QStringLiteral("HintClose");
    QString skipButtonTitle_;

    std::optional<QRectF> rippleFrame_;
    std::optional<QRectF> holderFrame_;
    std::optional<QRectF> copyFrame_;
    QImage targetCopy_;
    std::optional<QRectF> backdropFrame_;
    QPointF holeLocalCentre_;
    double holeRadius_ = 0;
    std::optional<toolkit::Shadow> backdropShadow_;

    double rippleAlpha_ = 0;
    double rippleScale_ = 1;
    double holderScale_ = 1;
    double backdropScale_ = 1;
    QPointF backdropCentre_;
    double backdropAlpha_ = 1;

    bool shown_ = false;
    bool dismissing_ = false;
    bool rippleWanted_ = false;
    bool rippleRunning_ = false;
    bool applicationInactive_ = false;
    toolkit::AppLifecycle* lifecycle_ = nullptr;

    MaterialShowcaseDelegateRef delegate_;
};

} // namespace tutorial
