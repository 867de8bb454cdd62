// The virtual-reality check of the current project (its rules, on the real scene) and the
// export that stores the description in the project's package.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Application.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/CatalogueTestSupport.h"
#include "Core/Tests/Support/FakeSceneExportService.h"
#include "Platform/FileHelper.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using Entries = std::vector<core::Application::ExportVRCheckEntry>;

// Every anchor side of the list's nodes 0.2 m thick at that height: its walls, or the
// room it bounds.
void setHeight(arch::NodeList& list, float height) {
    std::vector<arch::Node*> nodes;
    list.appendNodes(nodes);
    // Two anchors with two sides each make four settings per node. The setters without a command
    // add nothing to the history, which is why the tests can remove a room with a single undo
    // after changing its height.
    for (arch::Node* node : nodes)
        for (arch::ENodeAnchor anchor : {arch::eNodeAnchorPrevious, arch::eNodeAnchorNext})
            for (arch::ENodeAnchorSide side : {arch::eNodeAnchorSideLeft, arch::eNodeAnchorSideRight}) {
                node->anchorSide(anchor, side)->setThicknessWithoutCommand(0.2f);
                node->anchorSide(anchor, side)->setHeightWithoutCommand(height);
            }
}

// Runs the check on the real project and scene, but with a small catalogue of its own and a fake
// exporter that records what it was asked to write. The helpers build rooms of a wanted size,
// place objects on chosen surfaces and read the returned entries.
class ApplicationExportVR : public application_test::ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The shipped catalogue has no virtual-reality models; this one has one.
        velmora_test::writeFile(catalogueFolder / "objects.csv",
                                catalogue_test::kObjectsHeader + "\n0;vr_chair;0;Salon;;1;0;;;0;1;chair" +
                                    catalogue_test::titleFields("VR chair", "") +
                                    "\n0;plain_chair;0;Salon;;2;0;;;0;0;" +
                                    catalogue_test::titleFields("Plain chair", "") + "\n");
        // Created after the file above is written, because init reads the catalogue from that
        // folder.
        catalogue = std::make_unique<core::DatabaseManager>();
        catalogue->init(catalogueFolder.path(), "en");
        // A type the catalogue doesn't know is not left out by the check. If the rows failed to
        // load, the tests on missing models would go wrong for a reason hard to trace, so setup
        // stops here.
        ASSERT_NE(catalogue->getObjectInformation("vr_chair"), nullptr);
        exporter = std::make_unique<velmora_test::FakeSceneExportService>();
    }
    void TearDown() override {
        // Taken down in the reverse order of creation, and before the base fixture.
        exporter.reset();
        catalogue.reset();
        ApplicationFixture::TearDown();
    }

    // An object of the current storey resting on those surfaces.
    arch::Object* place(const std::string& typeName, std::vector<arch::ObjectConstraint2> constraints = {},
                        int constraintType = -1) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.constraintType = constraintType;
        snapshot.transform.position = {1.0f, 1.0f, 0.0f};
        arch::Object* object = site().currentStoreyNode()->createObject(snapshot, false);
        // Constraints are set after creation and only when some are given; an empty list leaves
        // the object as createObject made it.
        if (!constraints.empty()) object->setConstraints2Value(constraints);
        return object;
    }
    void placeMany(int count) {
        for (int i = 0; i < count; ++i) place("vr_chair");
    }
    // A 4 m × 3 m room 2.5 m high: big enough to stand in.
    arch::Room* livingRoom() {
        arch::Room* room = buildRoom({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}, {0.0f, 3.0f}});
        // The height matters as much as the size: without a room high enough, the check would add
        // NO_BIG_ROOM to the entries the tests compare.
        setHeight(*room->contour(), 2.5f);
        return room;
    }
    // A room of `width` × `length` at the origin, walled 2.5 m high.
    arch::Room* roomOf(float width, float length) {
        arch::Room* room = buildRoom({{0.0f, 0.0f}, {width, 0.0f}, {width, length}, {0.0f, length}});
        setHeight(*room->contour(), 2.5f);
        return room;
    }
    // A rectangle `width` wide whose indoor area is `area`: the indoor area of a rectangle
    // is affine in its length, so two trial rooms (undone) give the length.
    arch::Room* roomOfArea(float width, float area) {
        // Two trial lengths give the slope. If width 10 gave 96 at length 10 and 194 at length 20,
        // an area of 200.9 would need 10 + 104.9 * 10 / 98, about 20.7 m. This avoids any
        // assumption about how much area the walls take.
        const float first = trialArea(width, 10.0f);
        const float second = trialArea(width, 20.0f);
        const float length = 10.0f + (area - first) * 10.0f / (second - first);
        return roomOf(width, length);
    }
    float trialArea(float width, float length) {
        arch::Room* room = roomOf(width, length);
        // Read before the undo, which takes the trial room away again and leaves the history where
        // it was.
        const float area = room->indoorAreaSize();
        app->undo();
        return area;
    }

    static std::vector<std::string> codes(const Entries& entries) {
        std::vector<std::string> out;
        for (const core::Application::ExportVRCheckEntry& entry : entries) out.push_back(entry.code);
        return out;
    }
    static const core::Application::ExportVRCheckEntry* find(const Entries& entries,
                                                             const std::string& code) {
        // Returns a pointer into the given list, or null when the code is absent. The list has to
        // stay alive while the pointer is in use, so don't pass a temporary.
        for (const core::Application::ExportVRCheckEntry& entry : entries)
            if (entry.code == code) return &entry;
        return nullptr;
    }
    static std::vector<arch::Object*> skippedObjects(const Entries& entries) {
        std::vector<arch::Object*> out;
        // Relies on the objects to skip being the last entry, an order the tests on the codes
        // verify. The list must not be empty.
        for (core::ObjectEntity* entity : entries.back().objects) out.push_back(entity->object());
        return out;
    }
    std::string packagePath() const { return project->getPath(); }
    bool packageHasDescription(std::string* content = nullptr) const {
        std::string bytes;
        // True when the package holds the entry. The bytes are handed over in either case, so test
        // the result before using them.
        const bool found =
            platform::FileHelper::readFileFromArchive(packagePath(), "exportVR.xml", bytes, false);
        if (content != nullptr) *content = bytes;
        return found;
    }

    velmora_test::TempFolder catalogueFolder;
    std::unique_ptr<core::DatabaseManager> catalogue;
    std::unique_ptr<velmora_test::FakeSceneExportService> exporter;
};

