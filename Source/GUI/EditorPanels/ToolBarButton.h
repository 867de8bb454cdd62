#pragma once
// One of the tool bar's six buttons: an icon above a title. Its look follows its selected
// state: white artwork and title on the main colour when selected, black on white
// otherwise. Besides the control's own enabled state (which stays on, so the button
// always takes taps), it carries a flag of its own that says whether the tool bar acts on
// a tap; only the textures button uses it.
//
// Owned by its parent (the tool bar); main thread.

#include <QImage>
#include <QPointer>
#include <QString>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/Button.h"

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

class ToolBarButton : public NibBacked<toolkit::Button> {
    Q_OBJECT
public:
    static constexpr int kTitleFontSize = 10;
    static constexpr int kSpacing = 2;
    static constexpr double kTitleMinimumScale = 0.7;

    explicit ToolBarButton(QWidget* parent = nullptr);

    toolkit::ImageView* toolImageView() const { return toolImageView_; }
    toolkit::AttributedLabel* toolTitleLabel() const { return toolTitleLabel_; }
    const QImage& imageIconSelected() const { return imageIconSelected_; }
    const QImage& imageIconUnselected() const { return imageIconUnselected_; }

    // Loads the two icons by name (the selected one's first) and shows the unselected one.
    // A missing icon ends the program (BarStyle.h).
    virtual void setImages(const QString& selected, const QString& unselected);

    // As the base, then the look follows. (Hides Button::setSelected: call it on a
    // ToolBarButton.)
    void setSelected(bool selected);

    // Whether the bar acts on a tap; true at first.
    bool enabledFlag() const { return enabledFlag_; }
    void setEnabledFlag(bool enabled) { enabledFlag_ = enabled; }

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

private:
    void updateAppearance();

    QPointer<toolkit::ImageView> toolImageView_;
    QPointer<toolkit::AttributedLabel> toolTitleLabel_;
    QImage imageIconSelected_;
    QImage imageIconUnselected_;
    bool enabledFlag_ = true;
};

} // namespace editorpanels
