#pragma once
// The saved state of a comment, by value: its element part, position, text, colour and
// number.

#include <cstdint>
#include <limits>
#include <string>

#include "Architecture/ElementSnapshot.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace arch {

class Comment;

struct CommentSnapshot {
    CommentSnapshot() : element(Id(), eElementTypeComment, nullptr) {}
    // Copies the comment's values.
    // Defined in Comment.cpp, beside the element's other members.
    explicit CommentSnapshot(Comment& comment);

    ElementSnapshot element;
    math::Vector3<float> position;
    std::string text;
    math::Vector4<float> color{0.0f, 0.34f, 0.78f, 1.0f};
    std::int32_t number = std::numeric_limits<std::int32_t>::max();
};

} // namespace arch