// ---- The check ----

TEST_F(ApplicationExportVR, WithoutAProjectOrASiteOnlyThatIsReported) {
    livingRoom();
    {
        scene().architectureSiteManager()->closeSite();
        const Entries entries = app->validateExportVR();
        EXPECT_EQ(codes(entries), (std::vector<std::string>{"NO_ARCHITECTURE", "OBJECTS_TO_SKIP"}));
        // -1 stands for a figure that doesn't apply. With no site there is nothing to count, so
        // even the objects to skip report -1 instead of 0.
        for (const core::Application::ExportVRCheckEntry& entry : entries) {
            EXPECT_EQ(entry.current, -1.0f);
            EXPECT_EQ(entry.allowed, -1.0f);
            EXPECT_TRUE(entry.objects.empty());
        }
    }
    projects->currentProject.set(nullptr);
    platform::ScopedLogCapture capture;
    const Entries entries = app->validateExportVR();
    // The site is still closed here, yet NO_ARCHITECTURE is not reported: a missing project is the
    // one reason given.
    EXPECT_EQ(codes(entries), (std::vector<std::string>{"NO_PROJECT_OPENED", "OBJECTS_TO_SKIP"}));
    EXPECT_EQ(entries[0].current, -1.0f);
    EXPECT_EQ(entries[1].current, -1.0f);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "exportVRDatas error : no project opened"));
    EXPECT_FALSE(app->exportVRDatas());
}

TEST_F(ApplicationExportVR, ThePassingProjectHasOnlyTheListOfObjectsToSkip) {
    livingRoom();
    place("vr_chair");
    const Entries entries = app->validateExportVR();
    ASSERT_EQ(codes(entries), (std::vector<std::string>{"OBJECTS_TO_SKIP"}));
    // The current figure of this entry is the number of objects left out, 0 here because the chair
    // has a model and rests on nothing excluded. It is a list rather than a limit, hence -1 for
    // allowed.
    EXPECT_EQ(entries[0].current, 0.0f);
    EXPECT_EQ(entries[0].allowed, -1.0f);
}

