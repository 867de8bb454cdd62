// The two quantity reports over real plans and their wall and room entities (headless GL):
// which wall faces each room counts, what lies outside, the ceilings, the materials total,
// and the view put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/WallTestSupport.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/Tests/WallEntityFacesTestSupport.h"
#include "Core/Projects/DataRecord.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Projects/Tests/ProjectTestSupport.h"
#include "Core/Services/ProjectHost.h"
#include "Core/Tests/Support/ShippedDataOverlay.h"
#include "Core/Tests/Support/SiteFrame.h"

namespace {

using core::DataColor;
using core::DataRecord;
using core::ProjectManager;
using Vec2 = math::Vector2<float>;

// The records as text, for the failure messages.
std::string describeReport(const std::vector<DataRecord>& records, int depth = 0) {
    std::string text;
    for (const DataRecord& record : records) {
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "{";
        for (const auto& entry : record) {
            text += " " + entry.first + "=";
            switch (entry.second.kind()) {
            case core::DataValue::Kind::Float:
                text += std::to_string(entry.second.toFloat());
                break;
            case core::DataValue::Kind::String:
                text += "\"" + entry.second.toString() + "\"";
                break;
            case core::DataValue::Kind::Color: {
                const DataColor c = entry.second.toColor();
                text += "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                        std::to_string(c.blue) + ")";
                break;
            }
            case core::DataValue::Kind::List:
                text += "[\n" + describeReport(entry.second.toList(), depth + 1) + "]";
                break;
            default:
                text += "?";
            }
        }
        text += " }\n";
    }
    return text;
}

// The view host: the edition mode it is given is the one the next frame is drawn in.
class ReportFramingHost : public project_test::RecordingHost {
public:
    explicit ReportFramingHost(std::function<void(core::EEditionModeState)> frame)
        : mFrame(std::move(frame)) {}
    QuantityViewState quantityViewState() override { return state; }
    void setQuantityViewState(const QuantityViewState& next) override { state = next; }
    void updateQuantityView() override {
        ++updates;
        mFrame(static_cast<core::EEditionModeState>(state.editionMode));
    }

    QuantityViewState state;
    int updates = 0;

private:
    std::function<void(core::EEditionModeState)> mFrame;
};

class QuantityReports : public wall_faces_test::WallFacesFrame {
protected:
    void SetUp() override {
        WallFacesFrame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        manager = std::make_unique<ProjectManager>();
        viewHost = std::make_unique<ReportFramingHost>([this](core::EEditionModeState mode) { frame(mode); });
        manager->setHost(viewHost.get());
    }
    void TearDown() override {
        manager.reset();
        viewHost.reset();
        mPoints.clear();
        WallFacesFrame::TearDown();
    }

