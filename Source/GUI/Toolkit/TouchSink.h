#pragma once
// What a TouchTranslator feeds: the touches of a view in batches, as the engine's touch
// layer takes them, and the wheel and keys. Every operation has an empty body, so a sink
// overrides only what it needs. The translator does not own its sink.
//
// A touch is one finger: an identifier that stays the same from began to ended or
// cancelled, and its position in window pixels (points × the device profile's scale,
// truncated toward zero; origin at the top left, y downward). A batch holds the touches
// that changed in one event; its size is the touch count the engine is given.

#include <QString>
#include <Qt>
#include <vector>

namespace toolkit {

struct Touch {
    int id = 0;
    int x = 0;
    int y = 0;

    bool operator==(const Touch& other) const = default;
};

class TouchSink {
public:
    virtual ~TouchSink() = default;

    virtual void touchesBegan(const std::vector<Touch>& /*touches*/) {}
    virtual void touchesMoved(const std::vector<Touch>& /*touches*/) {}
    virtual void touchesEnded(const std::vector<Touch>& /*touches*/) {}
    virtual void touchesCancelled(const std::vector<Touch>& /*touches*/) {}

    // A plain wheel turn of `notches` (up is positive) at (x, y) in window pixels.
    virtual void wheel(double /*notches*/, int /*x*/, int /*y*/, Qt::KeyboardModifiers /*modifiers*/) {}
    // A key pressed or released (auto-repeats included) while the view has the focus.
    virtual void key(bool /*pressed*/, int /*qtKey*/, const QString& /*text*/,
                     Qt::KeyboardModifiers /*modifiers*/) {}
};

} // namespace toolkit
