/*
 * Shows one material with its thumbnail, texts, favourite star, VR button and colour swatches, and
 * lets the user recolour or favourite it. The constructor builds the widgets through setupView;
 * updateDetail then fills the picture and the star from textureDetail_ and from the overlay colour
 * kept by the core. Choosing a swatch or tapping the star changes the core first and then calls
 * updateDetail, so the view reads back the stored state. Back and VR taps go to the delegate, if
 * there is one.
 */
#include "GUI/EditorPanels/DetailTextureView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Application.h"
#include "GUI/EditorPanels/ColorControl.h"
#include "GUI/EditorPanels/ColorView.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/ImageOps.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

constexpr int kTextureDetailMargin = 12;
constexpr int kTextureDetailSpacing = 10;
constexpr int kTextureDetailTitleRowHeight = 44;
constexpr int kTextureDetailTitlePoints = 17;
constexpr int kTextureDetailTextPoints = 15;
// What the subcategory line shows: it keeps its height with no text to show.
constexpr const char* kTextureDetailSubcategoryBlanks = "   ";

// Shared shape of the back, favourite and VR buttons; the fixed side keeps a layout from
// stretching them.
toolkit::Button* textureDetailRoundButton(QWidget* parent, const char* name) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(DetailTextureView::kRoundButtonSide, DetailTextureView::kRoundButtonSide);
    button->setBackgroundColor(Qt::transparent);
    return button;
}

toolkit::AttributedLabel* textureDetailLabel(QWidget* parent, const char* name, int points) {
    auto* made = new toolkit::AttributedLabel(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setFont(toolkit::Fonts::system(points));
    made->setTextColor(Qt::white);
    return made;
}

QImage textureDetailTinted(const QImage& picture, const bindings::Rgb& color) {
    return toolkit::ImageOps::colorized(picture, ColorControl::toQColor(color));
}

} // namespace

DetailTextureView::DetailTextureView(QWidget* parent) : NibBacked<QWidget>(parent) {
    setObjectName(QStringLiteral("DetailTextureView"));
    // While the constructor runs, virtual calls stop at this class, so a subclass's setupView or
    // loadViewFromNib is not reached from here.
    setupView();
}

QWidget* DetailTextureView::loadViewFromNib() {
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("contentView"));
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical, content);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setSpacing(kTextureDetailSpacing);

    auto* titleRow = new QWidget(stackView_);
    titleRow->setObjectName(QStringLiteral("titleRow"));
    titleRow->setFixedHeight(kTextureDetailTitleRowHeight);
    backButton_ = textureDetailRoundButton(titleRow, "backButton");
    titleButton_ = new toolkit::Button(titleRow);
    titleButton_->setObjectName(QStringLiteral("titleButton"));
    titleButton_->setBackgroundColor(Qt::transparent);
    titleButton_->setTitleColor(Qt::black);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(kTextureDetailMargin, 0, kTextureDetailMargin, 0);
    titleLayout->addWidget(backButton_);
    // Stretch 1 gives the title the width that the fixed back button leaves.
    titleLayout->addWidget(titleButton_, 1);

    imageView_ = new toolkit::ImageView(stackView_);
    imageView_->setObjectName(QStringLiteral("imageView"));
    imageView_->setContentMode(toolkit::ImageView::ContentMode::AspectFill);
    imageView_->setFixedHeight(kThumbnailHeight);

    descriptionView_ = new toolkit::StyledView(stackView_);
    descriptionView_->setObjectName(QStringLiteral("descriptionView"));
    titleLabel_ = textureDetailLabel(descriptionView_, "titleLabel", kTextureDetailTitlePoints);
    subcategoryLabel_ = textureDetailLabel(descriptionView_, "subcategoryLabel", kTextureDetailTextPoints);
    tagsLabel_ = textureDetailLabel(descriptionView_, "tagsLabel", kTextureDetailTextPoints);
    colorView_ = new ColorView(descriptionView_);
    colorView_->setObjectName(QStringLiteral("colorView"));
    // Without this floor a tight column could squeeze the swatches below their preferred height.
    colorView_->setMinimumHeight(colorView_->sizeHint().height());
    favoriteButton_ = textureDetailRoundButton(descriptionView_, "favoriteButton");
    vrButton_ = textureDetailRoundButton(descriptionView_, "vrButton");
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setSpacing(kTextureDetailSpacing);
    buttonRow->addWidget(colorView_, 1);
    buttonRow->addWidget(favoriteButton_);
    buttonRow->addWidget(vrButton_);
    auto* description = new QVBoxLayout(descriptionView_);
    description->setContentsMargins(kTextureDetailMargin, kTextureDetailMargin, kTextureDetailMargin,
                                    kTextureDetailMargin);
    description->setSpacing(kTextureDetailSpacing / 2);
    description->addWidget(titleLabel_);
    description->addWidget(subcategoryLabel_);
    description->addWidget(tagsLabel_);
    description->addLayout(buttonRow);

    stackView_->addArrangedSubview(titleRow);
    stackView_->addArrangedSubview(imageView_);
    stackView_->addArrangedSubview(descriptionView_);
    auto* fill = new QVBoxLayout(content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(stackView_);
    // The stretch takes the spare height below, so the stack stays at the top instead of
    // spreading.
    fill->addStretch(1);
    return content;
}