    // One control point per plan point, shared by every path and room through it.
    arch::ControlPoint* at(Vec2 p) {
        for (const auto& [position, point] : mPoints)
            if (position == std::pair{p.x, p.y}) return point;
        arch::ControlPoint* made =
            storey().createControlPointWithoutCommand(storey().architecture()->newId());
        mPoints.push_back({{p.x, p.y}, made});
        return made;
    }
    arch::Room* roomThrough(const std::vector<Vec2>& corners) {
        std::vector<arch::ControlPoint*> on;
        for (Vec2 p : corners) on.push_back(at(p));
        return model_test::roomOn(storey(), *plan, 0.0f, 2.5f, corners, on);
    }
    arch::Room* square(float x0, float y0, float x1, float y1) {
        return roomThrough({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    void pathThrough(Vec2 a, Vec2 b) {
        arch::NodeList* list = plan->list(0.0f);
        plan->node(list, a, at(a));
        plan->node(list, b, at(b));
    }
    void build() {
        for (const auto& entry : mPoints) entry.second->walls();
        storey().walls();
        settle();
    }
    // One frame in the view the test shows between reports (the plan unless it says).
    void settle() { frame(shown); }

    // Paints the faces of the storey's wall pieces (slabs too) whose middle lies in
    // (`inside`) or out of (!`inside`) the box: every face is wholly on one side of a wall
    // of the plans below.
    void paintFaces(float x0, float y0, float x1, float y1, bool inside, const std::string& material) {
        for (arch::Wall* wall : storey().walls()) {
            for (arch::EWallSide side : {arch::eWallSideLeft, arch::eWallSideRight}) {
                const math::Segment2<float> edge = wall->geometrySegment(side);
                const Vec2 middle = (edge.start + edge.end) * 0.5f;
                const bool in = middle.x > x0 && middle.x < x1 && middle.y > y0 && middle.y < y1;
                if (in != inside) continue;
                for (int end = 0; end < 2; ++end)
                    if (arch::NodeAnchorSide* anchorSide = wall->nodeAnchorSide(end, side))
                        anchorSide->setMaterialWithoutCommand(material);
            }
        }
        settle();
    }
    // Paints each side of the piece between the two points.
    void paintSides(Vec2 a, Vec2 b, const std::string& left, const std::string& right) {
        arch::Wall* wall = model_test::pieceAt(at(a), at(b), 0.0f);
        ASSERT_NE(wall, nullptr);
        for (int end = 0; end < 2; ++end) {
            wall->nodeAnchorSide(end, arch::eWallSideLeft)->setMaterialWithoutCommand(left);
            wall->nodeAnchorSide(end, arch::eWallSideRight)->setMaterialWithoutCommand(right);
        }
        settle();
    }

    core::EEditionModeState shown = arch::eEditionModePlan;
    std::unique_ptr<ProjectManager> manager;
    std::unique_ptr<ReportFramingHost> viewHost;

private:
    std::vector<std::pair<std::pair<float, float>, arch::ControlPoint*>> mPoints;
};

// The names of a record's materials, in order.
std::vector<std::string> namesOf(const DataRecord& record) {
    std::vector<std::string> names;
    for (const DataRecord& material : record.getList("materials"))
        names.push_back(material.getString("name"));
    return names;
}

bool lists(const DataRecord& record, const std::string& name) {
    const std::vector<std::string> names = namesOf(record);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The material record of that name in the list; an empty record when none.
DataRecord materialNamed(const std::vector<DataRecord>& list, const std::string& name) {
    for (const DataRecord& record : list)
        if (record.getString("name") == name) return record;
    return DataRecord();
}

float wallMaterialsTotal(const DataRecord& record) {
    float total = 0.0f;
    for (const DataRecord& material : record.getList("materials"))
        if (material.contains("rolls")) total += material.getFloat("surface");
    return total;
}

// One room in the plan view: the report is measured in 3D (the walls have surface although
// the plan shows no face) and the plan comes back afterwards. The inner faces count for the
// room, the outer ones for the outside record, which comes last without a ceiling.
TEST_F(QuantityReports, OneRoomCountsItsInnerFacesAndLeavesTheOuterOnesOutside) {
    square(0, 0, 4, 4);
    build();
    paintFaces(0, 0, 4, 4, false, "terracotta_001");
    viewHost->state = {0, 1, false};

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describeReport(report));
    EXPECT_EQ(viewHost->updates, 2);
    EXPECT_EQ(viewHost->state.editionMode, 0);
    ASSERT_EQ(report.size(), 2u);

    const DataRecord& room = report[0];
    EXPECT_NEAR(room.getFloat("surface"), 3.8f * 3.8f, 1e-3f);
    EXPECT_NEAR(room.getFloat("ceilingSurface"), 3.8f * 3.8f, 1e-3f);
    const std::vector<DataRecord> materials = room.getList("materials");
    ASSERT_GE(materials.size(), 3u);
    // The floor, then the ceiling, each with its catalogue information; then the walls.
    EXPECT_EQ(materials[0].getString("name"), "parquet_022");
    EXPECT_NEAR(materials[0].getFloat("surface"), 3.8f * 3.8f, 1e-3f);
    EXPECT_EQ(materials[0].getString("category"), "BoisEtParquet");
    EXPECT_EQ(materials[0].getColor("overlayColor"), (DataColor{255, 255, 255}));
    EXPECT_EQ(materials[1].getString("name"), "blanc_001");
    EXPECT_EQ(materials[1].getString("category"), "Peintures");
    EXPECT_FALSE(lists(room, "terracotta_001"));
    const float roomWalls = room.getFloat("wallSurface");
    // The four inner faces at least: 3.8 m long, 2.5 m high.
    EXPECT_GE(roomWalls, 4 * 3.8f * 2.5f - 1e-3f);
    EXPECT_NEAR(wallMaterialsTotal(room), roomWalls, 1e-3f);
    EXPECT_GT(materialNamed(materials, "beige_006").getFloat("rolls"), 0.0f);

    const DataRecord& outside = report.back();
    EXPECT_EQ(outside.getString("name"), "Outside");
    EXPECT_EQ(outside.getFloat("surface"), 0.0f);
    EXPECT_FALSE(outside.contains("ceilingSurface"));
    // Only the outer faces, the four of the walls 4.2 m long and 2.5 m high at least (the
    // slabs' edges add theirs).
    ASSERT_EQ(namesOf(outside), (std::vector<std::string>{"terracotta_001"}));
    const DataRecord outer = outside.getList("materials").front();
    EXPECT_GE(outer.getFloat("surface"), 4 * 4.2f * 2.5f - 1e-3f);
    EXPECT_EQ(outer.getString("category"), "Peintures");
    EXPECT_NEAR(wallMaterialsTotal(outside), outside.getFloat("wallSurface"), 1e-3f);

    // Back in the plan, no face is drawn any more.
    arch::Wall* chunk = model_test::pieceAt(at({0, 0}), at({4, 0}), 0.0f);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(site->wallEntityOf(chunk)->faceArea(arch::eWallSideLeft), 0.0f);
}

TEST_F(QuantityReports, AHiddenCeilingHasNoSurfaceAndNoRecord) {
    arch::Room* room = square(0, 0, 4, 4);
    room->setCeilingVisibleWithoutCommand(false);
    build();
    for (int report = 0; report < 2; ++report) {
        SCOPED_TRACE(report);
        const std::vector<DataRecord> result =
            report == 0 ? manager->getCurrentProjectRoomsSurfaces(editorContext)
                        : manager->getCurrentProjectMaterialsSurfaces(editorContext);
        SCOPED_TRACE(describeReport(result));
        ASSERT_FALSE(result.empty());
        if (report == 0) {
            EXPECT_EQ(result[0].getFloat("ceilingSurface"), 0.0f);
            EXPECT_TRUE(result[0].contains("ceilingSurface"));
            EXPECT_FALSE(lists(result[0], "blanc_001"));
        } else {
            EXPECT_TRUE(materialNamed(result, "blanc_001").empty());
        }
    }
}

// A wall between two rooms gives one face to each and nothing to the outside.
TEST_F(QuantityReports, AWallBetweenTwoRoomsGivesOneFaceToEach) {
    arch::Room* west = square(0, 0, 4, 4);
    arch::Room* east = square(4, 0, 8, 4);
    west->setNameWithoutCommand("west");
    east->setNameWithoutCommand("east");
    build();
    paintSides({4, 0}, {4, 4}, "vert_sauge_001", "bleu_canard_001");

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describeReport(report));
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].getString("name"), "west");
    EXPECT_EQ(report[1].getString("name"), "east");
    const bool westHasGreen = lists(report[0], "vert_sauge_001");
    EXPECT_NE(westHasGreen, lists(report[0], "bleu_canard_001"));
    EXPECT_NE(westHasGreen, lists(report[1], "vert_sauge_001"));
    EXPECT_NE(lists(report[1], "vert_sauge_001"), lists(report[1], "bleu_canard_001"));
    EXPECT_FALSE(lists(report[2], "vert_sauge_001"));
    EXPECT_FALSE(lists(report[2], "bleu_canard_001"));
    // The shared face, 3.8 m long inside each room, and the same on both sides.
    const float westFace =
        materialNamed(report[0].getList("materials"), westHasGreen ? "vert_sauge_001" : "bleu_canard_001")
            .getFloat("surface");
    EXPECT_GE(westFace, 3.8f * 2.5f - 1e-3f);
    EXPECT_NEAR(
        materialNamed(report[1].getList("materials"), westHasGreen ? "bleu_canard_001" : "vert_sauge_001")
            .getFloat("surface"),
        westFace, 1e-3f);
}

