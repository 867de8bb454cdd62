#pragma once
// What the row of colour swatches tells its owner: the overlay colour the user chose,
// none for the swatch that stands for no colour. The operation has an empty body; the row
// does not own its delegate. Main thread.

#include <optional>

#include "GUI/Bindings/Types.h"

namespace editorpanels {

class ColorViewDelegate {
public:
    virtual ~ColorViewDelegate() = default;

    virtual void didSelectOverlayColor(std::optional<bindings::Rgb> /*color*/) {}
};

} // namespace editorpanels
