#pragma once
// Editing a length by typing it, on the real application over the editing harness: a
// rectangular room of 4 × 3 m with a free wall of 1 m inside it, between (0.6, 1.5) and
// (1.6, 1.5) (its dimension line runs from the left end to the right one, so the "second
// end" is the right one), built through the storey's commands; the dimension lines the
// wall entities make in the plan, the application's own merge solver and the storey's
// validity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Application/Tests/DimensionTestSupport.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/SettingsListener.h"
#include "Core/SettingsSource.h"
#include "Core/Tests/Support/PlanShape.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Math/Segment2.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"

namespace dimension_edit_test {

using namespace dimension_test;

// Slots 24, 26 and 45 as they are heard.
class DimensionListener : public core::ApplicationListener {
public:
    struct ObjectEdit {
        core::Entity* entity;
        Vec2 position;
        bool visible;
        float value;
        float maximum;
    };
    void editCotationChanged(core::Entity* entity, const Vec2& position, bool visible, float value,
                             float maximum) override {
        objectEdits.push_back({entity, position, visible, value, maximum});
    }
    std::vector<ObjectEdit> objectEdits;

    struct WallEdit {
        Vec2 offset;
        bool editing;
        bool invalid;
        float value;
        float second;
    };
    void editWallCotationChanged(core::Application*, const Vec2& offset, bool editing, bool invalid,
                                 float value, float second) override {
        wallEdits.push_back({offset, editing, invalid, value, second});
    }
    void roomCotationEdited(int validity) override { roomCotationEdits.push_back(validity); }

    std::vector<WallEdit> wallEdits;
    std::vector<int> roomCotationEdits;
};

class ApplicationDimensionEdit : public DimensionPlanFixture {
protected:
    void SetUp() override {
        DimensionPlanFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app->addListener(&heard);
        buildPlan();
        frame();
    }
    void TearDown() override {
        if (app) app->removeListener(&heard);
        DimensionPlanFixture::TearDown();
    }

    virtual void buildPlan() {
        path({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
        freeWallId = path({{1.6f, 1.5f}, {0.6f, 1.5f}}, false)->id();
    }

    // The dimension line of the run whose start is a wall of `list` from `from` (plan
    // point of its start end), on side `side`; null when none. Lines are made again as the
    // plan changes, so a test looks one up after each frame.
    core::WallCotationEntity* dimensionAt(const Vec2& from, arch::EWallSide side) {
        for (arch::Wall* piece : storey().walls()) {
            core::WallEntity* entity = site().wallEntityOf(piece);
            if (entity == nullptr) continue;
            for (core::WallCotationEntity* line :
                 {entity->leftDimensionEntity(), entity->rightDimensionEntity()}) {
                if (line == nullptr || line->startSide() != side) continue;
                arch::Wall* start = line->startWallEntity()->wall();
                const Vec3 p = start->controlPoint(static_cast<int>(line->startControlPoint()))->position();
                if (std::abs(p.x - from.x) < kTolerance && std::abs(p.y - from.y) < kTolerance) return line;
            }
        }
        return nullptr;
    }
    // The free wall's line on its left side.
    core::WallCotationEntity* freeWallDimension() {
        core::WallCotationEntity* line = dimensionAt({0.6f, 1.5f}, arch::eWallSideLeft);
        return line != nullptr ? line : dimensionAt({1.6f, 1.5f}, arch::eWallSideLeft);
    }

    void open(core::WallCotationEntity* line) {
        ASSERT_NE(line, nullptr);
        app->editWallCotation(line, line->length(), 10.0f, Vec3{0.0f, 0.0f, 0.0f}, true);
    }
    // The labels of the attempts evaluated, in order, from the captured log.
    static std::vector<std::string> attempts(const platform::ScopedLogCapture& capture) {
        std::vector<std::string> labels;
        for (const platform::LogEntry& entry : capture.entries) {
            const std::size_t at = entry.text.find(" validity ");
            if (at != std::string::npos && entry.text.find("newDistanceBetweenCp") != std::string::npos)
                labels.push_back(entry.text.substr(0, at));
        }
        return labels;
    }
    // The plan positions of the control points with those ids.
    std::vector<Vec2> pointsOf(const std::vector<arch::Id>& ids) {
        std::vector<Vec2> out;
        for (const arch::Id& id : ids) {
            arch::ControlPoint* point = storey().findControlPoint(id);
            out.push_back(point != nullptr ? Vec2{point->position().x, point->position().y}
                                           : Vec2{-99.0f, -99.0f});
        }
        std::sort(out.begin(), out.end(),
                  [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        return out;
    }

    DimensionListener heard;
    // The free wall's list, found by its id each time: the merge solver and undo may
    // replace the list object while keeping its id.
    arch::Id freeWallId;
    arch::NodeList* freeWallList() { return listOf(freeWallId); }
};

} // namespace dimension_edit_test
