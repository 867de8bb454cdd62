#pragma once
// The wall dimension tests' world: the wall frame with the scene's root handed to the
// entities (so that the wall entities make their dimension lines), the unit texts in
// metres and settings whose wall-dimensions flag a test switches; and the dimension lines
// the wall entities hold, read from their slots.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/Tests/WallEntityTestSupport.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Localization.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Vector3.h"

namespace cotation_test {

// Metric units, the default skin, and the wall-dimensions flag a test sets (its listeners
// are told, as the application's settings tell them).
class DimensionSettings : public core::SettingsSource {
public:
    DimensionSettings() { core::SettingsSource::setInstance(this); }

    bool getInMeters() override { return true; }
    std::string getSkin() override { return "TervaneDefault"; }
    void addListener(core::SettingsListener* listener) override { listeners.push_back(listener); }
    void removeListener(core::SettingsListener* listener) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    bool getWallCotationsDisplayed() override { return displayed; }

    void setDisplayed(bool on) {
        if (displayed == on) return;
        displayed = on;
        const std::vector<core::SettingsListener*> told = listeners;
        for (core::SettingsListener* listener : told) listener->wallCotationsDisplayedChanged(this, on);
    }

    bool displayed = false;
    std::vector<core::SettingsListener*> listeners;
};

class CotationFrame : public wall_test::WallFrame {
protected:
    void SetUp() override {
        settings = std::make_unique<DimensionSettings>();
        localization = std::make_unique<core::Localization>();
        WallFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Loaded again now that the shipped data is found: the label font and the icon.
        skin->load();
        entityScene->root = scene->getRootNode();
    }
    void TearDown() override {
        WallFrame::TearDown();
        localization.reset();
        settings.reset();
    }

    // The lowest piece between the two nodes' points that is not a slab, its walls built.
    arch::Wall* pieceBetween(arch::Node* a, arch::Node* b) {
        storey().walls();
        for (arch::Wall* piece : model_test::piecesBetween(a->controlPoint(), b->controlPoint()))
            if (!piece->isSlab()) return piece;
        return nullptr;
    }
    // The side of the piece whose corners lie towards +y (`up`) or towards -y.
    static arch::EWallSide sideFacing(arch::Wall* piece, bool up) {
        const bool leftUp = core::WallCotationEntity::runCorner(*piece, 0, arch::eWallSideLeft).y >
                            core::WallCotationEntity::runCorner(*piece, 0, arch::eWallSideRight).y;
        return leftUp == up ? arch::eWallSideLeft : arch::eWallSideRight;
    }
    // Whether the line runs between the two wall entities, whichever end it starts from.
    static bool joins(const core::WallCotationEntity& line, core::WallEntity* one, core::WallEntity* other) {
        return (line.startWallEntity() == one && line.endWallEntity() == other) ||
               (line.startWallEntity() == other && line.endWallEntity() == one);
    }

    // The dimension held for the piece's side (4 left, 1 right); null when none.
    core::WallCotationEntity* dimensionOf(arch::Wall* piece, arch::EWallSide side) {
        core::WallEntity* entity = entityOf(piece);
        if (entity == nullptr) return nullptr;
        return side == arch::eWallSideLeft ? entity->leftDimensionEntity() : entity->rightDimensionEntity();
    }

    // Every dimension the wall entities of the storey's pieces hold, each once.
    std::vector<core::WallCotationEntity*> dimensions() {
        std::vector<core::WallCotationEntity*> held;
        for (arch::Wall* piece : storey().walls())
            for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight})
                if (core::WallCotationEntity* dimension = dimensionOf(piece, side))
                    if (std::find(held.begin(), held.end(), dimension) == held.end())
                        held.push_back(dimension);
        return held;
    }

    std::unique_ptr<DimensionSettings> settings;
    std::unique_ptr<core::Localization> localization;
};

// The wall dimension line's own tests: the frame, with counted deletions and the drawn
// line's measured points.
// A dimension that counts its deletions.
class CountedDimension : public core::WallCotationEntity {
public:
    using core::WallCotationEntity::WallCotationEntity;
    ~CountedDimension() override { ++deletions; }
    static inline int deletions = 0;
};

class WallCotationEntity : public CotationFrame {
protected:
    void SetUp() override {
        CotationFrame::SetUp();
        CountedDimension::deletions = 0;
    }

    // The first vertex of the arrows: the measured point A, offset from the wall side.
    static math::Vector3<float> pointA(const core::WallCotationEntity& dimension) {
        return dimension.arrowSubEntity()->renderable(0)->getVertexData()->getPositions().at(0);
    }
    static math::Vector3<float> pointB(const core::WallCotationEntity& dimension) {
        return dimension.arrowSubEntity()->renderable(0)->getVertexData()->getPositions().at(6);
    }
    // A dimension made by hand as the wall entity makes one, attached under the root.
    core::WallCotationEntity* attach(core::WallCotationEntity* dimension) {
        dimension->construct();
        scene->getRootNode()->attachMovableObject(dimension);
        dimension->onAttached();
        return dimension;
    }
    float screenScale() { return editorCamera->getScreenScaleAtDistance(0.0f).x; }
};

} // namespace cotation_test