void DetailTextureView::setupView() {
    // Must come first: colorView_ and the other children are null until loadViewFromNib has run.
    NibBacked<QWidget>::setupView();
    colorView_->setDelegate(this);
    backButton_->setImage(QString::fromLatin1(kBackImage));
    backButton_->setAccessibleName(toolkit::Texts::get(toolkit::TextKey{"TOOLKIT_BACK"}));
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    const QColor main = toolkit::Palette::vmraMainColor().toQColor();
    descriptionView_->setBackgroundColor(main);
    descriptionView_->setCornerRadius(kDescriptionCornerRadius,
                                      toolkit::StyledView::TopLeft | toolkit::StyledView::TopRight);
    vrButton_->setImage(QString::fromLatin1(kVrImage));
    favoriteButton_->setTitleColor(Qt::white);
    // The symbol's name is kept beside the button so that favoriteSymbol() can report it; the two
    // must change together.
    favoriteSymbol_ = QString::fromLatin1(kStarSymbol);
    favoriteButton_->setSymbol(favoriteSymbol_);
    // Filled in by updateDetail, never shown.
    tagsLabel_->hide();

    connect(backButton_, &toolkit::Button::clicked, this, [this] { backButtonTouched(); });
    connect(favoriteButton_, &toolkit::Button::clicked, this,
            [this] { favoriteButtonTouched(favoriteButton_); });
    connect(vrButton_, &toolkit::Button::clicked, this, [this] { vrButtonTouched(); });
}

void DetailTextureView::updateDetail() {
    if (!textureDetail_) {
        imageView_->setImage(QImage());
        return;
    }
    const bindings::MaterialInformation& material = *textureDetail_;
    const QString id = QString::fromStdString(material.getId());
    const bool showsIds = shell::AppGlobals::shared().showsCatalogueIds;
    // With ids on, the label shows the id, and for a custom texture the pipette title before it,
    // as in "Title: 42". With ids off, a custom texture shows the pipette title alone, and for
    // another material the label is left as setHeaderTitle set it.
    if (showsIds) titleLabel_->setText(id);
    if (isCustomTexture_) {
        const QString title = toolkit::Texts::get(kPipetteTitle);
        titleLabel_->setText(showsIds ? QStringLiteral("%1: %2").arg(title, id) : title);
    }
    tagsLabel_->setText(QString::fromStdString(material.getCategoryId()));

    const QImage thumbnail = toolkit::ImageOps::toQImage(material.getMaterialThumbnail());
    bindings::Application* app = shell::AppGlobals::shared().app();
    // The colour is picked in order: the core's overlay, then the material's own colour if it is
    // coloured, then none. With a red overlay on a blue material the thumbnail is tinted red;
    // without the overlay, blue. With no application there is no overlay, but the material's own
    // colour still applies.
    const std::optional<bindings::Rgb> overlay = app ? app->getOverlayColor() : std::nullopt;
    std::optional<bindings::Rgb> shown;
    if (overlay)
        shown = overlay;
    else if (material.getColored())
        shown = material.getOverlayColor();
    imageView_->setImage(shown ? textureDetailTinted(thumbnail, *shown) : thumbnail);
    // The core is asked about the id together with the colour shown, so the star belongs to that
    // pair and may change when the colour does. Without an application it stays hollow.
    const bool favorite = app && app->isFavoriteMaterial(material.getId(), shown) != kNotFavorite;
    favoriteSymbol_ = QString::fromLatin1(favorite ? kStarFillSymbol : kStarSymbol);
    favoriteButton_->setSymbol(favoriteSymbol_);
    vrButton_->setVisible(material.hasVRMapping());
}

void DetailTextureView::setHeaderTitle(const QString& title) {
    titleButton_->setTitle(title);
    // With ids on, the label keeps the id that updateDetail put there.
    if (!shell::AppGlobals::shared().showsCatalogueIds) titleLabel_->setText(title);
    subcategoryLabel_->setText(QString::fromLatin1(kTextureDetailSubcategoryBlanks));
}

// The core must have the colour before updateDetail runs, since updateDetail reads it back from
// there. A missing colour clears the overlay, and the thumbnail falls back to the material's own
// colour or to no tint.
void DetailTextureView::didSelectOverlayColor(std::optional<bindings::Rgb> color) {
    if (bindings::Application* app = shell::AppGlobals::shared().app()) app->setOverlayColor(color);
    updateDetail();
    colorView_->refreshSwatches(color);
}

void DetailTextureView::backButtonTouched() {
    // The core forgets the colour whoever handles the back.
    if (bindings::Application* app = shell::AppGlobals::shared().app()) app->setOverlayColor(std::nullopt);
    if (BrowserDelegate* receiver = delegate()) receiver->didTapDetailBackButton(backButton_, this);
}

void DetailTextureView::favoriteButtonTouched(QObject*) {
    if (!textureDetail_) return;
    bindings::Application* app = shell::AppGlobals::shared().app();
    if (!app) return;
    const bindings::MaterialInformation& material = *textureDetail_;
    // The same colour order as in updateDetail, so the tap adds or removes the favourite whose
    // star is shown. The index records whether a colour was found: 0 with an overlay or the
    // material's own colour, -1 with neither.
    std::optional<bindings::Rgb> color = app->getOverlayColor();
    int index = kColoredIndex;
    if (!color) {
        if (material.getColored())
            color = material.getOverlayColor();
        else
            index = kUncoloredIndex;
    }
    const std::string id = material.getId();
    // An answer other than -1 counts as a favourite, so 0 does too.
    if (app->isFavoriteMaterial(id, color) == kNotFavorite)
        app->addFavoriteMaterial(id, color, index, index);
    else
        app->removeFavoriteMaterial(id, color);
    // Reads the star back from the core rather than assuming that the change took effect.
    updateDetail();
}

void DetailTextureView::vrButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapVRButtonFromDetailView();
}

} // namespace editorpanels
