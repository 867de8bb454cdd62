#pragma once
// A numbered comment placed in the building: a point, a text, a colour and a number,
// which the storey keeps at 1, 2, 3 ... in ascending order. Owned by its storey; its
// constructor registers it there as its last step. Main thread only.

#include <cstdint>
#include <limits>
#include <string>

#include "Architecture/Element.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Utilities/BasicProperty.h"

namespace proto::arch {
class Comment;
}

namespace arch {

class Comment : public Element {
public:
    // A comment without id, for loading.
    explicit Comment(Storey* storey) : Comment(storey, Id()) {}
    Comment(Storey* storey, Id id);

    const Comment* asComment() const override { return this; }
    Comment* asComment() override { return this; }

    // Read with dependency recording.
    const math::Vector3<float>& position() { return position_.get(); }
    const std::string& text() { return text_.get(); }
    const math::Vector4<float>& color() { return color_.get(); }
    std::int32_t number() { return number_.get(); }

    // Store and notify only on a change.
    void setPositionWithoutCommand(const math::Vector3<float>& position) { position_.set(position); }
    void setTextWithoutCommand(const std::string& text) { text_.set(text); }
    void setColorWithoutCommand(const math::Vector4<float>& color) { color_.set(color); }
    void setNumberWithoutCommand(std::int32_t number) { number_.set(number); }

    // Undoable; an unchanged value pushes nothing.
    void setPosition(const math::Vector3<float>& position);
    void setText(const std::string& text);
    void setNumber(std::int32_t number);

    // Writes the element part, position, text, colour and number.
    void save(proto::arch::Comment* message);
    // Reads the element part, then position, text, colour and number, without commands.
    // An absent field reads as the stored form's default (the origin, no text, colour
    // (0, 0, 0, 0), number 0), not as a new comment's value.
    void load(const proto::arch::Comment& message);

protected:
    math::AABB3<float> computeAABB() override;

private:
    utilities::BasicProperty<math::Vector3<float>, Comment, &Comment::emptySlot> position_{this, {}};
    utilities::BasicProperty<std::string, Comment, &Comment::emptySlot> text_{this};
    utilities::BasicProperty<math::Vector4<float>, Comment, &Comment::emptySlot> color_{
        this, math::Vector4<float>{0.0f, 0.34f, 0.78f, 1.0f}};
    utilities::BasicProperty<std::int32_t, Comment, &Comment::emptySlot> number_{
        this, std::numeric_limits<std::int32_t>::max()};
};

} // namespace arch
