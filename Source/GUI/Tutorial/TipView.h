#pragma once
// One page of a help tip: its picture, then, when the page has them, a subtitle, a
// description and a numbered list, and last a button asking for the tip's video. The help
// screens make one page per picture of a Tip, fill the picture and the texts, show the
// containers the page uses and call showTips() for its list; the page itself only styles
// its parts, builds the list's rows and passes the video button's click to its delegate.
//
// Built in code, as the page's layout file gives it: the content view fills the page and
// holds a scroll view whose column stacks the picture's container, the subtitle's and the
// description's containers, the list area (the tip list, and over it the rows' area with
// its stack and its height value) and the video button's container. Hidden containers
// take no room. Owned by its parent; main thread.

#include <QStringList>
#include <QWidget>

#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Tutorial/HelpDelegate.h"

class QScrollArea;

namespace toolkit {
class AttributedLabel;
class Button;
class ImageView;
class StackView;
} // namespace toolkit

namespace onboarding {
class TipList;
}

namespace tutorial {

class TipView : public QWidget, public toolkit::Layoutable {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kVideoButtonTitle{"HELP_PAGE_VIDEO_BUTTON_TITLE"};
    static constexpr double kCornerRadius = 5;
    // The rows' stack sits 8 points below the top of its area and 8 above its bottom.
    static constexpr double kRowsPadding = 8;
    static constexpr int kRowSpacing = 4;
    static constexpr int kMargin = 16;
    static constexpr int kSpacing = 12;
    static constexpr int kPictureHeight = 220;
    static constexpr double kSubtitlePoints = 20;
    static constexpr double kDescriptionPoints = 16;
    static constexpr double kButtonPoints = 16;
    static constexpr int kButtonHeight = 44;

    explicit TipView(QWidget* parent = nullptr);
    ~TipView() override;

    QScrollArea* scrollView() const { return scrollView_; }
    QWidget* imageContainer() const { return imageContainer_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    QWidget* subtitleContainer() const { return subtitleContainer_; }
    toolkit::AttributedLabel* subtitleLabel() const { return subtitleLabel_; }
    QWidget* descriptionContainer() const { return descriptionContainer_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    onboarding::TipList* tipList() const { return tipList_; }
    QWidget* tutorialContainer() const { return tutorialContainer_; }
    toolkit::Button* tutorialButton() const { return tutorialButton_; }
    QWidget* subTipView() const { return subTipView_; }
    toolkit::StackView* stackView() const { return stackView_; }
    QWidget* view() const { return view_; }

    // The height of the rows' area.
    toolkit::LayoutValue subTipViewHeightConstraint{this, QStringLiteral("subTipViewHeight"), 0};

    HelpDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(HelpDelegate* delegate) { delegate_.set(delegate); }

    // Rounds the picture and the button, hides the subtitle's and the description's
    // containers and the list, and titles the button.
    void setupView();
    // Shows the list and appends one numbered row per text, numbered from 1 and as wide as
    // the stack; then the rows' area takes the stack's fitted height and its padding.
    void showTips(const QStringList& texts);
    // The video button's action: tells the delegate, with the button.
    void tutorialButtonTouched();

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void roundImageView();

    QWidget* view_ = nullptr;
    QScrollArea* scrollView_ = nullptr;
    QWidget* imageContainer_ = nullptr;
    toolkit::ImageView* imageView_ = nullptr;
    QWidget* subtitleContainer_ = nullptr;
    toolkit::AttributedLabel* subtitleLabel_ = nullptr;
    QWidget* descriptionContainer_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    onboarding::TipList* tipList_ = nullptr;
    QWidget* tutorialContainer_ = nullptr;
    toolkit::Button* tutorialButton_ = nullptr;
    QWidget* subTipView_ = nullptr;
    toolkit::StackView* stackView_ = nullptr;
    HelpDelegateRef delegate_;
};

} // namespace tutorial
