#pragma once
// The round close button that the tutorial mask puts on the corner of a step's card: a
// dark blue disc with a white ring of 2 points and a white cross. A click writes a
// diagnostic line and tells the delegate (the mask), which closes the card.
//
// The disc is the content view, kept the button's size and round (radius half its width)
// at every change of size; the cross's image view takes clicks like the rest of the
// button. Owned by its parent; main thread.

#include <QSize>

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Toolkit/Button.h"

namespace toolkit {
class ImageView;
class StyledView;
} // namespace toolkit

namespace onboarding {

class TutoCloseButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kBorderWidth = 2;
    static constexpr double kDefaultSide = 30;
    // The cross's share of the button's side.
    static constexpr double kSymbolShare = 0.5;
    static constexpr const char* kSymbolName = "xmark";

    explicit TutoCloseButton(QWidget* parent = nullptr);

    toolkit::StyledView* view() const { return view_; }
    toolkit::ImageView* closeImageView() const { return closeImageView_; }

    TutorialDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TutorialDelegate* delegate) { delegate_.set(delegate); }

    // The button's action: the diagnostic line, then the delegate, with the button.
    void closeButtonTouched();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    toolkit::StyledView* view_;
    toolkit::ImageView* closeImageView_;
    TutorialDelegateRef delegate_;
};

} // namespace onboarding
