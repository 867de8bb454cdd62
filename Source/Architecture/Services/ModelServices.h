#pragma once
// Where the layers above the model register what the model calls upward: the
// application (command groups, edition mode), the current site (its level altitude),
// the scene's entity visibility, the scene's boolean volumes of objects, the catalogue's
// constraint types, the scene's creation of loaded objects and plan images, and the plan
// editor's merging. Each is set once at start-up and cleared at shutdown; none is owned
// here. A service left unset reads as null, and the model then behaves as without a
// site, a scene, a catalogue or a plan editor (no object cuts anything, loading makes
// objects without model boxes, imports merge nothing).
// Process-wide, main thread only.

namespace arch {

class ApplicationHost;
class ConstraintTypeCatalogue;
class CurrentSite;
class ElementCreation;
class EntityVisibility;
class ObjectBooleans;
class PlanEditor;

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
    static ElementCreation* elementCreation();
    static void setElementCreation(ElementCreation* creation);
    static PlanEditor* planEditor();
    static void setPlanEditor(PlanEditor* editor);
};

} // namespace arch
