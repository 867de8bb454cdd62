// The export screens' and the editor's operations end to end, over the real core: a new
// project with one room of 4 × 3 m and a wooden chair in it, exported as OBJ files and as
// the virtual-reality description, a distance typed for the selected chair, an imported
// material added and deleted, and the upload to a model service on the loopback interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Export/SketchFabUploadService.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tools/SelectionModel.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"
#include "Platform/Tests/TempFolder.h"

namespace {

using bindings::CoreAccess;

// Used both to create the chair and to recognise it in OBJ group names and in the list of skipped
// objects, so those checks change together with this name.
constexpr const char* kChair = "chaise_001";

// What an OBJ file holds: its vertex count, and whether every face names vertices that
// exist (indices from 1, negative ones counted from the end).
struct ObjFile {
    // Counts the vertices read so far while parsing, since face indices are resolved against it at
    // the moment their line is read.
    int vertices = 0;
    int faces = 0;
    // Starts true and is only ever cleared, so a file without any face still counts as valid.
    // Tests therefore check the counts as well.
    bool facesValid = true;
    // Holds the rest of each "g" or "o" line, leading space included, so names are searched for
    // and not compared whole.
    std::vector<std::string> groups;
};

// Reads the text once, line by line in file order. A file that can't be loaded is recorded as a
// failure but doesn't stop the test, because a function that returns a value can't use ASSERT.
ObjFile parseObj(const std::string& path) {
    std::string text;
    EXPECT_TRUE(platform::FileHelper::loadFile(path, text)) << path;
    ObjFile obj;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // The whole first word is compared, so "vn" and "vt" lines don't raise the vertex count.
        if (kind == "v") {
            ++obj.vertices;
        } else if (kind == "g" || kind == "o") {
            std::string name;
            std::getline(words, name);
            obj.groups.push_back(name);
        } else if (kind == "f") {
            ++obj.faces;
            int corners = 0;
            for (std::string corner; words >> corner; ++corners) {
                // Keeps the vertex part of a corner: "7/2/5" gives 7, and a bare "7" is taken
                // whole because find then returns npos. A corner that isn't a number makes stoi
                // throw, which fails the test.
                const int index = std::stoi(corner.substr(0, corner.find('/')));
                // With 8 vertices read, -1 resolves to 8 and -8 to 1, while -9 becomes 0 and is
                // refused by the next check.
                const int resolved = index < 0 ? obj.vertices + index + 1 : index;
                // The upper limit is the count up to this line, so a face that names a vertex
                // defined further down is invalid too. An index of 0 stays 0 and fails the lower
                // limit.
                if (resolved < 1 || resolved > obj.vertices) obj.facesValid = false;
            }
            if (corners < 3) obj.facesValid = false;
        }
    }
    return obj;
}

bool namesTheChair(const ObjFile& obj) {
    return std::any_of(obj.groups.begin(), obj.groups.end(),
                       [](const std::string& name) { return name.find(kChair) != std::string::npos; });
}

