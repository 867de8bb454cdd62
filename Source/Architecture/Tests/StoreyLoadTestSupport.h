#pragma once
// Fakes of the layers above the model that loading calls, for the loader's tests: the
// application's command groups on a history of its own, the scene's creation of objects
// and plan images, the plan editor's merging and room making, and the catalogue's
// constraint types. Each registers itself in ModelServices for its lifetime.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Services/ApplicationHost.h"
#include "Architecture/Services/ConstraintTypeCatalogue.h"
#include "Architecture/Services/ElementCreation.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Services/PlanEditor.h"
#include "Architecture/Storey.h"
#include "Utilities/UndoCommandGroup.h"

namespace model_test {

// The application's command groups as the application keeps them: a group opens inside
// the open one (or on the history) and becomes the building's group; ending or cancelling
// it gives the building the enclosing group back, or the group it had before the first
// one opened. Records the texts of the groups opened and how many commands were cleared.
class GroupingApplication : public arch::ApplicationHost {
public:
    explicit GroupingApplication(arch::Architecture& building) : building_(building) {
        arch::ModelServices::setApplication(this);
    }
    ~GroupingApplication() override { arch::ModelServices::setApplication(nullptr); }

    void beginCommandGroup(const std::string& text, bool nested) override {
        opened.push_back(text);
        if (!nested && !open_.empty()) {
            ++leftOpen;
            endCommandGroup();
        }
        if (open_.empty()) outside_ = building_.commandGroup();
        auto group = std::make_unique<utilities::UndoCommandGroup>();
        utilities::UndoCommandGroup* made = group.get();
        enclosing().push(std::move(group));
        open_.push_back(made);
        building_.setCommandGroup(made);
    }
    void endCommandGroup() override {
        if (open_.empty()) return;
        open_.pop_back();
        restore();
    }
    void cancelCommandGroup() override {
        if (open_.empty()) return;
        utilities::UndoCommandGroup* group = open_.back();
        open_.pop_back();
        enclosing().pop(group);
        restore();
    }
    void clearCommandGroup() override {
        if (open_.empty()) return;
        cleared += open_.back()->children().size();
        open_.back()->clear();
    }
    arch::EditionMode editionMode() override { return arch::eEditionMode3D; }

    utilities::UndoStack history;
    std::vector<std::string> opened;
    // Commands deleted by clearCommandGroup, and groups a later one had to end.
    std::size_t cleared = 0;
    int leftOpen = 0;

private:
    utilities::UndoCommandGroup& enclosing() {
        return open_.empty() ? static_cast<utilities::UndoCommandGroup&>(history) : *open_.back();
    }
    void restore() { building_.setCommandGroup(open_.empty() ? outside_ : open_.back()); }

    arch::Architecture& building_;
    std::vector<utilities::UndoCommandGroup*> open_;
    utilities::UndoCommandGroup* outside_ = nullptr;
};

// The scene's creation of loaded objects and plan images: a model box per type name (a
// 1 x 0.5 x 1 box for any other), models it cannot make, and high-density images.
class FakeElementCreation : public arch::ElementCreation {
public:
    FakeElementCreation() { arch::ModelServices::setElementCreation(this); }
    ~FakeElementCreation() override { arch::ModelServices::setElementCreation(nullptr); }

    arch::Object* createObject(arch::Storey& storey, arch::ObjectSnapshot snapshot,
                               bool withCommand) override {
        asked.push_back(snapshot);
        askedWithCommand.push_back(withCommand);
        if (missingModels.count(snapshot.typeName) != 0) return nullptr;
        auto box = boxes.find(snapshot.typeName);
        snapshot.modelBox = box != boxes.end() ? box->second : kDefaultBox;
        arch::Object* made =
            withCommand ? storey.createObject(snapshot) : storey.createObjectWithoutCommand(snapshot);
        if (made != nullptr && onMade) onMade(made);
        return made;
    }

    arch::Plan* createPlan(arch::Storey& storey, arch::PlanSnapshot snapshot, bool withCommand) override {
        snapshot.localAABB = arch::planBoxForScale(snapshot.echelle, highDensityImages);
        plansAsked.push_back(snapshot);
        return withCommand ? storey.createPlan(snapshot) : storey.createPlanWithoutCommand(snapshot);
    }

    static constexpr math::AABB3<float> kDefaultBox{{-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 1.0f}};

    std::map<std::string, math::AABB3<float>> boxes;
    std::set<std::string> missingModels;
    bool highDensityImages = false;
    // Called with each object made, before the loader reads its message.
    std::function<void(arch::Object*)> onMade;
    std::vector<arch::ObjectSnapshot> asked;
    std::vector<bool> askedWithCommand;
    std::vector<arch::PlanSnapshot> plansAsked;
};

// The plan editor: records every call with its arguments and the group open at the time.
class FakePlanEditor : public arch::PlanEditor {
public:
    struct Merge {
        bool snap;
        std::vector<arch::Id> controlPoints;
        std::vector<arch::Id> nodeLists;
        bool perPoint;
        utilities::UndoCommandGroup* group;
    };
    struct RoomMaking {
        std::vector<arch::Id> controlPoints;
        bool requireOnPath;
        std::string floorMaterial;
        std::string ceilingMaterial;
        bool isTerrain;
        bool isCeilingVisible;
        utilities::UndoCommandGroup* group;
    };

    explicit FakePlanEditor(arch::Architecture& building) : building_(building) {
        arch::ModelServices::setPlanEditor(this);
    }
    ~FakePlanEditor() override { arch::ModelServices::setPlanEditor(nullptr); }

    void mergeAfterMove(bool snap, const std::vector<arch::Id>& controlPoints,
                        const std::vector<arch::Id>& nodeLists, bool perPoint) override {
        merges.push_back({snap, controlPoints, nodeLists, perPoint, building_.commandGroup()});
    }
    void autoCreateRooms(const std::vector<arch::Id>& controlPoints, bool requireOnPath,
                         const std::string& floorMaterial, const std::string& ceilingMaterial, bool isTerrain,
                         bool isCeilingVisible) override {
        roomMakings.push_back({controlPoints, requireOnPath, floorMaterial, ceilingMaterial, isTerrain,
                               isCeilingVisible, building_.commandGroup()});
    }

    std::vector<Merge> merges;
    std::vector<RoomMaking> roomMakings;

private:
    arch::Architecture& building_;
};

// The catalogue's constraint types by type name; unknown names have none.
class FakeCatalogue : public arch::ConstraintTypeCatalogue {
public:
    FakeCatalogue() { arch::ModelServices::setCatalogue(this); }
    ~FakeCatalogue() override { arch::ModelServices::setCatalogue(nullptr); }

    std::optional<std::int32_t> constraintType(const std::string& typeName) override {
        auto found = types.find(typeName);
        if (found == types.end()) return std::nullopt;
        return found->second;
    }

    std::map<std::string, std::int32_t> types;
};

} // namespace model_test
