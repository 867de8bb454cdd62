#pragma once
// A button of the contextual menu: an icon at the left, its title beside it. The icon's
// distance from the left edge is a layout value (imageViewLeftConstraint) the menu sets
// by its width and size class. A red button (the reset and delete actions) draws its icon
// and title red. Selected, the button is the main colour with white artwork, a red one
// too; otherwise white with black (or red) artwork. Disabled, it is half transparent and
// keeps its colours. flashTitle() cross-dissolves the title while the button shows
// pressed, as feedback for an action that leaves nothing selected.
//
// Owned by its parent (the menu's column); main thread.

#include <QImage>
#include <QPointer>
#include <QString>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class ContextualButton : public NibBacked<toolkit::Button> {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kTitleFontSize = 12;
    static constexpr double kTitleSpacing = 10;
    static constexpr double kDefaultImageInset = 9;
    static constexpr double kDisabledAlpha = 0.5;
    static constexpr double kFlashDuration = 0.3;

    // The red of the reset and delete buttons.
    static QColor red() { return QColor(255, 0, 0); }

    explicit ContextualButton(QWidget* parent = nullptr);

    toolkit::ImageView* contextualImageView() const { return contextualImageView_; }
    toolkit::AttributedLabel* contextualTitleLabel() const { return contextualTitleLabel_; }
    toolkit::LayoutValue& imageViewLeftConstraint() { return *imageViewLeftConstraint_; }
    // The content, where the menu draws the line under the button.
    toolkit::StyledView* contentView() const;

    bool isRedButton() const { return redButton_; }
    void setRedButton(bool red);

    // The title and image, whatever the state (an empty title clears it). A missing image
    // ends the program (BarStyle.h). (Hide Button::setTitle and Button::setImage.)
    void setTitle(const QString& title, State state = State::Normal);
    QString title() const { return title_; }
    void setImage(const QString& name, State state = State::Normal);
    // The image's colour while not selected; none shows the image's own colours.
    void setImageTint(const QColor& tint);
    QColor imageTint() const { return imageTint_; }

    // As the base, then the look follows. (Hides Button::setSelected.)
    void setSelected(bool selected);
    // As QWidget's, with the alpha of the state. (Hides QWidget::setEnabled.)
    void setEnabled(bool enabled);

    // Shown as pressed, whether or not the pointer holds it.
    bool isHighlighted() const { return isDown(); }
    void setHighlighted(bool highlighted) { setDown(highlighted); }

    // A cross-dissolve of the title over kFlashDuration with the button highlighted; the
    // highlight goes when the transition ends, run to its end or broken off.
    void flashTitle();

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

private:
    void updateAppearance(bool selected);

    QPointer<toolkit::ImageView> contextualImageView_;
    QPointer<toolkit::AttributedLabel> contextualTitleLabel_;
    toolkit::LayoutValue* imageViewLeftConstraint_ = nullptr;
    QImage image_;
    QColor imageTint_;
    QString title_;
    bool redButton_ = false;
};

} // namespace editorpanels