// Builds the same small project for each test through the real core. The pointers it keeps are
// borrowed from the core and are not released here.
class ProjectExports : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        RealCoreTest::SetUp();
        // A skip or a fatal failure inside the base SetUp just returns from that function, so it
        // has to be checked here before app is dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        core = CoreAccess::getCppObject(*app);
        ASSERT_GE(app->getProjectManager().createNewProject("House", "", false), 0);
        project = core->getProjectManager()->getCurrentProject();
        ASSERT_NE(project, nullptr);
        room = makeRoom();
        ASSERT_NE(room, nullptr);
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = kChair;
        // The middle of the 4 × 3 m floor: 4 / 2 = 2 and 3 / 2 = 1.5, which leaves room to move
        // the chair along x in either direction.
        snapshot.transform.position = {2.0f, 1.5f, 0.0f};
        chair = core->editorContext().site()->currentStoreyNode()->createObject(snapshot, false);
        ASSERT_NE(chair, nullptr);
        runFrames(2);
    }

    arch::Storey& storey() const { return *core->editorContext().storey(); }
    // Creates the contour, its four nodes and then the room inside one command group. The group
    // has to be closed again, so there is no early return between begin and end; the caller checks
    // the result for null.
    arch::Room* makeRoom() {
        core->beginCommandGroup("room", false);
        arch::NodeList* contour = storey().createNodeList();
        // The corners go round the rectangle in order, and the first one isn't repeated at the end
        // because close() follows the loop.
        for (const math::Vector2<float>& corner : {math::Vector2<float>{0, 0}, math::Vector2<float>{4, 0},
                                                   math::Vector2<float>{4, 3}, math::Vector2<float>{0, 3}}) {
            arch::NodeSnapshot node;
            node.position = corner;
            // Both next and previous sides get the same 2.5 m height and 0.2 m thickness, so
            // neighbouring nodes agree on the wall between them.
            for (int side = 0; side < 2; ++side) {
                node.nextSides[side].height = node.previousSides[side].height = 2.5f;
                node.nextSides[side].thickness = node.previousSides[side].thickness = 0.2f;
            }
            contour->addNode(storey().createNode(node));
        }
        contour->close();
        arch::RoomSnapshot snapshot;
        // The room refers to its contour by id, so the node list has to exist before the room is
        // created.
        snapshot.contourId = contour->id();
        snapshot.name = "Living";
        arch::Room* made = storey().createRoom(snapshot);
        core->endCommandGroup();
        return made;
    }
    // Clears the selection first so that the chair is the only selected element. Selecting must
    // not add an undo step, because the distance test takes its undo index before calling this and
    // expects just one step more after the edit.
    void selectChair() {
        core::SelectionModel& model = *core->getToolManager()->selectionTool()->selectionModel();
        model.setSelectionsWithoutCommand({});
        model.select(core->editorContext().site()->elementEntityOf(chair), false);
        runFrames(2);
    }

    core::Application* core = nullptr;
    core::Project* project = nullptr;
    arch::Room* room = nullptr;
    arch::Object* chair = nullptr;
};

TEST_F(ProjectExports, TheBrickExportLeavesTheChairOutAndThePrintExportHasIt) {
    const std::string bricks = app->exportLegoObj();
    ASSERT_FALSE(bricks.empty());
    const ObjFile brickObj = parseObj(bricks);
    // The counts are checked besides facesValid, which would also be true for an empty file.
    EXPECT_GT(brickObj.vertices, 0);
    EXPECT_GT(brickObj.faces, 0);
    EXPECT_TRUE(brickObj.facesValid);
    EXPECT_FALSE(namesTheChair(brickObj));

    const std::string print = app->exportPrint3dObj(true);
    ASSERT_FALSE(print.empty());
    // Two different paths show that the print export didn't reuse the brick export's file.
    EXPECT_NE(print, bricks);
    const ObjFile printObj = parseObj(print);
    EXPECT_TRUE(printObj.facesValid);
    EXPECT_TRUE(namesTheChair(printObj));
    // The print file holds the chair besides the room, so it needs strictly more vertices than the
    // brick file.
    EXPECT_GT(printObj.vertices, brickObj.vertices);
}

