#pragma once
// Where the layers above the model register what the model calls upward: the
// application (command groups, edition mode), the current site (its level altitude),
// the scene's entity visibility, the scene's boolean volumes of objects and the
// catalogue's constraint types. Each is set once at start-up and cleared at shutdown;
// none is owned here. A service left unset reads as null, and the model then behaves as
// without a site, a scene or a catalogue (no object cuts anything).
// Process-wide, main thread only.

namespace arch {

class ApplicationHost;
class ConstraintTypeCatalogue;
class CurrentSite;
class EntityVisibility;
class ObjectBooleans;

class ModelServices {
public:
    ModelServices() = delete;

    static ApplicationHost* application();
    static void setApplication(ApplicationHost* application);
    static CurrentSite* currentSite();
    static void setCurrentSite(CurrentSite* site);
    static EntityVisibility* entityVisibility();
    static void setEntityVisibility(EntityVisibility* visibility);
    static ObjectBooleans* objectBooleans();
    static void setObjectBooleans(ObjectBooleans* booleans);
    static ConstraintTypeCatalogue* catalogue();
    static void setCatalogue(ConstraintTypeCatalogue* catalogue);
};

} // namespace arch
