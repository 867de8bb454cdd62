#pragma once
// The rounded back button with a shadow that screens place in their corner: a content
// view rounded by 5 points that lets touches through to the button, and an image view
// showing the back arrow ("header_blue_back_icon") drawn as a template in black. Any image
// set on it, whatever the state, goes to that image view; the button's own image slots
// stay empty. A click does nothing by itself (backButtonTouched is empty): the hosting
// screen connects clicked to what a tap is to do. The delegate is the hosting screen's,
// held weakly and never called here. Owned by its parent; main thread.

#include <QPointer>

#include "GUI/Toolkit/Button.h"

namespace toolkit {
class ImageView;
class StyledView;
} // namespace toolkit

namespace shell {

class BackView : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr const char* kBackImage = "header_blue_back_icon";
    static constexpr double kContentRadius = 5;

    explicit BackView(QWidget* parent = nullptr);
    explicit BackView(const QSize& size, QWidget* parent = nullptr);

    // Goes to the image view for every state, as a template in the button's tint.
    void setImage(const QString& name, State state = State::Normal);

    toolkit::ImageView* backImageView() const { return backImageView_; }
    toolkit::StyledView* view() const { return view_; }
    QObject* delegate() const { return delegate_; }
    void setDelegate(QObject* delegate) { delegate_ = delegate; }

public slots:
    void backButtonTouched();

private:
    void setupView();

    toolkit::StyledView* view_;
    toolkit::ImageView* backImageView_;
    QPointer<QObject> delegate_;
};

} // namespace shell
