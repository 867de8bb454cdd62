/*
 * Creates a storey's comments, edits them and copies their state into messages and snapshots.
 * Edits by the user become commands that hold the comment's id, the old value, the new value and
 * the setter to call; loading uses those same setters directly, so it adds nothing to the undo
 * history.
 */
#include "Architecture/Annotations/Comment.h"

#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetPropertyCommand.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Math/MathProto.h"

namespace arch {

Comment::Comment(Storey* storey, Id id) : Element(storey, id) {
    setType(eElementTypeComment);
    addToTypeMask(eElementTypeComment);
    // With a null storey the comment remains unregistered.
    if (storey != nullptr) storey->registerComment(this);
}

void Comment::setPosition(const math::Vector3<float>& position) {
    Architecture* building = architecture();
    // Without a building there is nowhere to push a command, so the call changes nothing. The
    // parameter hides the getter of the same name, hence this->.
    if (building == nullptr || position == this->position()) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Comment, const math::Vector3<float>&>>(
        id(), &Comment::setPositionWithoutCommand, this->position(), position, building));
}

void Comment::setText(const std::string& text) {
    Architecture* building = architecture();
    if (building == nullptr || text == this->text()) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Comment, const std::string&>>(
        id(), &Comment::setTextWithoutCommand, this->text(), text, building));
}

void Comment::setNumber(std::int32_t number) {
    Architecture* building = architecture();
    if (building == nullptr || number == this->number()) return;
    building->pushCommand(std::make_unique<SetPropertyCommand<Comment, std::int32_t>>(
        id(), &Comment::setNumberWithoutCommand, this->number(), number, building));
}

void Comment::save(proto::arch::Comment* message) {
    Element::save(message->mutable_super());
    math::toProto(position(), message->mutable_position());
    message->set_text(text());
    math::toProto(color(), message->mutable_color());
    message->set_number(number());
}

void Comment::load(const proto::arch::Comment& message) {
    Element::load(message.super());
    setPositionWithoutCommand(math::fromProto(message.position()));
    setTextWithoutCommand(message.text());
    setColorWithoutCommand(math::fromProto(message.color()));
    setNumberWithoutCommand(message.number());
}

// The box is a single point: a comment at (2, 3, 1) has both corners at (2, 3, 1).
math::AABB3<float> Comment::computeAABB() {
    math::AABB3<float> box;
    box.extend(position());
    return box;
}

// Takes a non-const reference because the getters record dependencies and so are not const.
CommentSnapshot::CommentSnapshot(Comment& comment)
    : element(comment), position(comment.position()), text(comment.text()), color(comment.color()),
      number(comment.number()) {}

} // namespace arch
