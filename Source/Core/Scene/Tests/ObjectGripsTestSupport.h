#pragma once
// The world of the object grips tests: the editing harness (plan camera at 50 px per metre,
// grip scale 0.005 everywhere) with a skin, objects made straight on the storey with the
// model box and constraint type a test gives, and shortcuts to the scene manager's object
// grips and to the selection.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RotateGrip.h"
#include "Core/Entities/ScaleGrip.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorProjects.h"
#include "Core/SkinManager.h"
#include "Core/Tests/Support/EditingHarness.h"
#include "Core/Tests/Support/FakeEditorCamera.h"
#include "Core/Tests/Support/FakeEditorHost.h"
#include "Core/Tests/Support/SnapSettings.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Render/Shader.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"

namespace object_grips_test {

using Vec3 = math::Vector3<float>;
using Quat = math::Quaternion<float>;
using Grips = core::SceneManager::ObjectGrips;

inline Quat yaw(float degrees) {
    return Quat::fromAxisAngle({0.0f, 0.0f, 1.0f}, degrees * std::numbers::pi_v<float> / 180.0f);
}

constexpr std::size_t kSlots = Grips::kScaleGripCount;

// Whether the open project is the guided tutorial's (not at first).
class TutorialProjects : public core::EditorProjects {
public:
    TutorialProjects() { core::EditorProjects::setInstance(this); }
    ~TutorialProjects() override { core::EditorProjects::setInstance(nullptr); }
    core::Project* currentProject() override { return nullptr; }
    std::string currentProjectPath() override { return {}; }
    bool isTutorialProject() override { return tutorial; }
    std::string importedTexturesPath() override { return {}; }
    std::string importedMaterialsPath() override { return {}; }
    bool importPreviousGeneration(const archi_pb::Project&, core::Project*) override { return false; }
    bool tutorial = false;
};

class ObjectGrips : public velmora_test::EditingHarness {
protected:
    static constexpr float s = kGripScale;

    void SetUp() override {
        EditingHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skin = std::make_unique<core::SkinManager>();
        settings = std::make_unique<velmora_test::SnapSettings>();
        projects = std::make_unique<TutorialProjects>();
        frame();
    }
    void TearDown() override {
        if (host && host->hasCommandGroup()) host->endCommandGroup();
        projects.reset();
        settings.reset();
        skin.reset();
        EditingHarness::TearDown();
    }

    Grips& grips() { return *scene().objectGrips(); }

    // An object of the model box (min, max) placed at `at`, turned by `turn`; it draws a
    // shipped model (an entity that shows nothing leaves the selection).
    arch::Object* object(const Vec3& min, const Vec3& max, const Vec3& at, const Quat& turn = {},
                         int constraintType = 0) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "canape_001";
        snapshot.constraintType = constraintType;
        snapshot.modelBox = math::AABB3<float>(min, max);
        snapshot.transform.position = at;
        snapshot.transform.orientation = turn;
        arch::Object* made = storey().createObjectWithoutCommand(snapshot);
        // The storey node makes the entity in the frame.
        frame();
        return made;
    }
    // The 1 × 0.5 × 0.8 box centred on its footprint, standing on z = 0.
    arch::Object* box(const Vec3& at, const Quat& turn = {}, int constraintType = 0) {
        return object({-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 0.8f}, at, turn, constraintType);
    }
    core::ObjectEntity* entityOf(arch::Object* o) {
        core::ElementEntity* entity = site().elementEntityOf(o);
        return entity != nullptr ? entity->asObjectEntity() : nullptr;
    }
    void select(const std::vector<arch::Element*>& elements) {
        selection->clearSelection();
        for (arch::Element* element : elements) selection->select(site().elementEntityOf(element), false);
    }

