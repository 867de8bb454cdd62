#pragma once
// A dimension entity as the figure tests need it: the four parts of the figure, the label
// on its node, both hanging on the entity's own node under the scene's root; and the unit
// setting the label text is written in.

#include <memory>
#include <string>
#include <vector>

#include "Core/Entities/DimensionLine.h"
#include "Core/Entities/Entity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/TextEntity.h"
#include "Core/Localization.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "LabelTestSupport.h"

namespace label_test {

// The settings as far as the unit texts read them.
class UnitSettings : public core::SettingsSource {
public:
    explicit UnitSettings(bool metric) : inMeters(metric) { core::SettingsSource::setInstance(this); }

    bool getInMeters() override { return inMeters; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener*) override {}
    void removeListener(core::SettingsListener*) override {}

    bool inMeters;
};

// The parts a dimension entity draws its figure into, and its label, set up as the wall
// and object dimensions set theirs up.
class FigureEntity : public core::Entity {
public:
    explicit FigureEntity(engine3D::SceneNode& root, engine3D::Scene* scene) : Entity(eTypeCotation) {
        for (const char* name : {"arrow", "line", "frameFill", "frameBorder"})
            createSubEntity(name)->material()->setShaderProgram("DiffuseColor");
        node = new engine3D::SceneNode("dimension");
        node->setParent(&root);
        node->attachMovableObject(this);
        labelNode = new engine3D::SceneNode();
        labelNode->setParent(node);
        label = std::make_unique<core::TextEntity>();
        label->setHorizontalAlignment(2);
        label->setVerticalAlignment(2);
        label->setScene(scene);
        label->setRenderLayers(kOverlayMask);
        label->setDrawOrder(4);
        label->setFont(kFont, 20.0f);
        labelNode->attachMovableObject(label.get());
        label->onAttached();
    }
    ~FigureEntity() override {
        label->onDetached();
        labelNode->detachMovableObject(label.get());
        label.reset();
        node->detachMovableObject(this);
    }

    core::DimensionLineParts parts() { return core::DimensionLineParts::of(*this, label.get(), labelNode); }
    core::SubEntity* part(const std::string& name) const { return subEntities().at(name); }
    // The positions of a part's renderable as last uploaded.
    std::vector<math::Vector3<float>> points(const std::string& name) const {
        engine3D::Renderable* r = part(name)->renderable(0);
        return r != nullptr ? r->getVertexData()->getPositions() : std::vector<math::Vector3<float>>{};
    }
    // The label node's position, placed as the entities place it: middle of the line, z 12.
    void placeLabel(const math::Vector3<float>& position) {
        math::Transform3<float> placement;
        placement.position = position;
        labelNode->transform.set(placement);
    }
    void update() {
        label->updateApplicationEditionModeState(core::EEditionModeState{}, 0.0f, 0.0f);
        updateApplicationEditionModeState(core::EEditionModeState{}, 0.0f, 0.0f);
    }

    engine3D::SceneNode* node = nullptr;      // owned by the root
    engine3D::SceneNode* labelNode = nullptr; // owned by `node`
    std::unique_ptr<core::TextEntity> label;
};

} // namespace label_test
