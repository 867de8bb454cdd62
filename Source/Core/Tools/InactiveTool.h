#pragma once
// Tool 0: nothing reacts. Every input goes to the camera; reset has nothing to abandon.
// Owned by the tool manager. Main thread only.

#include "Core/Tools/Tool.h"

namespace core {

class InactiveTool : public Tool {
public:
    using Tool::Tool;
    void reset() override {}
};

} // namespace core
