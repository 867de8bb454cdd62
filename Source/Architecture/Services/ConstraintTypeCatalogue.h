#pragma once
// What the model reads of the catalogue: the constraint type (an ObjectConstraintType,
// 0 to 10) of the object model named by a type name, which decides how a loaded object
// rests and attaches.
// The catalogue implements it and registers it in ModelServices; tests pass a fake.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace arch {

class ConstraintTypeCatalogue {
public:
    virtual ~ConstraintTypeCatalogue() = default;

    // The constraint type of the catalogue's record for `typeName`, or nothing when the
    // catalogue has no such record.
    virtual std::optional<std::int32_t> constraintType(const std::string& typeName) = 0;
};

} // namespace arch