TEST_F(ProjectExports, TheVirtualRealityDescriptionGoesIntoThePackageWithoutTheChair) {
    const std::vector<bindings::VrExportFinding> findings = app->validateExportVR();
    // The findings are also joined into one text, so a wrong number of them is reported with their
    // codes and values.
    std::string codes;
    for (const bindings::VrExportFinding& finding : findings)
        codes += finding.code + " " + std::to_string(finding.current) + "; ";
    // Fatal, because the checks below read the first finding.
    ASSERT_EQ(findings.size(), 1u) << codes;
    EXPECT_EQ(findings[0].code, "OBJECTS_TO_SKIP");
    // The wooden chair has no virtual-reality model.
    EXPECT_EQ(findings[0].skippedObjects, std::optional(std::vector<std::string>{kChair}));
    // For this code the current value is the number of skipped objects, here the one chair.
    EXPECT_EQ(findings[0].current, 1.0f);

    // The description is read back from the project's own archive afterwards, which shows that the
    // export stored it there and didn't just report success.
    ASSERT_TRUE(app->exportVRDatas());
    std::string description;
    EXPECT_TRUE(
        platform::FileHelper::readFileFromArchive(project->getPath(), "exportVR.xml", description, true));
    EXPECT_FALSE(description.empty());
}

// First checks the state with no dimension open, then opens one, types a value and undoes it. The
// undo index taken at the start is the reference for both halves.
TEST_F(ProjectExports, ATypedDistanceMovesTheSelectedChairAsOneUndoStep) {
    EXPECT_FALSE(app->editCotationVisible());
    EXPECT_FALSE(app->editedWallCotationVisible());
    EXPECT_EQ(app->editedWallCotationPosition().x, 0.0);
    EXPECT_EQ(app->editedWallCotationPosition().y, 0.0);
    const int history = core->undoStack().index();
    // With no dimension open a typed value has to be ignored, so the undo index stays where it
    // was.
    app->editCotation(1.0f);
    EXPECT_EQ(core->undoStack().index(), history) << "no dimension open";

    selectChair();
    core::SceneManager::ObjectGrips* grips = core::SceneManager::instance()->objectGrips();
    ASSERT_NE(grips, nullptr);
    // The distance from the chair to the wall on its -x side, as a tap on it opens it.
    core::ObjectCotationEntity* distance = grips->distanceCotation(3);
    ASSERT_NE(distance, nullptr);
    const float shown = distance->value();
    // Opens the dimension directly in the core, with the shown value and an upper limit of 3.5.
    // Both are read back through the application below.
    core->setEditedObjectCotation(distance, chair->transform().position, true, shown, 3.5f);
    ASSERT_TRUE(app->editCotationVisible());
    EXPECT_FLOAT_EQ(app->editCotationValue(), shown);
    EXPECT_FLOAT_EQ(app->editCotationRangeMax(), 3.5f);
    EXPECT_EQ(app->editCotationPosition().x, core->editCotationPosition().x);
    EXPECT_EQ(app->editCotationPosition().y, core->editCotationPosition().y);

    const float before = chair->transform().position.x;
    // Typing half a metre more than the shown distance has to shift the chair by half a metre. The
    // check takes the absolute value, so it doesn't depend on the direction along x.
    app->editCotation(shown + 0.5f);
    EXPECT_NEAR(std::abs(chair->transform().position.x - before), 0.5f, 0.05f);
    // Exactly one step more than at the start, so a single undo is enough to bring the chair back.
    EXPECT_EQ(core->undoStack().index(), history + 1);
    app->undo();
    EXPECT_NEAR(chair->transform().position.x, before, 1e-4f);
}

TEST_F(ProjectExports, AnImportedImageIsAMaterialUntilItIsDeletedWithItsFavourite) {
    // Declared first and kept until the test ends, so the picture is still on disk when it is
    // imported.
    velmora_test::TempFolder pictures;
    platform::Image picture(8, 8, platform::ImageLayout::kRGB, platform::Image::kZeroed);
    const std::string path = pictures / "photo.png";
    platform::PixelRendering rendering;
    rendering.outputWidth = rendering.outputHeight = 8;
    ASSERT_TRUE(platform::ImageFile::saveImageToFile(
        platform::PixelSource::packed(picture.data(), 8, 8, false), rendering, path, 90));
    // Asks the database afresh at each call, so the same lambda shows the category before and
    // after the deletion.
    const auto imported = [this] {
        std::vector<std::string> ids;
        for (const bindings::MaterialInformation& material :
             app->getDatabaseManager().getMaterialsFromCategory("ImportedMaterials"))
            ids.push_back(material.getId());
        return ids;
    };

    // The material's id is the file name without its extension: "photo.png" becomes "photo".
    app->importTexture(path, 0.0f);
    EXPECT_EQ(imported(), std::vector<std::string>{"photo"});
    app->addFavoriteMaterial("photo", std::nullopt, -1, -1);
    ASSERT_GE(app->isFavoriteMaterial("photo", std::nullopt), 0);

    // The favourite isn't removed separately, so the -1 below has to come from deleting the
    // texture.
    app->deleteImportedTexture("photo");
    EXPECT_TRUE(imported().empty());
    EXPECT_EQ(app->isFavoriteMaterial("photo", std::nullopt), -1);
}