    // A free wall 2.5 m high from a to b, built in one command group.
    arch::Wall* wall(const math::Vector2<float>& a, const math::Vector2<float>& b) {
        host->beginCommandGroup("ObjectGrips::wall", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& at : {a, b}) list->addNode(node(at));
        host->endCommandGroup();
        frame();
        return storey().walls().empty() ? nullptr : storey().walls().front();
    }
    // A room with walls 2.5 m high on the closed contour, built in one command group.
    arch::Room* room(const std::vector<math::Vector2<float>>& contour) {
        host->beginCommandGroup("ObjectGrips::room", false);
        arch::NodeList* list = storey().createNodeList();
        for (const math::Vector2<float>& at : contour) list->addNode(node(at));
        list->close();
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        arch::Room* made = storey().createRoom(snapshot);
        host->endCommandGroup();
        frame();
        return made;
    }
    // A node 2.5 m high and 0.1 m thick on both sides.
    arch::Node* node(const math::Vector2<float>& at) {
        const arch::NodeSnapshot snapshot = arch_test::wallNode(at);
        return storey().createNode(snapshot);
    }

    // The visibility each grip was last asked for.
    bool rotateShown() { return grips().rotateGrip()->visible.mutableValue(); }
    bool moveShown() { return grips().moveGrip()->visible.mutableValue(); }
    bool scaleShown(std::size_t slot) { return grips().scaleGrip(slot)->visible.mutableValue(); }

    // The name an explicit program was chosen by: its vertex shader's file, ".../<name>.vsh".
    static std::string programOf(core::SubEntity* part) {
        engine3D::ShaderProgram* program = part->material()->getShaderProgram();
        if (program == nullptr || program->getVertexShader() == nullptr) return std::string();
        const std::string& path = program->getVertexShader()->getPath();
        const std::size_t slash = path.find_last_of('/');
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        return file.substr(0, file.rfind(".vsh"));
    }
    // Every grip, contour part and dimension asked to hide.
    void expectAllHidden() {
        EXPECT_FALSE(rotateShown());
        EXPECT_FALSE(moveShown());
        for (std::size_t slot = 0; slot < kSlots; ++slot) EXPECT_FALSE(scaleShown(slot)) << slot;
        for (core::SubEntity* part : {grips().contourFill(), grips().contourStroke(),
                                      grips().contourFillOverlay(), grips().contourStrokeOverlay()})
            EXPECT_FALSE(part->isVisible()) << part->name();
        for (std::size_t i = 0; i < Grips::kCotationCount; ++i) {
            EXPECT_FALSE(grips().cotation(i)->isVisible()) << i;
            EXPECT_EQ(grips().cotation(i)->target.mutableValue(), nullptr) << i;
        }
    }
    std::array<bool, kSlots> scaleGripsShown() {
        std::array<bool, kSlots> shown{};
        for (std::size_t slot = 0; slot < kSlots; ++slot) shown[slot] = scaleShown(slot);
        return shown;
    }
    std::array<bool, Grips::kCotationCount> cotationsShown() {
        std::array<bool, Grips::kCotationCount> shown{};
        for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = grips().cotation(i)->isVisible();
        return shown;
    }

    // A pan as the selection tool runs it: one group around the press, the moves and the
    // release.
    void rotate(const std::vector<float>& angles, bool end = true) {
        host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
        grips().rotateGripPressed(grips().rotateGrip());
        for (float angle : angles) grips().rotateGripRotated(grips().rotateGrip(), angle);
        grips().rotateGripReleased(grips().rotateGrip());
        if (end) host->endCommandGroup();
    }
    void scale(std::size_t slot, const std::vector<Vec3>& drags, bool end = true) {
        core::ScaleGrip* grip = grips().scaleGrip(slot);
        host->beginCommandGroup("SelectionTool::panBeganOnSubEntity", false);
        grips().scaleGripPressed(grip);
        for (const Vec3& drag : drags) {
            const Vec3 axis = grip->axis();
            const Vec3 along = axis * axis.dot(drag);
            grips().scaleGripMoved(grip, along, drag);
        }
        grips().scaleGripReleased(grip);
        if (end) host->endCommandGroup();
    }
    // Selects the objects and lays the grips out around them (the scale grips' axes).
    void selectAndLayOut(const std::vector<arch::Element*>& elements, bool scaling = false) {
        select(elements);
        for (arch::Element* e : elements)
            if (e->asObject() != nullptr) entityOf(e->asObject())->setScaling(scaling);
        frame();
    }

    std::unique_ptr<core::SkinManager> skin;
    std::unique_ptr<velmora_test::SnapSettings> settings;
    std::unique_ptr<TutorialProjects> projects;
};

} // namespace object_grips_test
