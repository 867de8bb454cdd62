#pragma once
// The two texts of a spotlight showcase: a bold title over a description, each wrapping
// over as many lines as it needs. The showcase makes one per showing, copies its text
// settings into it, places it by the target and lays it out; the view then builds its two
// labels afresh from the current settings, at the width the labels may take, and takes
// their two heights as its own height. It takes no clicks: the showcase under it does.
//
// Every setting is optional. Without a font, a label takes the system font (bold for the
// title) at the setting's size, or at the default size when that is absent too; without
// an alignment, left; without a colour, the label's own. A layout pass is requested only
// when a setting or the width changes, so a showcase lays the view out a few times at
// most, and each pass rebuilds both labels.
//
// Owned by its parent (the showcase's overlay); main thread.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

#include "GUI/Toolkit/Layout.h"

namespace toolkit {
class AttributedLabel;
}

namespace onboarding {

class MaterialShowcaseInstructionView : public QWidget, public toolkit::Layoutable {
    Q_OBJECT
public:
    // At (0, 0), as wide as the main screen and 0 high, with the default texts, colours
    // and sizes (fonts and alignments stay absent).
    MaterialShowcaseInstructionView();
    ~MaterialShowcaseInstructionView() override;

    toolkit::AttributedLabel* primaryLabel() const { return primaryLabel_; }
    toolkit::AttributedLabel* secondaryLabel() const { return secondaryLabel_; }

    const std::optional<QString>& primaryText() const { return primaryText_; }
    void setPrimaryText(const std::optional<QString>& text);
    const std::optional<QString>& secondaryText() const { return secondaryText_; }
    void setSecondaryText(const std::optional<QString>& text);
    const std::optional<QColor>& primaryTextColor() const { return primaryTextColor_; }
    void setPrimaryTextColor(const std::optional<QColor>& color);
    const std::optional<QColor>& secondaryTextColor() const { return secondaryTextColor_; }
    void setSecondaryTextColor(const std::optional<QColor>& color);
    // Points; used when no font is set.
    const std::optional<double>& primaryTextSize() const { return primaryTextSize_; }
    void setPrimaryTextSize(const std::optional<double>& size);
    const std::optional<double>& secondaryTextSize() const { return secondaryTextSize_; }
    void setSecondaryTextSize(const std::optional<double>& size);
    const std::optional<QFont>& primaryTextFont() const { return primaryTextFont_; }
    void setPrimaryTextFont(const std::optional<QFont>& font);
    const std::optional<QFont>& secondaryTextFont() const { return secondaryTextFont_; }
    void setSecondaryTextFont(const std::optional<QFont>& font);
    const std::optional<Qt::Alignment>& primaryTextAlignment() const { return primaryTextAlignment_; }
    void setPrimaryTextAlignment(const std::optional<Qt::Alignment>& alignment);
    const std::optional<Qt::Alignment>& secondaryTextAlignment() const { return secondaryTextAlignment_; }
    void setSecondaryTextAlignment(const std::optional<Qt::Alignment>& alignment);

    // The texts, colours and sizes of ShowcaseDefaults.
    virtual void applyDefaultTexts();
    // The title label, rebuilt at the top.
    virtual void layoutPrimaryLabel();
    // The description label, rebuilt under the title; then the view's height becomes the
    // two labels' heights.
    virtual void layoutSecondaryLabel();
    // The labels' width, from the view's width W and left edge X and the frame S of the
    // view's parent (the zero rectangle without one): W − X / 2 when S begins left of 0;
    // else (W − X) / 2 when S ends past the main screen's width; else W − X.
    virtual double labelWidth() const;

    void layoutSubviews() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A new label in place of `old` (which goes), with the font, colour, alignment and
    // text given, at (0, y) and labelWidth() wide, as high as its text.
    toolkit::AttributedLabel* rebuildLabel(toolkit::AttributedLabel* old, const QFont& font,
                                           const std::optional<QColor>& color,
                                           const std::optional<Qt::Alignment>& alignment,
                                           const std::optional<QString>& text, int y, const char* name);
    void changed();

    toolkit::AttributedLabel* primaryLabel_ = nullptr;
    toolkit::AttributedLabel* secondaryLabel_ = nullptr;
    std::optional<QString> primaryText_;
    std::optional<QString> secondaryText_;
    std::optional<QColor> primaryTextColor_;
    std::optional<QColor> secondaryTextColor_;
    std::optional<double> primaryTextSize_;
    std::optional<double> secondaryTextSize_;
    std::optional<QFont> primaryTextFont_;
    std::optional<QFont> secondaryTextFont_;
    std::optional<Qt::Alignment> primaryTextAlignment_;
    std::optional<Qt::Alignment> secondaryTextAlignment_;
};

} // namespace onboarding
