#pragma once
// One entry of the home bar: a button with a picture and a title that wraps by words, on
// the main colour, and an accessory beside it (a close button, a back button, or none).
// The bar configures each entry once: its picture, title, action and accessory. Both
// accessories are there from the start; configuring hides those the entry does not use,
// and nothing shows them again. The presses that begin on the entry outside its buttons go
// no further.
//
// Owned by its parent (the home bar's column); main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "GUI/EditorPanels/HomeButtons.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

enum class HomeBarButtonAccessory {
    close, // the close button shows, the back button is hidden
    back,  // the back button shows, the close button is hidden
    none,  // both hidden
};

class HomeBarButton : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kAccessoryWidth = 48;
    static constexpr int kTitleFontSize = 15;

    explicit HomeBarButton(QWidget* parent = nullptr);

    toolkit::Button* button() const { return button_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    QWidget* accessoryView() const { return accessoryView_; }
    HomeCloseButton* closeButton() const { return closeButton_; }
    HomeBackButton* backButton() const { return backButton_; }
    // The name of the picture configured; empty before.
    QString imageName() const { return imageName_; }

    // The picture, the title (wrapping by words), `action` run on each click of the button
    // for as long as `target` lives, then showAccessory with `accessory`.
    void configure(const QString& image, const QString& title, QObject* target, std::function<void()> action,
                   HomeBarButtonAccessory accessory);
    // Hides the accessories `accessory` does not use; never shows one.
    virtual void showAccessory(HomeBarButtonAccessory accessory);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

private:
    QPointer<toolkit::Button> button_;
    QPointer<toolkit::ImageView> imageView_;
    QPointer<toolkit::AttributedLabel> titleLabel_;
    QPointer<QWidget> accessoryView_;
    QPointer<HomeCloseButton> closeButton_;
    QPointer<HomeBackButton> backButton_;
    QString imageName_;
};

} // namespace editorpanels
