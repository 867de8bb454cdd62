#pragma once
// The view bar's switch between the 2D plan and the 3D view: an icon view that fills the
// button and shows the view the button offers (the 2D icon in 3D, the 3D icon on the
// plan). While pressed the icon is white on the main colour, otherwise black on white.
//
// Owned by its parent (the view bar); main thread.

#include <QImage>
#include <QPointer>

#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

class ToolButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr const char* kIcon2D = "viewbar_black_2D_icon";
    static constexpr const char* kIcon3D = "viewbar_black_3D_icon";
    // The side the icons are drawn at, in points.
    static constexpr double kIconDrawPoints = 44;

    explicit ToolButton(QWidget* parent = nullptr);

    // Offers the 2D plan; shown in the 3D view.
    const QImage& imageIconSelected() const { return imageIconSelected_; }
    // Offers the 3D view; shown on the plan.
    const QImage& imageIconUnselected() const { return imageIconUnselected_; }
    toolkit::ImageView* imageViewIcon() const { return imageViewIcon_; }

protected:
    virtual void setupView();
    virtual void setupConstraints();
    // After every change of the pressed state.
    virtual void updateAppearance();

private:
    QImage imageIconSelected_;
    QImage imageIconUnselected_;
    QPointer<toolkit::ImageView> imageViewIcon_;
};

} // namespace editorpanels