// Free walls: a partition inside a room gives both faces to the room, a wall in the
// garden both faces to the outside.
TEST_F(QuantityReports, FreeWallsCountBothFacesWhereTheyStand) {
    square(0, 0, 6, 6);
    pathThrough({2, 3}, {4, 3});
    pathThrough({10, 0}, {14, 0});
    build();
    paintSides({2, 3}, {4, 3}, "vert_sauge_001", "bleu_canard_001");
    paintSides({10, 0}, {14, 0}, "gris_001", "jaune_ocre_001");

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describeReport(report));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_TRUE(lists(report[0], "vert_sauge_001"));
    EXPECT_TRUE(lists(report[0], "bleu_canard_001"));
    EXPECT_FALSE(lists(report[0], "gris_001"));
    EXPECT_TRUE(lists(report[1], "gris_001"));
    EXPECT_TRUE(lists(report[1], "jaune_ocre_001"));
    EXPECT_FALSE(lists(report[1], "vert_sauge_001"));
    EXPECT_FALSE(lists(report[1], "bleu_canard_001"));
    EXPECT_NEAR(wallMaterialsTotal(report[0]), report[0].getFloat("wallSurface"), 1e-3f);
}

// A room inside another room: its outer faces count in the enclosing room, and only there.
TEST_F(QuantityReports, TheOuterFacesOfARoomInsideAnotherCountForTheEnclosingRoomOnly) {
    arch::Room* outer = square(0, 0, 10, 10);
    arch::Room* inner = square(3, 3, 6, 6);
    outer->setNameWithoutCommand("hall");
    inner->setNameWithoutCommand("closet");
    build();
    paintFaces(3, 3, 6, 6, false, "bleu_canard_001");
    paintFaces(0, 0, 10, 10, false, "gris_001");

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describeReport(report));
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0].getString("name"), "hall");
    EXPECT_TRUE(lists(report[0], "bleu_canard_001"));
    EXPECT_FALSE(lists(report[1], "bleu_canard_001"));
    EXPECT_FALSE(lists(report[2], "bleu_canard_001"));
    EXPECT_TRUE(lists(report[2], "gris_001"));
}

