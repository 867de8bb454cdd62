#pragma once
// What a colour swatch tells the row it sits in: it was touched (and is now selected).
// The operation has an empty body; the swatch does not own its delegate. Main thread.

namespace editorpanels {

class ColorControl;

class ColorControlDelegate {
public:
    virtual ~ColorControlDelegate() = default;

    virtual void colorControlTouched(ColorControl* /*swatch*/) {}
};

} // namespace editorpanels
