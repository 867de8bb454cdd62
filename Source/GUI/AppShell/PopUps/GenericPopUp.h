#pragma once
// A framed pop-up that a screen lays over its whole view: a white veil (95 %), and in the
// middle a frame in the main colour, white-bordered and rounded by 27 points, with a white
// content area for the screen's own views, a mascot picture beside it, and the title strip
// on the frame's top edge.
//
// The presenting screen makes it with its view's size, sets the delegate, the title and
// the complementary callback as it needs, puts its views into contentView(), adds it as a
// child of its view and later closes it with discardPopUp(). Nothing in the pop-up closes
// it by itself; dismissTargetReceiverView() is the area whose clicks a screen may take as
// "close". The four layout values and the mascot picture are for the screen to adjust;
// the pop-up only reads them.
//
// Closing fades it out in 0.3 s, takes it out of its parent, tells the delegate and
// deletes it later (it belongs to nobody once out of its parent). A fade interrupted by
// another animation of its alpha leaves it in place, transparent, and tells no one.
// Owned by its parent; main thread.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "GUI/AppShell/PopUps/PopUpDelegate.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class ImageView;
} // namespace toolkit

namespace shell {

class SmallTitleView;

class GenericPopUp : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr double kVeilAlpha = 0.95;
    static constexpr double kFrameRadius = 27;
    static constexpr double kFrameBorderWidth = 4;
    static constexpr double kShadowOpacity = 0.35;
    static constexpr double kShadowRadius = 6;
    static constexpr double kShadowOffsetY = 2;
    static constexpr double kFadeDuration = 0.3;
    // The frame's largest size, and its least distance from the pop-up's edges.
    static constexpr double kFrameMaxWidth = 440;
    static constexpr double kFrameMaxHeight = 320;
    static constexpr double kSideMargin = 20;
    static constexpr double kTopMargin = 50;
    // The content area's distance from the frame's sides and bottom; its top leaves room
    // for the part of the title strip that stands on the frame.
    static constexpr double kContentInset = 14;
    static constexpr double kStackSpacing = 10;
    static constexpr double kContentRadius = kFrameRadius - kContentInset;
    // Room the stack keeps around what it holds, so the frame's shadow is not cut.
    static constexpr double kStackPadding = 16;
    // Initial layout values: the strip's centre on the frame's top edge, the stack a
    // little below the middle to balance the strip, no mascot.
    static constexpr double kTitleOverlap = 26;
    static constexpr double kStackOffset = 16;
    static constexpr double kImageSize = 96;

    explicit GenericPopUp(QWidget* parent = nullptr);
    explicit GenericPopUp(const QRect& frame, QWidget* parent = nullptr);

    std::optional<QString> title() const { return title_; }
    // Writes the title into the strip; none empties it.
    void setTitle(const std::optional<QString>& title);

    PopUpDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PopUpDelegate* delegate) { delegate_ = delegate; }

    // Run when the pop-up closes for any reason but a rotation.
    const std::function<void()>& complementaryCallback() const { return complementaryCallback_; }
    void setComplementaryCallback(std::function<void()> callback) {
        complementaryCallback_ = std::move(callback);
    }

    // Closes the pop-up: the complementary callback first unless `isRotate`, then the fade.
    void discardPopUp(bool isRotate);

    toolkit::ImageView* mascotImageView() const { return mascotImageView_; }
    QWidget* stackView() const { return stackView_; }
    toolkit::StyledView* containerView() const { return containerView_; }
    SmallTitleView* smallTitleView() const { return smallTitleView_; }
    toolkit::StyledView* contentView() const { return contentView_; }
    QWidget* dismissTargetReceiverView() const { return dismissTargetReceiverView_; }
    // The veil loaded into the pop-up, which follows its bounds.
    toolkit::StyledView* view() const { return view_; }

    // Where the strip's bottom stands below the stack's top (negative: the strip overlaps
    // the frame). Used while smallTitleViewVerticalCenterConstraint is inactive.
    toolkit::LayoutValue& smallTitleViewStackViewConstraint() { return smallTitleViewStackViewConstraint_; }
    // When active, the strip's centre stands this far below the pop-up's centre instead.
    toolkit::LayoutValue& smallTitleViewVerticalCenterConstraint() {
        return smallTitleViewVerticalCenterConstraint_;
    }
    // The stack's centre below the pop-up's centre.
    toolkit::LayoutValue& stackViewVerticalCenterConstraint() { return stackViewVerticalCenterConstraint_; }
    // The mascot's side, while active; without it the frame stands alone in the stack.
    toolkit::LayoutValue& imageSizeConstraint() { return imageSizeConstraint_; }

    void layoutSubviews() override;

private:
    void setupView();

    toolkit::StyledView* view_;
    QWidget* dismissTargetReceiverView_;
    QWidget* stackView_;
    toolkit::ImageView* mascotImageView_;
    toolkit::StyledView* containerView_;
    toolkit::StyledView* contentView_;
    SmallTitleView* smallTitleView_;
    toolkit::LayoutValue smallTitleViewStackViewConstraint_;
    toolkit::LayoutValue smallTitleViewVerticalCenterConstraint_;
    toolkit::LayoutValue stackViewVerticalCenterConstraint_;
    toolkit::LayoutValue imageSizeConstraint_;
    std::optional<QString> title_;
    PopUpDelegatePointer delegate_;
    std::function<void()> complementaryCallback_;
};

} // namespace shell
