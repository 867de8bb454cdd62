// The wall gap adjustment of objects set into a wall: the object written moved towards the
// nearer corner of its wall and narrowed, while the model, the user's history and the undo
// and redo states come out of the export as they went in.
#include <cmath>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Storey.h"
#include "Architecture/Tests/StoreyCanonical.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Export/Tests/SceneExporterVRTestSupport.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/LogCapture.h"

namespace vr_export_test {
namespace {

// The fixture's window: 0.7 m wide (its model and its box), 1.2 m high.
const math::AABB3<float> kWindowBox{{-0.35f, -0.05f, 0.0f}, {0.35f, 0.05f, 1.2f}};
constexpr float kHalfWidth = 0.35f;

class SceneExporterVRWallGap : public SceneExporterVRFrame {
protected:
    // A 6 m wall along y = `y` from x = -3 to x = 3, 2.5 m high.
    arch::Wall* wallAt(float y) {
        arch::NodeList* list = buildWall({{-3.0f, y}, {3.0f, y}});
        std::vector<arch::Node*> nodes;
        list->appendNodes(nodes);
        for (arch::Node* node : nodes)
            for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
                for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight})
                    node->anchorSide(anchor, side)->setHeightWithoutCommand(2.5f);
        frame();
        std::vector<arch::Node*> aligned;
        for (arch::Wall* wall : storey().walls())
            if (std::fabs(wall->segment().start.y - y) < 1e-4f) return wall;
        return nullptr;
    }
    // A window set into `host` with its centre at `x`, as the placing tool leaves one.
    arch::Object* window(arch::Wall* host, float x) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = "fenetre_001";
        snapshot.constraintType = arch::eObjectConstraintTypeInWall;
        snapshot.modelBox = kWindowBox;
        arch::Object* made = storey().createObjectWithoutCommand(snapshot);
        std::vector<arch::Node*> nodes;
        host->alignedNodes(nodes);
        made->setConstraints2Value({{nodes.front(), "eNodeAnchorSideLeft_side", {}}});
        nodes.front()->addObject(made);
        math::Transform3<float> placement;
        placement.position = {x, host->segment().start.y, 1.0f};
        made->moveConstrained(placement);
        frame();
        return made;
    }
    // The numbers of the "<tag>" line of the object written `index`-th.
    static std::vector<float> numbers(const std::string& text, std::size_t index, const std::string& tag) {
        std::size_t at = 0;
        for (std::size_t i = 0; i <= index; ++i) at = text.find("<object ", at + 1);
        at = text.find("<" + tag + ">", at);
        std::vector<float> out;
        if (at == std::string::npos) return out;
        std::size_t from = at + tag.size() + 2;
        const std::size_t end = text.find('<', from);
        while (from < end) {
            std::size_t comma = std::min(text.find(',', from), end);
            out.push_back(std::stof(text.substr(from, comma - from)));
            from = comma + 1;
        }
        return out;
    }
    std::vector<const utilities::UndoCommand*> entries() {
        std::vector<const utilities::UndoCommand*> out;
        for (const auto& entry : app->undoStack().children()) out.push_back(entry.get());
        return out;
    }
};

// The windows' right edges lie short of the wall's end corner at x = 3; the gap edit puts
// each 2 cm from it. Each of the three passes finds the same gap again (the narrowing keeps
// the edge towards the corner where it was), so a window moved by d = gap - 0.02 beyond the
// 3.2 cm threshold comes out 3·d narrower and centred 1.5·d further on; one moved by less
// keeps its width and stands where the first edit put it.
TEST_F(SceneExporterVRWallGap, WritesWallObjectsShiftedTowardsTheCornerAndNarrowed) {
    struct Case {
        const char* name;
        float y;
        float x;
        float writtenX;
        float writtenScaleX;
    };
    // Gap 0.1: d = 0.08, d² = 0.0064; gap 0.03: d = 0.01, d² = 0.0001.
    const Case cases[] = {
        {"moved beyond the threshold", 0.0f, 3.0f - 0.1f - kHalfWidth, 2.55f + 1.5f * 0.08f,
         (0.7f - 3.0f * 0.08f) / 0.7f},
        {"moved by less", 5.0f, 3.0f - 0.03f - kHalfWidth, 2.62f + 0.01f, 1.0f},
    };
    std::vector<arch::Object*> windows;
    for (const Case& c : cases) {
        arch::Wall* host = wallAt(c.y);
        ASSERT_NE(host, nullptr) << c.name;
        windows.push_back(window(host, c.x));
        ASSERT_EQ(windows.back()->holdingWall(), host) << c.name;
    }
    const std::string text = exportText();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::vector<float> position = numbers(text, i, "position");
        const std::vector<float> scale = numbers(text, i, "scale");
        ASSERT_EQ(position.size(), 3u) << text;
        ASSERT_EQ(scale.size(), 3u) << text;
        EXPECT_NEAR(position[0], c.writtenX, 0.003f);
        EXPECT_NEAR(position[1], c.y, 0.003f);
        EXPECT_NEAR(position[2], 1.0f, 1e-4f);
        EXPECT_NEAR(scale[0], c.writtenScaleX, 0.01f);
        EXPECT_FLOAT_EQ(scale[1], 1.0f);
        EXPECT_FLOAT_EQ(scale[2], 1.0f);
        // The model is as before.
        EXPECT_NEAR(windows[i]->transform().position.x, c.x, 1e-5f);
        EXPECT_FLOAT_EQ(windows[i]->transform().scale.x, 1.0f);
    }
}

