#pragma once
// The undo command that destroys an object: redo finds it again by id and destroys it
// without command, re-placing the objects that rest on it. Type code 10; owned by the
// group it is pushed into. Main thread only.
//
// Making an object again from a record of it comes with the object's own data; until
// then undo cannot bring the object back and says so at WARNING.

#include "Architecture/Id.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

class Object;
class Storey;

class DestroyObjectCommand : public utilities::UndoCommand {
public:
    static constexpr int32_t kTypeCode = 10;

    // The object must exist.
    DestroyObjectCommand(Object* object, Storey* storey);

    void redo() override;
    void undo() override;

private:
    Id objectId_;
    Storey* storey_;
};

} // namespace arch
