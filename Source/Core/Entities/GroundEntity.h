#pragma once
// The ground of one architecture site (kind eTypeGround). For now it is the bare entity,
// bound to its site; it shows nothing yet. Not an element entity: the ground material
// lives in the building's environment.
//
// Made and deleted by its site, which attaches it to a node of the site's and makes it
// anew whenever the environment changes. Main thread only.

#include "Core/Entities/Entity.h"

namespace core {

class ArchitectureSite;

class GroundEntity : public Entity {
public:
    explicit GroundEntity(ArchitectureSite* site);

    ArchitectureSite* site() const { return mSite; }

private:
    ArchitectureSite* const mSite;
};

} // namespace core
