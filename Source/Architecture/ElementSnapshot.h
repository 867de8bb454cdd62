#pragma once
// The element part of every snapshot that a create or destroy command keeps: the id,
// the kind and the storey of the element, by value, so the command can find or make
// the element again after the original is gone. Trivially copyable; the storey is not
// owned.

#include <type_traits>

#include "Architecture/ElementType.h"
#include "Architecture/Id.h"

namespace arch {

class Element;
class Storey;

struct ElementSnapshot {
    ElementSnapshot() = default;
    ElementSnapshot(Id id_, EElementType type_, Storey* storey_) : id(id_), type(type_), storey(storey_) {}
    // Copies the element's id, kind and storey.
    explicit ElementSnapshot(const Element& element);

    Id id;
    EElementType type = eElementTypeElement;
    Storey* storey = nullptr;
};

static_assert(std::is_trivially_copyable_v<ElementSnapshot>);

} // namespace arch
