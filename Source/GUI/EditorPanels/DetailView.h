#pragma once
// The object detail the editor lays over the catalogue grid when an object is tapped: its
// title, a live 3D preview of its model turned by a horizontal drag, its thumbnail (a drag
// source the editor wires), its dimensions, a favourite star and the AR and VR buttons.
// The whole content scrolls vertically.
//
// The preview is a render view on the application's one shared GL context, drawn only on
// request (set-up, each pan event the preview takes, glkViewNeedsDisplay, and the view's
// own exposes): one core update, a 0.85 grey clear, the preview scene's render and blit
// with the view's rectangle in engine pixels, then onFrameSwapped. A pan begins only when
// it goes at least as fast sideways as up or down, so vertical drags scroll the content.
//
// The buttons report to the delegate (the editor screen) with the button as sender; the
// title scrolls back to the top; the star adds or removes the object from the favourites
// once configure() gave a record.
//
// Owned by its parent (the browser view); main thread.

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/EditorPanels/BrowserDelegate.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/GestureDelegate.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/RenderView.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class DetailView : public NibBacked<QWidget>, public toolkit::GestureDelegate {
    Q_OBJECT
public:
    static constexpr const char* kBackImage = "header_blue_back_icon";
    static constexpr const char* kArImage = "detail_white_ar_icon";
    static constexpr const char* kVrImage = "detail_black_vr_icon";
    static constexpr const char* kStarSymbol = "star";
    static constexpr const char* kStarFillSymbol = "star.fill";
    // What every frame hands the core's update, as the editor's frames do.
    static constexpr float kUpdateElapsed = 100.0f;
    static constexpr float kClearGrey = 0.85f;
    // isFavoriteObject's answer for an object that is not a favourite.
    static constexpr int kNotFavorite = -1;
    static constexpr double kDimensionCornerRadius = 9;
    static constexpr double kArImageInset = 7;
    static constexpr int kRoundButtonSide = 36;
    static constexpr int kPreviewHeight = 240;
    static constexpr int kThumbnailSide = 88;

    explicit DetailView(QWidget* parent = nullptr);
    ~DetailView() override;

    QScrollArea* scrollView() const { return scrollView_; }
    toolkit::StackView* stackView() const { return stackView_; }
    toolkit::Button* backButton() const { return backButton_; }
    toolkit::Button* titleButton() const { return titleButton_; }
    toolkit::RenderView* glkView() const { return glkView_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::Button* arButton() const { return arButton_; }
    toolkit::Button* vrButton() const { return vrButton_; }
    QWidget* colorView() const { return colorView_; }
    toolkit::StyledView* dimensionView() const { return dimensionView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* dimensionsLabel() const { return dimensionsLabel_; }
    toolkit::AttributedLabel* tagsLabel() const { return tagsLabel_; }
    toolkit::Button* favoriteButton() const { return favoriteButton_; }
    QWidget* footerView() const { return footerView_; }
    toolkit::PanRecognizer* panRecognizer() const { return pan_; }

    BrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BrowserDelegate* delegate) { delegate_ = delegate; }

    // The record shown; none until configure().
    const std::optional<bindings::ObjectInformation>& object() const { return object_; }
    // Kept for the editor's frame timer; nothing starts it.
    QTimer* renderingTimer() const { return renderingTimer_.get(); }
    // The symbol the star shows now ("star" or "star.fill").
    QString favoriteSymbol() const { return favoriteSymbol_; }

    // Shows `record` and loads its model into the preview.
    virtual void configure(const bindings::ObjectInformation& record);
    // Asks the preview for a frame and drops a frame timer if one was kept.
    virtual void glkViewNeedsDisplay();

    // The pan on the preview begins only when mostly horizontal.
    bool shouldBegin(toolkit::GestureRecognizer& recognizer) override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

    virtual void configureAppearance();
    virtual void addTargets();
    virtual void setupGL();
    // One frame of the preview into the bound framebuffer; `points` is the view's rectangle.
    virtual void drawInRect(const QRectF& points);
    virtual void handlePan(toolkit::GestureRecognizer& recognizer);

    virtual void backButtonTouched();
    virtual void titleButtonTouched();
    virtual void arButtonTouched();
    virtual void vrButtonTouched();
    virtual void favoriteButtonTouched();

private:
    QPointer<QScrollArea> scrollView_;
    QPointer<toolkit::StackView> stackView_;
    QPointer<toolkit::Button> backButton_;
    QPointer<toolkit::Button> titleButton_;
    QPointer<toolkit::RenderView> glkView_;
    QPointer<toolkit::ImageView> imageView_;
    QPointer<toolkit::Button> arButton_;
    QPointer<toolkit::Button> vrButton_;
    QPointer<QWidget> colorView_;
    QPointer<toolkit::StyledView> dimensionView_;
    QPointer<toolkit::AttributedLabel> titleLabel_;
    QPointer<toolkit::AttributedLabel> dimensionsLabel_;
    QPointer<toolkit::AttributedLabel> tagsLabel_;
    QPointer<toolkit::Button> favoriteButton_;
    QPointer<QWidget> footerView_;
    QPointer<toolkit::PanRecognizer> pan_;

    BrowserDelegatePointer delegate_;
    std::unique_ptr<QTimer> renderingTimer_;
    std::optional<bindings::ObjectInformation> object_;
    QString favoriteSymbol_;
};

} // namespace editorpanels