TEST_F(ApplicationExportVR, TheIndoorAreaIsTruncatedBeforeItIsCompared) {
    struct Case {
        float area;
        bool tooBig;
    };
    // The limit is 200 after truncation: 200.9 counts as 200 and passes, 201.05 counts as 201 and
    // does not.
    for (const Case& c : {Case{200.9f, false}, Case{201.05f, true}}) {
        SCOPED_TRACE(c.area);
        arch::Room* room = roomOfArea(10.0f, c.area);
        const float area = room->indoorAreaSize();
        // The tolerance keeps the built area on the intended side of the whole number: 200.86 to
        // 200.94 for the first case, 201.01 to 201.09 for the second.
        ASSERT_NEAR(area, c.area, 0.04f);
        const Entries entries = app->validateExportVR();
        const core::Application::ExportVRCheckEntry* entry = find(entries, "PROJECT_TOO_BIG");
        EXPECT_EQ(entry != nullptr, c.tooBig);
        if (entry != nullptr) {
            EXPECT_EQ(entry->current, area) << "the untruncated area";
            EXPECT_EQ(entry->allowed, 200.0f);
            EXPECT_EQ(entries.front().code, "PROJECT_TOO_BIG");
        }
        // Removes this case's room, so the next area is not added to it.
        app->undo();
    }
}

TEST_F(ApplicationExportVR, ObjectsLeftOutAreListedLastInTheOrderMetAndAreNotCountedAsVisible) {
    arch::Room* living = livingRoom();
    arch::Room* attic = buildRoom({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 3.0f}, {10.0f, 3.0f}});
    attic->setCeilingVisibleWithoutCommand(false);
    // Forty objects before the excluded ones and forty after, so the order of the skipped list is
    // tested in the middle of a longer run. With the unknown model placed at the end, 81 objects
    // count as visible, one above the limit.
    placeMany(40);
    arch::Object* onGround = place("vr_chair", {{nullptr, "Ground", {}}});
    arch::Object* underHiddenCeiling = place("vr_chair", {{attic, "Floor", {}}});
    arch::Object* hidden = place("vr_chair", {{attic, "Ceiling", {}}}, arch::eObjectConstraintTypeCeiling);
    // This type is in the catalogue but its row gives no model, unlike the unknown type placed
    // later, which does count.
    arch::Object* withoutModel = place("plain_chair");
    placeMany(40);
    // Known nowhere: nothing says the viewer lacks its model.
    place("no_such_model");
    // A frame has to run before visibility can be relied on; the assertion below needs the object
    // on the hidden ceiling to be invisible already.
    frame();
    ASSERT_FALSE(hidden->isVisible());
    ASSERT_EQ(onGround->constraints2().front().surfaceId, "Ground");

    Entries entries = app->validateExportVR();
    EXPECT_EQ(codes(entries), (std::vector<std::string>{"TOO_MANY_VISIBLE_OBJECTS", "OBJECTS_TO_SKIP"}));
    EXPECT_EQ(entries[0].current, 81.0f);
    EXPECT_EQ(entries[0].allowed, 80.0f);
    EXPECT_EQ(entries[1].current, 4.0f);
    EXPECT_EQ(skippedObjects(entries),
              (std::vector<arch::Object*>{onGround, underHiddenCeiling, hidden, withoutModel}));

    // Ground first, then a room with a visible ceiling: a ground that comes second does
    // not leave the object out.
    for (int i = 0; i < 2; ++i) storey().destroyObjectWithoutCommand(storey().objects().back(), true);
    // Two of the 81 counted objects have just been destroyed, leaving 79; this one makes 80, which
    // the limit still accepts. It rests on the floor of a room with a visible ceiling first, so
    // the ground in second place doesn't exclude it, and the skipped count stays at 4.
    place("vr_chair", {{living, "Floor", {}}, {nullptr, "Ground", {}}});
    entries = app->validateExportVR();
    EXPECT_EQ(codes(entries), (std::vector<std::string>{"OBJECTS_TO_SKIP"})) << "exactly 80 visible";
    EXPECT_EQ(entries[0].current, 4.0f);
}