TEST_F(SceneExporterVRWallGap, AShiftLongerThanTheObjectLeavesItsScalePositive) {
    // 2.65 m from the corner: the edit would move the 0.7 m window by 2.63 m.
    window(wallAt(0.0f), 0.0f);
    const std::string text = exportText();
    const std::vector<float> scale = numbers(text, 0, "scale");
    ASSERT_EQ(scale.size(), 3u) << text;
    EXPECT_GT(scale[0], 0.0f);
}

// The user's history, redo tail and oldest entries included, the undo and redo states,
// the pending-save mark and the saved storey are those from before the export.
TEST_F(SceneExporterVRWallGap, LeavesTheModelAndTheUserHistoryAsTheyWere) {
    struct Case {
        const char* name;
        int walls;
        int undone;
    };
    for (const Case& c : {Case{"a short history, its last step undone", 3, 1},
                          Case{"a full history with a redo tail", utilities::UndoStack::kMaxEntries, 2}}) {
        SCOPED_TRACE(c.name);
        arch::Wall* host = wallAt(0.0f);
        window(host, 2.55f);
        // Free walls away from the window, each one step of the history.
        for (int i = 0; i < c.walls; ++i) buildWall({{10.0f, 1.0f + i}, {12.0f, 1.0f + i}});
        for (int i = 0; i < c.undone; ++i) app->undo();
        frame();
        app->saveCurrentProject(false);
        ASSERT_FALSE(app->toBeSaved);
        const model_test::Canonical before = model_test::canonical(storey());
        const std::vector<const utilities::UndoCommand*> history = entries();
        const int index = app->undoStack().index();
        ASSERT_EQ(app->isRedoable(), c.undone > 0);
        const int writesBefore = writes;

        exportText();

        EXPECT_EQ(model_test::difference(before, model_test::canonical(storey())), "");
        EXPECT_EQ(entries(), history);
        EXPECT_EQ(app->undoStack().index(), index);
        EXPECT_TRUE(app->isUndoable());
        EXPECT_EQ(app->isRedoable(), c.undone > 0);
        EXPECT_FALSE(app->hasCommandGroup());
        EXPECT_EQ(site().architecture()->commandGroup(), nullptr);
        // The application's edited dimension is not one of the export's, all deleted.
        EXPECT_EQ(app->editedObjectCotation, nullptr);
        // Nothing written to the package, and nothing left to write.
        EXPECT_EQ(writes, writesBefore);
        EXPECT_FALSE(app->toBeSaved);
        // The user's own steps still undo and redo.
        app->redo();
        EXPECT_EQ(app->undoStack().index(), index + (c.undone > 0 ? 1 : 0));

        // The next case starts from an empty storey and history. The window goes first: the
        // walls its constraint names may go with the undone steps.
        for (arch::Object* object : std::vector<arch::Object*>(storey().objects()))
            storey().destroyObjectWithoutCommand(object, true);
        while (app->isUndoable()) app->undo();
        app->undoStack().clear();
        frame();
    }
}

TEST_F(SceneExporterVRWallGap, LogsEachPassThatSeesMoreThanTwoDimensions) {
    // A window in its wall shows all four of its distances: every pass logs once.
    window(wallAt(0.0f), 2.55f);
    // Objects not set into a wall make no dimensions at all.
    place("canape_001", {0.0f, 2.0f, 0.0f});
    platform::ScopedLogCapture capture;
    exportText();
    int logged = 0;
    for (const platform::LogEntry& entry : capture.at(platform::kLogError))
        if (entry.text == "Case should not happen") ++logged;
    EXPECT_EQ(logged, 3);
}

} // namespace
} // namespace vr_export_test
