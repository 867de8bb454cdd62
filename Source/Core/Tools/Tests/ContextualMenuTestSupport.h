/*
 * Drives one menu and reads back what it told: its listener writes names into the fixture's log,
 * which a test clears, fills by acting on the menu, and then compares. SetUp builds the harness
 * before the menu and the catalogue, and TearDown lets those two go before the harness. The
 * helpers between them put elements on the current storey and hand them to the selection model.
 * Analytics are checked through the sink's file instead, read from the length it had when SetUp
 * ended.
 */
#pragma once
// What the contextual menu tests share: a listener that notes every notification it hears,
// and the selection harness with a menu listened to by it, selection helpers, free walls,
// comments and catalogue objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/CommentSnapshot.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Annotations/WireSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"
#include "Core/Tools/ToolManager.h"

namespace velmora_test {

using Log = std::vector<std::string>;
using Events = std::vector<std::string>;

// Notes the name of every operation it hears, and runs `onHeard` (if set) after noting.
class RecordingMenuListener : public core::ContextualMenuInterfaceListener {
public:
    // The log is kept by reference, so it has to outlive the listener.
    explicit RecordingMenuListener(Log& log) : mLog(log) {}
    // Runs inside the notification itself, so a test can look at the menu's state at that very
    // moment.
    std::function<void(const std::string&)> onHeard;

// The operation's name is turned into its log text, so an entry matches the method name letter for
// letter, and `override` stops the build if the interface has no such operation.
#define HEARD(operation)                                                                                     \
    void operation(core::ContextualMenuInterface*) override {                                                \
        heard(#operation);                                                                                   \
    }
    HEARD(hasSelectionChanged)
    HEARD(selectionDebugTextChanged)
    HEARD(isResetDimensionsAvailableChanged)
    HEARD(isResetMaterialsAvailableChanged)
    HEARD(isScalingAvailableChanged)
    HEARD(isScalingChanged)
    HEARD(isWallDimensionAvailableChanged)
    HEARD(isChangingWallDimensionChanged)
    HEARD(isMirroringAvailableChanged)
    HEARD(isMirroredChanged)
    HEARD(isVisibleAvailableChanged)
    HEARD(isVisibleChanged)
    HEARD(isChangingWallThicknessAvailableChanged)
    HEARD(isChangingWallThicknessChanged)
    HEARD(wallThicknessChanged)
    HEARD(isChangingWallHeightAvailableChanged)
    HEARD(isChangingWallHeightChanged)
    HEARD(wallHeightChanged)
    HEARD(maximumWallHeightChanged)
    HEARD(isChangingObjectAltitudeAvailableChanged)
    HEARD(isChangingObjectAltitudeChanged)
    HEARD(objectAltitudeChanged)
    HEARD(maximumObjectAltitudeChanged)
    HEARD(isRenameAvailableChanged)
    HEARD(isChangingNameChanged)
    HEARD(nameChanged)
    HEARD(isChangingCommentTextAvailableChanged)
    HEARD(isChangingCommentTextChanged)
    HEARD(commentTextChanged)
    HEARD(commentScreenPositionChanged)
    HEARD(isChangingCommentColorAvailableChanged)
    HEARD(isChangingCommentColorChanged)
    HEARD(commentColorChanged)
    HEARD(isCeilingVisibleAvailableChanged)
    HEARD(isCeilingVisibleChanged)
    HEARD(isAddControlPointAvailableChanged)
    HEARD(isAddControlPointEnabledChanged)
    HEARD(isChangingOpacityAvailableChanged)
    HEARD(isChangingOpacityChanged)
    HEARD(opacityChanged)
    HEARD(isCopyObjectAvailableChanged)
    HEARD(isCopyObjectReadyChanged)
    HEARD(isCopyOpeningReadyChanged)
#undef HEARD

private:
    void heard(const char* operation) {
        mLog.push_back(operation);
        // The name is logged before the callback runs, so notifications that the callback itself
        // sets off come after the one that caused them.
        if (onHeard) onHeard(operation);
    }
    Log& mLog;
};

// Inside this fixture the bare name means the fixture, so the menu's own type has to be written
// with `core::`.
class ContextualMenuInterface : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        // A skip or a fatal failure in the harness returns only from the harness's SetUp. Without
        // this check the lines below would go on with a harness that was not fully set up.
        if (IsSkipped() || HasFatalFailure()) return;
        menu = std::make_unique<core::ContextualMenuInterface>(context);
        menu->addListener(&listener);
        catalogue = std::make_unique<core::DatabaseManager>();
        catalogue->init(std::string(VELMORA_DATA_DIR) + "/Database", "en");
        if (platform::Analytics* analytics = resources->facade->getAnalytics())
            analyticsPath = analytics->path();
        // With an error code the size query does not throw. When it fails, for instance because no
        // file exists yet, reading starts at 0, so everything written later counts as the test's.
        std::error_code error;
        const auto size = std::filesystem::file_size(analyticsPath, error);
        analyticsStart = error ? 0 : static_cast<std::streamoff>(size);
    }
    // GoogleTest also calls this after SetUp was skipped or failed; both pointers are then still
    // null and resetting them does nothing. The menu was built on the harness's context, so it
    // goes first.
    void TearDown() override {
        menu.reset();
        catalogue.reset();
        SelectionHarness::TearDown();
    }

