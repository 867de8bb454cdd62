#pragma once
// Something of the building that carries an `Id`: the first base of every model
// element, and the environment. The building's registry maps ids to identifiers, and
// the property commands cast what they find back to the class they expect.
// Main thread only.

#include "Architecture/Id.h"

namespace proto::arch {
class Identifier;
}

namespace arch {

class Identifier {
public:
    explicit Identifier(Id id = Id()) : id_(id) {}
    virtual ~Identifier() = default;
    Identifier(const Identifier&) = delete;
    Identifier& operator=(const Identifier&) = delete;

    Id id() const { return id_; }

    // Writes `id`; the old `deprecated_id` is never written.
    void save(proto::arch::Identifier* message) const;
    // Takes `deprecated_id` when present, else the `id` field's value (0 when that is
    // absent too). The building's registry is not touched.
    void load(const proto::arch::Identifier& message);

protected:
    void setId(Id id) { id_ = id; }

private:
    Id id_;
};

} // namespace arch
