#pragma once
// A stand-alone menu button with the home bar's three modes, animated: closed it shows the
// menu picture; a click opens it (the close picture), a click on the open button closes it
// again. In the share mode, which only its owner can set, it shows the back picture and
// the share title, and a click goes back to the home mode. Every change is a 0.5 s
// cross-dissolve that lets input through.
//
// It tells a delegate only when an owner sets one (didTapMenuButton, didTapCloseButton,
// didTapMenuBackButton, with its button). Owned by its parent; main thread.

#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/EditorPanels/HomeBarDelegate.h"
#include "GUI/EditorPanels/MenuMode.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

class HomeButtonView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kTitle{"HOME_BAR_IMPORT_SHARE_BUTTON_TITLE"};
    static inline const QString kMenuImage = QStringLiteral("homebar_white_menu_icon");
    static inline const QString kCloseImage = QStringLiteral("homebar_white_close_icon");
    static inline const QString kBackImage = QStringLiteral("homebar_white_back_icon");
    static constexpr double kDuration = 0.5; // seconds, every change

    explicit HomeButtonView(QWidget* parent = nullptr);

    toolkit::ImageView* backImageView() const { return backImageView_; }
    toolkit::ImageView* menuImageView() const { return menuImageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::Button* button() const { return button_; }
    // The picture backImageView shows, by name; empty until the first change.
    QString backImageName() const { return backImageName_; }

    std::optional<MenuMode> menuMode() const { return menuMode_; }
    void setMenuMode(MenuMode mode) { menuMode_ = mode; }

    HomeBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(HomeBarDelegate* delegate) { delegate_ = delegate; }

    // Moves to the next mode (home closes, share goes back home, otherwise home), tells
    // the delegate, then animates to the new mode.
    virtual void buttonTouched();
    virtual void animateToMode(MenuMode mode);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

private:
    void setBackImage(const QString& name);
    void showClosed();

    QPointer<toolkit::ImageView> backImageView_;
    QPointer<toolkit::ImageView> menuImageView_;
    QPointer<toolkit::AttributedLabel> titleLabel_;
    QPointer<toolkit::Button> button_;
    QString backImageName_;
    std::optional<MenuMode> menuMode_;
    HomeBarDelegatePointer delegate_;
};

} // namespace editorpanels
