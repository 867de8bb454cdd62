#pragma once
// The material detail the editor lays over the catalogue grid when a material is tapped,
// or when the pipette picked a surface with an overlay colour: the thumbnail tinted with
// the colour the next drop will carry, the title, a favourite star, the VR button and the
// row of colour swatches with which the user chooses that colour.
//
// The overlay colour lives in the core: the swatches set it, the back button clears it
// (always, with or without a delegate), and the thumbnail and the star follow it: the
// core's colour when it has one, else the material's own colour when it has one, else
// none. The editor sets isCustomTexture and textureDetail, then calls updateDetail and
// setHeaderTitle.
//
// Owned by its parent (the browser view); main thread.

#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/Types.h"
#include "GUI/EditorPanels/BrowserDelegate.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/EditorPanels/ColorViewDelegate.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

class ColorView;

class DetailTextureView : public NibBacked<QWidget>, public ColorViewDelegate {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kPipetteTitle{"DETAIL_VIEW_PIPETTE_CUSTOM_TEXTURE_TITLE"};
    static constexpr const char* kBackImage = "header_blue_back_icon";
    static constexpr const char* kVrImage = "detail_black_vr_icon";
    static constexpr const char* kStarSymbol = "star";
    static constexpr const char* kStarFillSymbol = "star.fill";
    // isFavoriteMaterial's answer for a material (with that colour) that is not a favourite.
    static constexpr int kNotFavorite = -1;
    // The colour pickers' position stored with a favourite that has a colour, and without.
    static constexpr int kColoredIndex = 0;
    static constexpr int kUncoloredIndex = -1;
    static constexpr double kImageCornerRadius = 5;
    static constexpr double kDescriptionCornerRadius = 9;
    static constexpr int kThumbnailHeight = 160;
    static constexpr int kRoundButtonSide = 36;

    explicit DetailTextureView(QWidget* parent = nullptr);

    QWidget* contentView() const { return view(); }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::Button* backButton() const { return backButton_; }
    toolkit::Button* titleButton() const { return titleButton_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    ColorView* colorView() const { return colorView_; }
    toolkit::StyledView* descriptionView() const { return descriptionView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* subcategoryLabel() const { return subcategoryLabel_; }
    toolkit::AttributedLabel* tagsLabel() const { return tagsLabel_; }
    toolkit::Button* favoriteButton() const { return favoriteButton_; }
    toolkit::Button* vrButton() const { return vrButton_; }

    BrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BrowserDelegate* delegate) { delegate_ = delegate; }

    bool isCustomTexture() const { return isCustomTexture_; }
    void setCustomTexture(bool custom) { isCustomTexture_ = custom; }
    const std::optional<bindings::MaterialInformation>& textureDetail() const { return textureDetail_; }
    void setTextureDetail(std::optional<bindings::MaterialInformation> record) {
        textureDetail_ = std::move(record);
    }

    // The symbol the star shows now ("star" or "star.fill").
    QString favoriteSymbol() const { return favoriteSymbol_; }

    // Shows textureDetail (without one, only the picture is cleared).
    virtual void updateDetail();
    // The header's title on the title button, and on the title label unless it shows ids.
    virtual void setHeaderTitle(const QString& title);

    void didSelectOverlayColor(std::optional<bindings::Rgb> color) override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

    virtual void backButtonTouched();
    virtual void favoriteButtonTouched(QObject* sender);
    virtual void vrButtonTouched();

private:
    QPointer<toolkit::StackView> stackView_;
    QPointer<toolkit::Button> backButton_;
    QPointer<toolkit::Button> titleButton_;
    QPointer<toolkit::ImageView> imageView_;
    QPointer<ColorView> colorView_;
    QPointer<toolkit::StyledView> descriptionView_;
    QPointer<toolkit::AttributedLabel> titleLabel_;
    QPointer<toolkit::AttributedLabel> subcategoryLabel_;
    QPointer<toolkit::AttributedLabel> tagsLabel_;
    QPointer<toolkit::Button> favoriteButton_;
    QPointer<toolkit::Button> vrButton_;

    BrowserDelegatePointer delegate_;
    bool isCustomTexture_ = false;
    std::optional<bindings::MaterialInformation> textureDetail_;
    QString favoriteSymbol_;
};

} // namespace editorpanels