// A room whose walls are all hidden still has its floor; without floor area it is left out.
TEST_F(QuantityReports, RoomsWithoutVisibleWallsAreListedByTheirFloorAlone) {
    arch::Room* room = square(0, 0, 4, 4);
    model_test::hide(room->contour());
    build();

    const std::vector<DataRecord> report = manager->getCurrentProjectRoomsSurfaces(editorContext);
    SCOPED_TRACE(describeReport(report));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NEAR(report[0].getFloat("surface"), 16.0f, 1e-3f);
    EXPECT_EQ(report[0].getFloat("wallSurface"), 0.0f);
    // The slab pieces stay visible, with nothing drawn: their record has no surface.
    for (const DataRecord& material : report[0].getList("materials")) {
        if (material.contains("rolls")) {
            EXPECT_EQ(material.getFloat("surface"), 0.0f);
        }
    }
    EXPECT_EQ(namesOf(report[0])[0], "parquet_022");
}

// The materials report: both faces of every visible wall, every floor and visible ceiling,
// one record per material and colour.
TEST_F(QuantityReports, TheMaterialsReportTotalsEveryFaceFloorAndCeilingByMaterial) {
    square(0, 0, 4, 4);
    square(4, 0, 8, 4);
    pathThrough({10, 0}, {14, 0});
    build();
    paintSides({10, 0}, {14, 0}, "gris_001", "gris_001");

    const std::vector<DataRecord> rooms = manager->getCurrentProjectRoomsSurfaces(editorContext);
    const std::vector<DataRecord> materials = manager->getCurrentProjectMaterialsSurfaces(editorContext);
    SCOPED_TRACE(describeReport(materials));
    std::vector<std::string> names;
    for (const DataRecord& record : materials) names.push_back(record.getString("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"beige_006", "gris_001", "parquet_022", "blanc_001"}));
    EXPECT_NEAR(materialNamed(materials, "parquet_022").getFloat("surface"), 2 * 3.8f * 3.8f, 1e-3f);
    EXPECT_NEAR(materialNamed(materials, "blanc_001").getFloat("surface"), 2 * 3.8f * 3.8f, 1e-3f);
    // Both faces of the garden wall, 4.2 m long (its ends included) and 2.5 m high each.
    EXPECT_NEAR(materialNamed(materials, "gris_001").getFloat("surface"), 2 * 4.2f * 2.5f, 1e-2f);
    // Every wall face the rooms report counts is in the total, and no more than every face.
    float counted = 0.0f;
    for (const DataRecord& record : rooms) counted += record.getFloat("wallSurface");
    const float walls = materialNamed(materials, "beige_006").getFloat("surface") +
                        materialNamed(materials, "gris_001").getFloat("surface");
    EXPECT_GE(walls + 1e-2f, counted);
}

// The reports keep which wall sides they measure, and what each side measured, between
// runs: after an edit, a manager that reported before must answer as one that never did.
// Each edit is made from the plan (every report shows the 3D view and goes back, so every
// face is shown again) and in the visit view already shown (nothing of a wall changes but
// the edit, so a measure kept from before the edit would be reported as it was).
TEST_F(QuantityReports, TheReportsFollowEditsMadeSinceTheLastReport) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        // Made before the first report, when the edit needs something to work on.
        std::function<void()> prepare = [] {};
    };
    // The house each case starts from, made afresh for each.
    arch::Room* east = nullptr;
    const auto house = [&] {
        square(0, 0, 4, 4);
        east = square(4, 0, 8, 4);
        pathThrough({10, 0}, {14, 0});
        build();
    };
    // Paints the garden wall's right side in one undo step.
    const auto paintThroughHistory = [&](const std::string& material) {
        arch::Wall* wall = model_test::pieceAt(at({10, 0}), at({14, 0}), 0.0f);
        ASSERT_NE(wall, nullptr);
        host->beginCommandGroup("paint", false);
        for (int end = 0; end < 2; ++end)
            wall->nodeAnchorSide(end, arch::eWallSideRight)->setMaterial(material);
        host->endCommandGroup();
        settle();
    };
    const std::vector<Case> cases{
        {"a room's walls hidden",
         [&] {
             model_test::hide(east->contour());
             settle();
         }},
        {"a free wall added in a room",
         [&] {
             pathThrough({1, 2}, {3, 2});
             build();
         }},
        {"a room added",
         [&] {
             square(0, 6, 4, 10);
             build();
         }},
        {"a garden wall moved",
         [&] {
             at({14, 0})->setPosition({16.0f, 0.0f, 0.0f});
             build();
         }},
        {"both sides painted",
         [&] {
             paintSides({10, 0}, {14, 0}, "gris_001", "jaune_ocre_001");
         }},
        // One side alone, each: the other side's faces stay as they were.
        {"the left side painted",
         [&] {
             paintSides({10, 0}, {14, 0}, "gris_001", "");
         }},
        {"the right side painted in a colour",
         [&] {
             paintSides({10, 0}, {14, 0}, "", "gris_001_ovcolff8000colpic03contpic07");
         }},
        {"a paint undone",
         [&] {
             host->history.undo();
             settle();
         },
         [&] { paintThroughHistory("jaune_ocre_001"); }},
        {"a paint undone and redone",
         [&] {
             host->history.undo();
             settle();
             (void)manager->getCurrentProjectMaterialsSurfaces(editorContext);
             host->history.redo();
             settle();
         },
         [&] {
             paintThroughHistory("jaune_ocre_001");
             host->history.undo();
             settle();
         }},
        {"a window set into a wall",
         [&] {
             arch::Wall* wall = model_test::pieceAt(at({10, 0}), at({14, 0}), 0.0f);
             ASSERT_NE(wall, nullptr);
             ASSERT_NE(setInto(wall, "velmora_test_window", placedAt({12.0f, 0.0f, 1.2f})), nullptr);
             settle();
         }},
        {"a ceiling hidden",
         [&] {
             east->setCeilingVisibleWithoutCommand(false);
             settle();
         }},
        {"a ceiling shown again",
         [&] {
             east->setCeilingVisibleWithoutCommand(true);
             settle();
         },
         [&] {
             east->setCeilingMaterialWithoutCommand("jaune_ocre_001");
             east->setCeilingVisibleWithoutCommand(false);
             settle();
         }},
        // What a room record reads of the room and of its entity alone.
        {"a room renamed",
         [&] {
             east->setNameWithoutCommand("Studio");
             settle();
         }},
        {"a floor painted",
         [&] {
             east->setFloorMaterialWithoutCommand("jaune_ocre_001");
             settle();
         }},
        {"a ceiling painted in a colour",
         [&] {
             east->setCeilingMaterialWithoutCommand("gris_001_ovcolff8000colpic03contpic07");
             settle();
         }},
        {"a room's corner moved",
         [&] {
             at({8, 4})->setPosition({9.0f, 5.0f, 0.0f});
             build();
         }},
    };
    using Reports = std::pair<std::vector<DataRecord>, std::vector<DataRecord>>;
    const auto reports = [this] {
        return Reports{manager->getCurrentProjectRoomsSurfaces(editorContext),
                       manager->getCurrentProjectMaterialsSurfaces(editorContext)};
    };
    const auto freshManager = [this] {
        manager.reset();
        manager = std::make_unique<ProjectManager>();
        manager->setHost(viewHost.get());
    };
    struct View {
        const char* name;
        core::EEditionModeState shown;
        core::ProjectHost::QuantityViewState state;
    };
    const View views[] = {{"from the plan", arch::eEditionModePlan, {0, 1, false}},
                          {"in the visit view", arch::eEditionMode3D, {1, 2, false}}};
    for (const View& view : views) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(view.name) + ": " + c.name);
            TearDown();
            SetUp();
            shown = view.shown;
            viewHost->state = view.state;
            house();
            c.prepare();
            freshManager();
            const Reports before = reports();
            c.edit();
            const Reports kept = reports();
            freshManager();
            const Reports fresh = reports();
            EXPECT_FALSE(kept == before) << "the edit changes the reports";
            EXPECT_TRUE(kept.first == fresh.first) << describeReport(kept.first) << "\nfresh:\n"
                                                   << describeReport(fresh.first);
            EXPECT_TRUE(kept.second == fresh.second) << describeReport(kept.second) << "\nfresh:\n"
                                                     << describeReport(fresh.second);
        }
    }
}

// Without a view host the reports measure the view as it is: the faces the plan hides have
// no surface, and the measures kept from the 3D view must not say otherwise.
TEST_F(QuantityReports, WithoutAViewHostTheReportsMeasureTheViewShown) {
    manager->setHost(nullptr);
    square(0, 0, 4, 4);
    pathThrough({10, 0}, {14, 0});
    shown = arch::eEditionMode3D;
    build();
    const auto wallSurface = [this] {
        float total = 0.0f;
        for (const DataRecord& record : manager->getCurrentProjectRoomsSurfaces(editorContext))
            total += record.getFloat("wallSurface");
        for (const DataRecord& record : manager->getCurrentProjectMaterialsSurfaces(editorContext))
            if (record.contains("rolls")) total += record.getFloat("surface");
        return total;
    };
    const float in3D = wallSurface();
    EXPECT_GT(in3D, 0.0f);
    frame(arch::eEditionModePlan);
    EXPECT_EQ(wallSurface(), 0.0f);
    frame(arch::eEditionMode3D);
    EXPECT_EQ(wallSurface(), in3D);
}

} // namespace