TEST_F(ProjectExports, AnUploadAnswersTheServicesModelOnceAndLogsNoToken) {
    // Long enough not to turn up in a log line by chance, since the captured log is searched for
    // it at the end.
    constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
    app->getProjectManager().saveCurrentProject();
    // The cast to a reference throws if the core's upload service is of another type, so the test
    // stops here and doesn't go on with the wrong object.
    utilities::SketchFabUploader& uploader =
        dynamic_cast<utilities::SketchFabUploadService&>(*core->modelUploadService()).uploader();
    // Accepts a POST with 201 and a JSON body that holds the uid and uri expected below, and
    // answers other methods with 404.
    velmora_test::LoopbackHttpServer server(
        [](const velmora_test::LoopbackHttpServer::Request& request) -> std::optional<std::string> {
            if (request.method != "POST")
                return velmora_test::LoopbackHttpServer::response(404, "Not Found", "");
            return velmora_test::LoopbackHttpServer::response(
                201, "Created", R"({"uid":"m42","uri":"https://models.example/m42"})");
        });
    ASSERT_TRUE(server.running());
    platform::NetworkManagerCurlOptions options;
    // Always reports a connection, so the result doesn't depend on the machine's network.
    options.hasNetwork = [] { return true; };
    platform::MainThreadQueue& queue = platform::PlatformSpecifications::getInstance()->getMainThreadQueue();
    // The uploader and its download manager each have a network manager of their own, so both are
    // replaced. They share the main-thread queue that is pumped below.
    uploader.networkManager = std::make_unique<platform::NetworkManagerCurl>(queue, options);
    uploader.downloadManager.networkManager = std::make_unique<platform::NetworkManagerCurl>(queue, options);
    // Set once the server is running, because the addresses come from it.
    uploader.settings = utilities::ModelServiceSettings::make(server.url(""), kToken, server.url("/"));

    std::vector<std::string> ends;
    app->setSketchfabUploadCallback(
        [&ends](const std::string& uid, const std::string& uri) { ends.push_back(uid + "|" + uri); });
    // Starts before the upload, so the checks at the end cover what is logged from the first step
    // on.
    platform::ScopedLogCapture log;
    app->uploadCurrentProjectToSketchfab();
    // The answer arrives through the main-thread queue, so the test has to run that queue until
    // the callback has been called.
    ASSERT_TRUE(velmora_test::pumpUntil(queue, [&ends] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<std::string>{"m42|https://models.example/m42"});
    // A late second answer of the core reaches nobody.
    uploader.uploadCallback("m43", "https://models.example/m43");
    EXPECT_EQ(ends.size(), 1u);

    // Fatal, because back() on an empty list of requests would be undefined.
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().target, "/v3/models");
    // The bridge itself writes nothing of the upload, and nobody writes the token.
    for (const platform::LogEntry& entry : log.entries) {
        EXPECT_EQ(entry.text.find(kToken), std::string::npos) << entry.text;
        EXPECT_EQ(entry.file.find("ApplicationServices.cpp"), std::string::npos) << entry.text;
    }
}

} // namespace
