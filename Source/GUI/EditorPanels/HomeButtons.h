#pragma once
// The small buttons of the home bar, each a button whose whole area takes the click over a
// content view in the main colour that takes no input itself:
//   HomeButton       the menu button of the closed bar; a click sends didTapMenuButton;
//   HomeCloseButton  the close accessory of an entry; a click sends didTapCloseButton;
//   HomeBackButton   the back accessory of an entry; a click sends didTapMenuBackButton.
// Each sends its operation with itself to its delegate (the home bar). The close and back
// buttons show their picture in an inner image view: setting their image, for any state,
// sets that view's picture.
//
// Owned by their parent; main thread.

#include <QImage>
#include <QPointer>
#include <QString>

#include "GUI/EditorPanels/HomeBarDelegate.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

// A home-bar picture (white artwork) at the icon size, for the device's pixel ratio. The
// pictures are part of the application: a missing one ends the program.
QImage homeBarIcon(const QString& name);

// What the three share: the content, its picture and the delegate.
class HomeBarSmallButton : public NibBacked<toolkit::Button> {
    Q_OBJECT
public:
    static constexpr int kIconPoints = 24;

    HomeBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(HomeBarDelegate* delegate) { delegate_ = delegate; }

    // The picture shown, by its image name; the state is ignored. (Hides Button::setImage:
    // call it on the button itself.)
    void setImage(const QString& name, State state = State::Normal);
    QString imageName() const { return imageName_; }

    QSize sizeHint() const override;

protected:
    HomeBarSmallButton(QWidget* parent, const char* imageViewName, const QString& imageName);
    QWidget* loadViewFromNib() override;
    void setupView() override;
    // Sends the button's operation to the delegate, if any.
    virtual void touched() = 0;

    toolkit::ImageView* imageView() const { return imageView_; }

private:
    QString imageViewName_;
    QString imageName_;
    QPointer<toolkit::ImageView> imageView_;
    HomeBarDelegatePointer delegate_;
};

class HomeButton : public HomeBarSmallButton {
    Q_OBJECT
public:
    static inline const QString kImageName = QStringLiteral("homebar_white_menu_icon");

    explicit HomeButton(QWidget* parent = nullptr);
    toolkit::ImageView* menuImageView() const { return imageView(); }

protected:
    void touched() override;
};

class HomeCloseButton : public HomeBarSmallButton {
    Q_OBJECT
public:
    static inline const QString kImageName = QStringLiteral("homebar_white_close_icon");

    explicit HomeCloseButton(QWidget* parent = nullptr);
    toolkit::ImageView* closeImageView() const { return imageView(); }

protected:
    void touched() override;
};

class HomeBackButton : public HomeBarSmallButton {
    Q_OBJECT
public:
    static inline const QString kImageName = QStringLiteral("homebar_white_back_icon");

    explicit HomeBackButton(QWidget* parent = nullptr);
    toolkit::ImageView* backImageView() const { return imageView(); }

protected:
    void touched() override;
};

} // namespace editorpanels
