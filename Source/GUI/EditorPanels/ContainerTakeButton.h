#pragma once
// The ring around the shutter button: a clear disc with a dark blue border. Clicking it
// takes a photo as the shutter does (its owner connects both). It stays a ring at any
// size.
//
// Owned by its parent; main thread.

#include "GUI/Toolkit/Button.h"

namespace editorpanels {

class ContainerTakeButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kRingWidth = 6; // points

    explicit ContainerTakeButton(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace editorpanels
