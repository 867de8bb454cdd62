#pragma once
// The editor's contextual slider: a small vertical panel with the value being edited as a
// dimension text over a standing slider (minimum at the bottom). One panel serves four
// values by its sliderMode: the selected walls' thickness and height, the selected
// object's altitude and the selection's opacity. It talks to the core's contextual-menu
// interface itself: it reads the value and its bounds, opens the mode's modification when
// the user takes the slider or starts typing, sends each new value, and closes it when the
// user lets go or confirms with Return.
//
// Every begin it sends is matched by one end: a drag broken off (Esc, the panel hidden,
// the focus lost) ends like a release, and typing that ends without Return ends the
// modification too, the text put back from the slider. A typed text that is not a
// dimension sends no value; the text is put back from the slider. Without a mode the
// panel sends nothing.
//
// Owned by its parent (the editor's view); main thread.

#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/EditorPanels/EditorEnumerations.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/TextField.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class SliderView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr QSize kPanelSize{50, 200};
    static constexpr QSize kSliderSize{50, 160};
    static constexpr int kSliderGap = 10;
    static constexpr double kCornerRadius = 5;
    static constexpr int kFontSize = 12;

    explicit SliderView(QWidget* parent = nullptr);

    TextField* textField() const { return textField_; }
    toolkit::FloatSlider* slider() const { return slider_; }

    const std::optional<SliderMode>& sliderMode() const { return sliderMode_; }
    void setSliderMode(std::optional<SliderMode> mode) { sliderMode_ = mode; }

    // The slider's bounds for `mode`, read from the core now.
    void setRange(SliderMode mode);
    // The slider from the core's value of the mode, then the text from the slider.
    void refreshValue();
    // The text: the slider's value to two decimals, as a dimension.
    void updateTextFromSlider();
    // The slider and the text from the core's object altitude (the text unrounded).
    void refreshObjectAltitude();

    QSize sizeHint() const override { return kPanelSize; }

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    void layoutSubviews() override;
    void layoutSlider();

    virtual void onSliderValChanged(toolkit::FloatSlider::Phase phase);
    void beginModification();
    void applySliderValue();
    void endModification();
    void applyTextValue();
    void moveCaretToEnd();
    void shortenText();
    virtual void textFieldDidBeginEditing();
    virtual bool textFieldShouldReturn();

private:
    void showDimension(float meters);

    QPointer<TextField> textField_;
    QPointer<toolkit::FloatSlider> slider_;
    std::optional<SliderMode> sliderMode_;
    // The mode whose modification is open in the core, if one is.
    std::optional<SliderMode> openMode_;
    bool typing_ = false;
};

} // namespace editorpanels