    // The first update's notifications are not what these tests look at.
    void settle() {
        menu->update();
        log.clear();
    }
    // One update; what it told.
    Log updateLog() {
        // Clearing first drops whatever was heard since the last look. The result is a copy, so
        // later notifications do not alter it.
        log.clear();
        menu->update();
        return log;
    }
    void selectOnly(const std::vector<arch::Element*>& elements) {
        Selections records;
        for (arch::Element* element : elements) records.push_back(elementRecord(element));
        model().setSelectionsWithoutCommand(records);
    }
    // Empties the selection, then adds the entities one at a time in the given order, where
    // selectOnly hands over all its records in one call.
    void selectEntities(const std::vector<core::ElementEntity*>& entities) {
        model().setSelectionsWithoutCommand({});
        for (core::ElementEntity* entity : entities) model().select(entity, false);
    }
    arch::Wall* freeWall(const std::vector<math::Vector2<float>>& points) {
        // Needs at least one point, since the first node of the path is taken unchecked.
        return chunkFrom(path(points).front());
    }
    arch::Comment* commentAt(const math::Vector3<float>& position) {
        arch::CommentSnapshot snapshot;
        snapshot.position = position;
        snapshot.text = "note";
        return storey().createCommentWithoutCommand(snapshot);
    }
    arch::Object* objectOf(const std::string& typeName, float x, float y) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.transform.position = {x, y, 0.0f};
        return site().currentStoreyNode()->createObject(snapshot, false);
    }
    // Counts whole names only: "isVisibleChanged" does not count "isVisibleAvailableChanged".
    static int count(const Log& heard, const std::string& operation) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), operation));
    }

    // The analytics events sent so far, in order.
    Events events() const {
        Events names;
        std::ifstream in(analyticsPath);
        in.seekg(analyticsStart);
        // The name ends at the next quote and no space is allowed around the colon: a line holding
        // "event":"open" gives open. A line adds at most its first match, and one without a match
        // is passed over.
        const std::regex event("\"event\":\"([^\"]*)\"");
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, event)) names.push_back(match[1]);
        return names;
    }
    int historyIndex() const { return host->history.index(); }
    // Call only while the menu has a command group open.
    std::size_t groupSize() const { return menu->openCommandGroup()->children().size(); }
    // A free wall path at `altitude`, `height` high, on the given control points (new ones
    // for invalid ids); its nodes.
    std::vector<arch::Node*> pathOn(const std::vector<math::Vector2<float>>& points,
                                    const std::vector<arch::Id>& controlPoints, float altitude,
                                    float height) {
        host->beginCommandGroup("ContextualMenuInterface::pathOn", false);
        arch::NodeList* list = storey().createNodeList();
        for (std::size_t i = 0; i < points.size(); ++i) {
            arch::NodeSnapshot snapshot;
            snapshot.position = points[i];
            // The ids may be fewer than the points: with three points and two ids, the third node
            // keeps the snapshot's default id.
            if (i < controlPoints.size()) snapshot.controlPointId = controlPoints[i];
            for (int side = 0; side < 2; ++side) {
                // Both sides get the same height and thickness towards the next and the previous
                // node, so the wall is alike on its two faces and along its length.
                snapshot.nextSides[side].height = snapshot.previousSides[side].height = height;
                snapshot.nextSides[side].thickness = snapshot.previousSides[side].thickness = 0.1f;
            }
            list->addNode(storey().createNode(snapshot));
        }
        list->setAltitudeWithoutCommand(altitude);
        host->endCommandGroup();
        return nodesOf(list);
    }
    // A catalogue object at (x, y) with the constraint type its record gives, as a drop
    // makes it.
    arch::Object* catalogueObject(const std::string& typeName, float x, float y) {
        arch::ObjectSnapshot snapshot;
        snapshot.typeName = typeName;
        snapshot.transform.position = {x, y, 0.0f};
        const core::ObjectInformation* record = catalogue->getObjectInformation(typeName);
        // A type the catalogue does not know still gives an object, with the snapshot's default
        // constraint type.
        if (record != nullptr) snapshot.constraintType = record->constraintType;
        return site().currentStoreyNode()->createObject(snapshot, false);
    }
    arch::Plan* planAt(const math::Transform3<float>& transform) {
        arch::PlanSnapshot values;
        values.echelle = {2.0f, 2.0f};
        values.transform = transform;
        return site().currentStoreyNode()->createPlan(values, false);
    }
    core::ObjectEntity* objectEntity(arch::Object* object) { return entityOf(object)->asObjectEntity(); }

    // The first selected wall piece, the walls rebuilt first.
    arch::Wall* wallOfFirst() {
        // Called for its effect, the result being dropped; it has to come before the selected
        // entities are read.
        storey().walls();
        const std::vector<core::ElementEntity*>& entities = menu->selectedElementEntities();
        // An empty selection, or a first entity that is no wall, gives null.
        core::WallEntity* wall = entities.empty() ? nullptr : entities.front()->asWallEntity();
        return wall != nullptr ? wall->wall() : nullptr;
    }

    // The shipped catalogue; the file of the facade's analytics sink, and its size before
    // the test.
    std::unique_ptr<core::DatabaseManager> catalogue;
    std::string analyticsPath;
    std::streamoff analyticsStart = 0;
    Log log;
    // Must stay declared after `log`, which it binds to when the fixture is constructed.
    RecordingMenuListener listener{log};
    std::unique_ptr<core::ContextualMenuInterface> menu;
};

} // namespace velmora_test
