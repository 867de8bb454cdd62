#pragma once
// The instruction card of a guided-tutorial step: a title, a description, a short action
// line and an animated image, one over the other in a stack, styled by the step's card
// type, with an expand button for animated images. The tutorial mask hangs it beside the
// bot, sizes it, and drives it: it sets itself as delegate, shows the content, applies the
// card type, configures the texts, reads gifRatio, and closes, re-opens or enlarges the
// card through setCardSize.
//
// Built in code: the content view (a white card rounded by 9 points, which does not clip)
// fills the card, and holds the stack and a next button that nothing uses (hidden). The
// card itself paints nothing; its rounded shape carries the shadow. Colours come from the
// palette, fonts from Fonts by pixel size; the sizes of the texts follow the device's
// native screen height (small phones get smaller texts).
//
// Missing animated images are not an error: the card writes a diagnostic line and shows
// an empty image area. Owned by its parent (the mask); main thread.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

#include "GUI/Onboarding/TutorialDelegate.h"
#include "GUI/Onboarding/TutorialTypes.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {
class AttributedLabel;
class Button;
class ImageView;
class StackView;
} // namespace toolkit

namespace onboarding {

class TutorialCard : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 9;
    static constexpr double kGifCornerRadius = 9;
    static constexpr double kExpandButtonCornerRadius = 7;
    static constexpr double kExpandButtonSide = 30;
    static constexpr double kContentMargin = 12;
    static constexpr int kStackSpacing = 8;
    // The gap above the image while one is shown.
    static constexpr double kGifTopMargin = 8;
    // What labels without a font of the card's show in.
    static constexpr double kDefaultLabelFontSize = 17;
    // Kept with the card as its defaults; nothing reads them.
    static constexpr double kDefaultTextSize = 17;
    static constexpr double kTertiaryFontSize = 14;

    // In a main card's description, each placeholder shows the play icon.
    static constexpr const char* kPlayPlaceholder = "%1$@";
    static constexpr const char* kPlayIconName = "playbutton_tutorial_orange_icon";

    // The point sizes of the title, the body and the small texts on a screen of that
    // native height: smaller on the 1136, 1334 and 2436 pixel phones.
    struct TextSizes {
        double title;
        double body;
        double small;
    };
    static TextSizes textSizes(int nativeHeight);

    explicit TutorialCard(QWidget* parent = nullptr);
    ~TutorialCard() override;

    // The card's parts, by the names the mask knows them by.
    toolkit::StyledView* view() const { return view_; }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::AttributedLabel* actionLabel() const { return actionLabel_; }
    toolkit::Button* nextButton() const { return nextButton_; }
    toolkit::ImageView* gifImageView() const { return gifImageView_; }
    toolkit::Button* expandButton() const { return expandButton_; }
    toolkit::LayoutValue& gifImageViewTopConstraint() { return gifImageViewTopConstraint_; }
    const toolkit::LayoutValue& gifImageViewTopConstraint() const { return gifImageViewTopConstraint_; }

    CardType cardType() const { return cardType_; }
    void setCardType(CardType type) { cardType_ = type; }
    CardSize cardSize() const { return cardSize_; }

    TutorialDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TutorialDelegate* delegate) { delegate_.set(delegate); }

    // The last texts and image name given to configure.
    const QString& primaryText() const { return primaryText_; }
    const QString& secondaryText() const { return secondaryText_; }
    const QString& tertiaryText() const { return tertiaryText_; }
    const QString& gifImage() const { return gifImage_; }

    QColor primaryTextColor() const { return primaryTextColor_; }
    QColor secondaryTextColor() const { return secondaryTextColor_; }
    double primaryTextSize() const { return primaryTextSize_; }
    double secondaryTextSize() const { return secondaryTextSize_; }
    const std::optional<QFont>& primaryFont() const { return primaryFont_; }
    const std::optional<QFont>& secondaryFont() const { return secondaryFont_; }
    const QFont& tertiaryFont() const { return tertiaryFont_; }

    // Width ÷ height of the animated image; none until one was loaded.
    std::optional<double> gifRatio() const { return gifRatio_; }

    // Where loadGif looks for "<name>.gif": the application's image folders when unset.
    void setGifResolver(toolkit::ImageStore::Resolver resolver) { gifResolver_ = std::move(resolver); }

    // Hides what the type does not use; shows nothing.
    void applyCardType(CardType type);
    // Keeps the texts, sets them on the labels the type uses, and gives the title and the
    // description the type's colours and fonts (a gif card loads its image instead; next
    // and bot cards keep the previous colours and fonts).
    void configure(CardType type, const QString& primaryText, const QString& secondaryText,
                   const QString& tertiaryText, const QString& gifImage);
    // The stack hides with `hideContent`; the expand button shows only on a gif card that
    // is not small.
    void setCardSize(CardType type, CardSize size, bool hideContent);
    // The title, the action line, the description, the image and the expand button
    // together.
    void setContentHidden(bool hidden);
    // Writes "gifName: <name>"; then shows the animated image "<name>.gif" playing in a
    // loop, rounded, with the gap above it, and records its ratio; or, when there is
    // none, writes "Le gif n'existe pas" and changes nothing else.
    void loadGif(const QString& name);
    // The expand button's action: tells the delegate, with the button.
    void expandButtonTouched();

    void layoutSubviews() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupView();
    void buildContentView();
    void applyStyle();
    void clipGifImageView();

    toolkit::StyledView* view_ = nullptr;
    toolkit::StackView* stackView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    toolkit::AttributedLabel* actionLabel_ = nullptr;
    toolkit::Button* nextButton_ = nullptr;
    QWidget* gifTopGap_ = nullptr;
    toolkit::ImageView* gifImageView_ = nullptr;
    toolkit::Button* expandButton_ = nullptr;
    toolkit::LayoutValue gifImageViewTopConstraint_{this, QStringLiteral("gifImageViewTop"), kGifTopMargin};

    CardType cardType_ = CardType::Main;
    CardSize cardSize_ = CardSize::Normal;
    TutorialDelegateRef delegate_;
    QString primaryText_;
    QString secondaryText_;
    QString tertiaryText_;
    QString gifImage_;
    QColor primaryTextColor_;
    QColor secondaryTextColor_;
    double primaryTextSize_ = kDefaultTextSize;
    double secondaryTextSize_ = kDefaultTextSize;
    std::optional<QFont> primaryFont_;
    std::optional<QFont> secondaryFont_;
    QFont tertiaryFont_;
    std::optional<double> gifRatio_;
    double gifCornerRadius_ = 0;
    toolkit::ImageStore::Resolver gifResolver_;
};

} // namespace onboarding