TEST_F(ApplicationExportVR, ARoomWithAHiddenCeilingIsFoundThroughItsContourAndItsNodes) {
    livingRoom();
    arch::Room* attic = buildRoom({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 3.0f}, {10.0f, 3.0f}});
    arch::Room* hall = buildRoom({{20.0f, 0.0f}, {24.0f, 0.0f}, {24.0f, 3.0f}, {20.0f, 3.0f}});
    std::vector<arch::Node*> nodes;
    attic->contour()->appendNodes(nodes);
    struct Case {
        const char* name;
        std::vector<arch::ObjectConstraint2> constraints;
    };
    // A constraint may name a room, a node list or a node, and the check has to get from each of
    // them to the attic. The last row shows that the search goes on past a room whose ceiling is
    // visible.
    const std::vector<Case> cases{
        {"the room", {{attic, "Floor", {}}}},
        {"its contour", {{attic->contour(), "Wall", {}}}},
        {"a node of its contour", {{nodes.front(), "Wall", {}}}},
        {"after a room with a visible ceiling", {{hall, "Floor", {}}, {attic, "Floor", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Object* object = place("vr_chair", c.constraints);
        // The ceiling changes after the object is placed and is then put back, so one object is
        // seen both left out and kept, with nothing else different.
        attic->setCeilingVisibleWithoutCommand(false);
        EXPECT_EQ(skippedObjects(app->validateExportVR()), (std::vector<arch::Object*>{object}));
        attic->setCeilingVisibleWithoutCommand(true);
        EXPECT_TRUE(skippedObjects(app->validateExportVR()).empty());
        // The next row expects its own object alone in the skipped list.
        storey().destroyObjectWithoutCommand(object, true);
    }
}

// The check keeps what it reads of the objects between runs: every edit made since the
// last check must show in the next one, and taking the edit back must restore the answer.
TEST_F(ApplicationExportVR, TheCheckFollowsEditsMadeSinceTheLastCheck) {
    livingRoom();
    arch::Room* attic = buildRoom({{10.0f, 0.0f}, {14.0f, 0.0f}, {14.0f, 3.0f}, {10.0f, 3.0f}});
    // Type names the catalogue does not know: none is left out for its model.
    arch::Object* onAtticFloor = place("attic_chair", {{attic, "Floor", {}}});
    place("attic_lamp", {{attic, "Ceiling", {}}}, arch::eObjectConstraintTypeCeiling);
    place("garden_chair", {{nullptr, "Ground", {}}});
    // 78 chairs plus the attic's chair and lamp make 80 visible objects, exactly the limit, so a
    // single extra one shows up as an entry.
    placeMany(78);
    frame();
    // 80 visible objects (at the limit) and the one on the ground.
    struct Answer {
        int visible;
        std::vector<std::string> skipped;
    };
    const auto answer = [this] {
        const Entries entries = app->validateExportVR();
        const core::Application::ExportVRCheckEntry* tooMany = find(entries, "TOO_MANY_VISIBLE_OBJECTS");
        // The check gives no count while the limit is respected, so 80 here means "at most 80" and
        // not a measured number.
        Answer out{tooMany != nullptr ? static_cast<int>(tooMany->current) : 80, {}};
        for (arch::Object* object : skippedObjects(entries)) out.skipped.push_back(object->typeName());
        return out;
    };
    const auto expectAnswer = [&](const Answer& expected) {
        const Answer got = answer();
        EXPECT_EQ(got.skipped, expected.skipped);
        // Expected values of 78 and 79 can't be confirmed exactly; for those rows it is the
        // skipped list that shows the edit was noticed.
        if (expected.visible > 80)
            EXPECT_EQ(got.visible, expected.visible);
        else
            EXPECT_EQ(got.visible, 80) << "at most 80 visible";
    };
    const Answer base{80, {"garden_chair"}};
    expectAnswer(base);

    // An edit recorded as one step of the history.
    const auto recorded = [this](const std::function<void()>& edit) {
        // Without the group an edit could need more than one undo to take back.
        app->beginCommandGroup("edit", false);
        edit();
        app->endCommandGroup();
    };
    // Filled by the row that adds an object and read by the same row's takeBack, which is why the
    // lambdas capture it by reference.
    arch::Object* added = nullptr;
    const int mark = app->undoStack().index();
    struct Case {
        const char* name;
        std::function<void()> edit;
        Answer expected;
        std::function<void()> takeBack;
    };
    // Starting from 80 visible: hiding the attic's ceiling removes its chair and lamp, 78; moving
    // the chair to the ground removes one, 79; an added chair makes 81, the one row above the
    // limit; destroying the object on the ground, third in the storey and so index 2, leaves 80
    // and an empty skipped list.
    const std::vector<Case> cases{
        {"the attic's ceiling hidden by a command",
         [&] { recorded([&] { attic->setCeilingVisible(false); }); },
         {78, {"attic_chair", "attic_lamp", "garden_chair"}},
         [&] { app->undo(); }},
        {"an object moved onto the ground",
         [&] {
             // Set directly and not through the history, so the row puts the old constraint back
             // by hand; an undo here would take back an earlier step instead.
             onAtticFloor->setConstraints2Value({{nullptr, "Ground", {}}});
         },
         {79, {"attic_chair", "garden_chair"}},
         [&] {
             onAtticFloor->setConstraints2Value({{attic, "Floor", {}}});
         }},
        {"an object added",
         [&] { added = place("vr_chair"); },
         {81, {"garden_chair"}},
         [&] { storey().destroyObjectWithoutCommand(added, true); }},
        {"the object on the ground destroyed by a command",
         [&] { recorded([&] { storey().destroyObject(storey().objects()[2]); }); },
         {80, {}},
         [&] { app->undo(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        frame();
        expectAnswer(c.expected);
        c.takeBack();
        frame();
        expectAnswer(base);
        // The history must end where it began, otherwise the next row's undo would reach a
        // different edit.
        EXPECT_EQ(app->undoStack().index(), mark);
    }
}

TEST_F(ApplicationExportVR, OnlyStoreysWithWallsAboveOneAndAHalfMetresCount) {
    struct Case {
        int storeys;
        float wallHeight;
        bool tooMany;
    };
    // The height limit is strict and the number of storeys is not: walls of 1.5 m don't count,
    // 1.51 m do, and three full storeys are still accepted.
    for (const Case& c : {Case{4, 1.5f, false}, Case{4, 1.51f, true}, Case{3, 2.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.storeys) + " at " + std::to_string(c.wallHeight));
        // A case makes one history step for the room and more for its walls, so the end of the
        // loop undoes back to this position and not a fixed number of times.
        const int mark = app->undoStack().index();
        std::vector<arch::NodeList*> walls{livingRoom()->contour()};
        for (int level = 1; level < c.storeys; ++level)
            walls.push_back(buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}}, 3.0f * static_cast<float>(level)));
        // Levels stand at 0, 3, 6 and 9 m for four storeys; the room at the bottom and the walls
        // above it all get the same height.
        for (arch::NodeList* list : walls) setHeight(*list, c.wallHeight);
        // The rooms' tops make levels of their own, with no node list standing there.
        int standing = 0;
        for (arch::StoreyDesc* level : site().architecture()->storeyDescs())
            if (!level->nodeListsAtAltitude.get().empty()) ++standing;
        // Confirms that the scene has the intended number of levels with walls on them before the
        // check is asked about it.
        ASSERT_EQ(standing, c.storeys);
        const Entries entries = app->validateExportVR();
        const core::Application::ExportVRCheckEntry* entry = find(entries, "TOO_MANY_STORIES");
        EXPECT_EQ(entry != nullptr, c.tooMany);
        if (entry != nullptr) {
            EXPECT_EQ(entry->current, 4.0f);
            EXPECT_EQ(entry->allowed, 3.0f);
        }
        while (app->undoStack().index() > mark) app->undo();
    }
}

TEST_F(ApplicationExportVR, ABigRoomHasAVisibleCeilingTwoSquareMetresAndOneAndAHalfMetresOfHeight) {
    struct Case {
        const char* name;
        float area;
        float height;
        bool ceilingVisible;
        bool big;
    };
    // Only the first row meets all three conditions, and each other row breaks exactly one of
    // them. A height of 1.5 m is enough here, whereas the same height is not enough for a storey
    // to count.
    const std::vector<Case> cases{
        {"at the height limit", 2.01f, 1.5f, true, true},
        {"ceiling hidden", 2.01f, 1.5f, false, false},
        {"too low", 2.01f, 1.49f, true, false},
        {"too small", 1.99f, 2.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arch::Room* room = roomOfArea(2.0f, c.area);
        // The areas lie a hundredth on either side of 2, so the tolerance has to be smaller than
        // that for the row to mean anything.
        ASSERT_NEAR(room->indoorAreaSize(), c.area, 0.004f);
        // Replaces the 2.5 m that roomOfArea gave the walls; the assertion on room->height()
        // confirms that the room follows its sides.
        setHeight(*room->contour(), c.height);
        room->setCeilingVisibleWithoutCommand(c.ceilingVisible);
        ASSERT_EQ(room->height(), c.height);
        const Entries entries = app->validateExportVR();
        EXPECT_EQ(find(entries, "NO_BIG_ROOM") == nullptr, c.big);
        app->undo();
    }
}

TEST_F(ApplicationExportVR, TheProjectIsSavedFirstWhenItMayBe) {
    livingRoom();
    // Reset after the room is built, so that one write is what the check itself causes.
    writes = 0;
    app->validateExportVR();
    EXPECT_EQ(writes, 1);
    project->setIsTutoProject(true);
    app->validateExportVR();
    EXPECT_EQ(writes, 1) << "a tutorial project is never saved";
}

// ---- The export ----

TEST_F(ApplicationExportVR, APassingProjectGetsAFreshDescriptionInItsPackage) {
    livingRoom();
    // Being left out is not a failure: the object is handed to the exporter as one to skip, and
    // the export still succeeds.
    arch::Object* onGround = place("vr_chair", {{nullptr, "Ground", {}}});
    exporter->description = "<scene version=\"1\"/>\n";
    platform::ScopedLogCapture capture;
    ASSERT_TRUE(app->exportVRDatas());
    std::string content;
    ASSERT_TRUE(packageHasDescription(&content));
    EXPECT_EQ(content, "<scene version=\"1\"/>\n");
    ASSERT_EQ(exporter->vrExports.size(), 1u);
    // The exporter writes to this file in the temporary folder first; its content then goes into
    // the package under the name exportVR.xml.
    const std::string path = resources->tempPath() + "/exportVR.xml";
    EXPECT_EQ(exporter->vrExports[0].path, path);
    ASSERT_EQ(exporter->vrExports[0].leftOut.size(), 1u);
    EXPECT_EQ(exporter->vrExports[0].leftOut[0]->object(), onGround);
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "VRPath : " + path));

    // A second export has to replace the entry, so the content must be the new text alone.
    exporter->description = "<scene version=\"2\"/>\n";
    ASSERT_TRUE(app->exportVRDatas());
    ASSERT_TRUE(packageHasDescription(&content));
    EXPECT_EQ(content, "<scene version=\"2\"/>\n");
}

TEST_F(ApplicationExportVR, AFailingProjectLosesItsEarlierDescriptionAndLogsTheCodes) {
    livingRoom();
    ASSERT_TRUE(app->exportVRDatas());
    ASSERT_TRUE(packageHasDescription());
    // One more than the 80 visible objects allowed, so the check fails after an export that had
    // passed.
    placeMany(81);
    platform::ScopedLogCapture capture;
    EXPECT_FALSE(app->exportVRDatas());
    // The description from the first export is removed and not left behind, since it no longer
    // matches a project that passes.
    EXPECT_FALSE(packageHasDescription());
    EXPECT_TRUE(capture.contains(platform::kLogInfo,
                                 "Error Export VR - Codes : TOO_MANY_VISIBLE_OBJECTS,OBJECTS_TO_SKIP"));
    // The one recorded call is the first export; the failing one stopped before reaching the
    // exporter.
    EXPECT_EQ(exporter->vrExports.size(), 1u) << "nothing written for the failing project";
}

TEST_F(ApplicationExportVR, ADescriptionThatCannotBeWrittenReadOrStoredFails) {
    livingRoom();
    const std::string path = resources->tempPath() + "/exportVR.xml";
    {
        SCOPED_TRACE("the exporter wrote nothing: an earlier export's file is not taken");
        velmora_test::writeFile(path, "<stale/>");
        // With no description the fake writes nothing, so the stale file placed above is all there
        // could be at that path. The export must report that it can't open the file instead of
        // storing the old content.
        exporter->description.reset();
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(app->exportVRDatas());
        EXPECT_TRUE(
            capture.contains(platform::kLogError, "Cant open file '" + path + "' for export vr datas"));
        EXPECT_FALSE(packageHasDescription());
    }
    {
        SCOPED_TRACE("the package cannot take the entry");
        exporter->description = "<scene/>\n";
        // The hook runs once the exporter has done its part and overwrites the package with plain
        // text. The description itself can be read, so the failure comes at the last step, storing
        // it.
        exporter->afterVR = [this] { velmora_test::writeFile(packagePath(), "not an archive"); };
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(app->exportVRDatas());
        EXPECT_TRUE(capture.contains(platform::kLogInfo, "Cant write xml for VR"));
    }
}

} // namespace
