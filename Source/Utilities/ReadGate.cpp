#include "Utilities/ReadGate.h"

#include <cstdint>
#include <typeinfo>

namespace utilities {

namespace {

// The state byte of any property, stored or computed: IProperty keeps it for its own
// family, so it is reached through a member pointer formed in a class of that family.
struct StateByte : IProperty {
    static constexpr std::uint8_t IProperty::*member = &StateByte::stateByte_;
};

} // namespace

const char* ReadGate::typeName() const {
    return typeid(ReadGate*).name();
}

void ReadGate::setDirty() {
    if (isClean()) ++sUnsettled;
    PropertyDirty::setDirty();
}

void ReadGate::setMaybeDirty() {
    if (isClean()) ++sUnsettled;
    PropertyDirty::setMaybeDirty();
}

// A dependency marked while the block ran, after the block had read it (by a later part of
// the block), could not mark the gate, which was not Clean yet; one the block read after
// the mark was brought up to date by that read. So the gate is marked now if any dependency
// is left other than Clean, and the next opening runs the block and reads it again.
void ReadGate::close() {
    finishUnchanged();
    for (const PropertyLink& link : dependencies()) {
        if (link.other->*StateByte::member != static_cast<std::uint8_t>(State::Clean)) {
            setDirty();
            return;
        }
    }
}

} // namespace utilities
