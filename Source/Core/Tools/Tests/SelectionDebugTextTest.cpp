// The selection description: the text pieces (vectors, rotations, placements, polygons,
// room records) and the contextual menu's text for selected walls, rooms and objects,
// compared line by line with golden texts built from small plans.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Architecture/Rooms/RoomSnapshot.h"
#include "Architecture/Tests/WallNodeSnapshot.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeSnapshot.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/SelectionDebugText.h"
#include "Core/Tools/Tests/SelectionTestSupport.h"

namespace velmora_test {
namespace {

using Lines = std::vector<std::string>;

// The text cut at its newlines; a last line without newline is kept.
Lines linesOf(const std::string& text) {
    // "a\n\nb" gives "a", an empty line and "b". A final newline adds no empty line, so a text
    // with one and a text without it give the same result.
    Lines lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Compares line by line, so that a failure names the first line that differs.
void expectLines(const std::string& text, const Lines& expected) {
    // Compares the lines both texts have and then the counts, so that a text cut short fails as
    // well. The checks do not stop at the first difference, and a wrong count prints the whole
    // text.
    const Lines actual = linesOf(text);
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << text;
}

// ---- The text pieces ----

TEST(SelectionDebugText, VectorsRotationsAndPlacements) {
    // Nine decimals are enough to show the float itself: 0.1f appears as 0.100000001, while 1 and
    // -2.5 are exact.
    EXPECT_EQ(core::vectorToString({1.0f, -2.5f, 0.1f}), "(1.000000000,-2.500000000,0.100000001)");
    // The identity has no axis of its own; the text gives x with an angle of 0. In the half turn
    // below w is 0, and twice its arc cosine is 180 degrees.
    EXPECT_EQ(
        core::quaternionToString({}),
        "w:1.000000000,x:0.000000000,y:0.000000000,z:0.000000000 axis (1.000000000,0.000000000,0.000000000) "
        "angle 0.000000 deg");
    // A half turn about z.
    EXPECT_EQ(
        core::quaternionToString({0.0f, 0.0f, 0.0f, 1.0f}),
        "w:0.000000000,x:0.000000000,y:0.000000000,z:1.000000000 axis (0.000000000,0.000000000,1.000000000) "
        "angle 180.000000 deg");
    const math::Transform3<float> placement({1.0f, 2.0f, 3.0f}, {}, {2.0f, 2.0f, 2.0f});
    EXPECT_EQ(
        core::transformToString(placement),
        "position = (1.000000000,2.000000000,3.000000000) orientation = w:1.000000000,x:0.000000000,"
        "y:0.000000000,z:0.000000000 axis (1.000000000,0.000000000,0.000000000) angle 0.000000 deg scale = "
        "(2.000000000,2.000000000,2.000000000)");
}

TEST(SelectionDebugText, PolygonsKeepTheirHeadersWhenEmpty) {
    using Polygon = math::Polygon<math::Ring2<float>>;
    Polygon empty;
    // An empty outer ring is written as {} two spaces deeper than its header, and "Holes:" is kept
    // although no line follows it.
    EXPECT_EQ(core::polygonToString(empty, "  "), "  Contour:\n    {}\n  Holes:\n");
    Polygon holed;
    holed.outer = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    // One hole that is itself an empty ring: it still gets its line, {}, which tells it apart from
    // a polygon without holes.
    holed.inners = {math::Ring2<float>{}};
    const std::string outer = holed.outer.toString();
    EXPECT_EQ(core::polygonToString(holed, "-"), "-Contour:\n-  " + outer + "\n-Holes:\n-  {}\n");

    math::MultiPolygon<Polygon> none;
    // The header is the indent followed by a space and a colon, so six spaces of indent give seven
    // before the colon. The room texts further down contain exactly this line.
    EXPECT_EQ(core::multiPolygonToString(none, "      "), "       :\n");
    math::MultiPolygon<Polygon> two;
    two.push_back(holed);
    two.push_back(empty);
    // The polygons take no indent.
    EXPECT_EQ(core::multiPolygonToString(two, "  "),
              "   :\nContour:\n  " + outer + "\nHoles:\n  {}\nContour:\n  {}\nHoles:\n");
}

TEST(SelectionDebugText, NumbersUseAPointWhateverTheProcessLocale) {
    // The name is copied into a string at once, because the next setlocale call may overwrite the
    // one that was returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* commaLocale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if ((commaLocale = std::setlocale(LC_ALL, name)) != nullptr) break;
    // Each failed setlocale leaves the locale as it was, so there is nothing to restore when the
    // test is skipped here.
    if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    char check[16];
    // A check on the test itself: plain snprintf must write the comma, otherwise the points
    // expected below would prove nothing.
    std::snprintf(check, sizeof check, "%.1f", 0.5);
    EXPECT_STREQ(check, "0,5") << "the locale writes a comma";

    EXPECT_EQ(core::vectorToString({0.5f, 0.0f, 0.0f}), "(0.500000000,0.000000000,0.000000000)");
    math::Polygon<math::Ring2<float>> polygon;
    polygon.outer = {{0.5f, 0.0f}};
    EXPECT_NE(core::polygonToString(polygon, "").find("Polygon[(0.5000"), std::string::npos);
    EXPECT_EQ(core::formatDebugText("%0.5f", 1.25), "1.25000");
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, previous.c_str());
}

// ---- The contextual menu's text ----

class ContextualMenuInterfaceDebugText : public SelectionHarness {
protected:
    // The menu is built on the harness's context, so it is made only after the base SetUp has gone
    // through without a skip or failure.
    void SetUp() override {
        SelectionHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        menu = std::make_unique<core::ContextualMenuInterface>(context);
    }
    void TearDown() override {
        // Released before the base class takes down the context the menu was built on.
        menu.reset();
        SelectionHarness::TearDown();
    }

    // A corner given a control point shares it (its node joins that point), so that
    // neighbouring rooms share their walls.
    struct Corner {
        math::Vector2<float> at;
        // Null gives the corner a control point of its own. A point of an existing room joins the
        // two contours there, even though their nodes stay separate.
        arch::ControlPoint* shared = nullptr;
    };
    // A closed node list through the corners, 2.5 m high and 0.2 m thick, without a room.
    arch::NodeList* loopOn(const std::vector<Corner>& corners) {
        // The nodes are created and added in the order of the corners, so that order decides which
        // way the loop runs, and the first corner becomes its first node. All of it happens inside
        // one command group.
        host->beginCommandGroup("ContextualMenuInterfaceDebugText::loopOn", false);
        arch::NodeList* list = storey().createNodeList();
        for (const Corner& corner : corners) {
            arch::NodeSnapshot snapshot = arch_test::wallNode(corner.at);
            if (corner.shared != nullptr) snapshot.controlPointId = corner.shared->id();
            list->addNode(storey().createNode(snapshot));
        }
        list->close();
        host->endCommandGroup();
        storey().walls();
        return list;
    }
    // A named room on such a list.
    arch::Room* roomOn(const std::vector<Corner>& corners, const std::string& name) {
        // The loop must exist first, since the room's snapshot refers to its contour by id. List
        // and room are therefore made in two command groups, one after the other.
        arch::NodeList* list = loopOn(corners);
        host->beginCommandGroup("ContextualMenuInterfaceDebugText::roomOn", false);
        arch::RoomSnapshot snapshot;
        snapshot.contourId = list->id();
        snapshot.name = name;
        arch::Room* made = storey().createRoom(snapshot);
        host->endCommandGroup();
        storey().walls();
        return made;
    }
    // The index counts from the contour's first node, which follows the order of the corners given
    // to roomOn: for the west room 1 is (3, 0) and 2 is (3, 3). It is not checked against the
    // size.
    static arch::ControlPoint* pointAt(arch::Room* room, std::size_t index) {
        std::vector<arch::Node*> nodes;
        room->contour()->appendNodes(nodes);
        return nodes[index]->controlPoint();
    }
    static arch::Node* nodeAt(arch::Room* room, std::size_t index) {
        std::vector<arch::Node*> nodes;
        room->contour()->appendNodes(nodes);
        return nodes[index];
    }
    void selectEntities(const std::vector<core::ElementEntity*>& entities) {
        // Starts from an empty selection and adds the entities one by one, so their order is the
        // order of selection; the tests with two walls or two rooms depend on which comes first.
        model().setSelectionsWithoutCommand({});
        for (core::ElementEntity* entity : entities) model().select(entity, false);
    }
    std::string text() { return menu->selectionDebugText.get(); }

    std::unique_ptr<core::ContextualMenuInterface> menu;
};

// Goes into the golden texts at run time for the elements the tests create, while the wall pieces
// print the fixed -1.
std::string id(const arch::Element* element) {
    return std::to_string(element->id().value());
}

// The twenty lines of a chunk 2.5 m high between a floor slab and a ceiling slab, both
// unnamed pieces, with nothing stacked above or below it but the slabs.
Lines chunkBetweenSlabs() {
    // The chunk is the lowest and the highest of its stack at once, as slabs are not counted as
    // chunks. Slice index 1 is the middle of the three slices that controlPointBlock lists: floor
    // slab 0, wall 1, ceiling slab 2.
    return {"Wall: -1 eElementTypeWall",
            "    isVisible: true",
            "    visibilityByCurrentStoreyAltitude: Current",
            "    entity visibility: VisibleAndDisplayed",
            "    entity visible: true",
            "    altitude: 0.00000",
            "    height: 2.50000",
            "    thickness: 0.20000",
            "    isBottomChunk: true",
            "    isTopChunk: true",
            "    firstAboveWallChunk: nullptr",
            "    firstBelowWallChunk: nullptr",
            "    firstAboveWallSlab: -1 eElementTypeWall",
            "    firstBelowWallSlab: -1 eElementTypeWall",
            "    wallType: normal",
            "    isTopSlab: false",
            "    isBottomSlab: false",
            "    isAlignedWithSlab: true",
            "    startControlPoint slice index: 1",
            "    endControlPoint slice index: 1"};
}

Lines roomBlock(const std::string& label, arch::Room* room) {
    // Four lines for one room under a given label. A wall's text names its rooms first by side,
    // "left" and "right", and then again under "rooms", so the same room appears twice with only
    // the label changed.
    return {"    " + label + " room: " + id(room), "        nodeList: " + id(room->contour()),
            "        isTerrain: false", "        isCeilingVisible: true"};
}

Lines alignedNodeBlock(arch::Node* node, const char* turn) {
    // The block begins with an empty line that sets it off from the one before. The top altitude
    // is the node's altitude plus the anchor's height, 0 + 2.5. `turn` is the way the node's list
    // runs, CCW or CC.
    return {"",
            " - startNode: " + id(node) + " nodeList " + id(node->nodeList()) + " " + turn +
                " altitude 0.000000 nextAnchorHeight 2.500000 nextAnchorTopAltitude 2.500000",
            "    - left: visible 1",
            "    - right: visible 1",
            "    - nextLeft: visible 1",
            "    - nextRight: visible 1"};
}

// The floor slab, then the ceiling slab, of a 2.5 m chunk, as unselected walls.
Lines slabsBesideTheChunk() {
    // The floor slab starts at -0.25 and is 0.25 high, so it ends at 0 where the chunk begins; the
    // ceiling slab starts at 2.5 where the chunk ends. Each names the chunk as its neighbour on
    // one side, and each names the other as the nearest slab, passing over the chunk.
    return {"    Wall: -1 eElementTypeWall",
            "        isVisible: true",
            "        visibilityByCurrentStoreyAltitude: JustBelow",
            "        entity visibility: NotDisplayed",
            "        entity visible: true",
            "        altitude: -0.25000",
            "        height: 0.25000",
            "        thickness: 0.20000",
            "        wallType: slab",
            "        isTopSlab: false",
            "        isBottomSlab: true",
            "        firstAboveWallChunk: -1 eElementTypeWall",
            "        firstBelowWallChunk: nullptr",
            "        firstAboveWallSlab: -1 eElementTypeWall",
            "        firstBelowWallSlab: nullptr",
            "    Wall: -1 eElementTypeWall",
            "        isVisible: true",
            "        visibilityByCurrentStoreyAltitude: Above",
            "        entity visibility: NotDisplayed",
            "        entity visible: true",
            "        altitude: 2.50000",
            "        height: 0.25000",
            "        thickness: 0.20000",
            "        wallType: slab",
            "        isTopSlab: true",
            "        isBottomSlab: false",
            "        firstAboveWallChunk: nullptr",
            "        firstBelowWallChunk: -1 eElementTypeWall",
            "        firstAboveWallSlab: nullptr",
            "        firstBelowWallSlab: -1 eElementTypeWall"};
}

// The three slices join without a gap: -0.25 + 0.25 = 0 and 0 + 2.5 = 2.5. Both ends of the piece
// carry the same stack, so only the label and the id vary.
Lines controlPointBlock(const char* label, arch::ControlPoint* point) {
    return {std::string(" - ") + label + " ControlPoint " + id(point),
            "    - type: slab, altitude: -0.25000, height: 0.25000",
            "    - type: normal, altitude: 0.00000, height: 2.50000",
            "    - type: slab, altitude: 2.50000, height: 0.25000"};
}

// Copies the parts one after another without adding anything between them; the empty lines of the
// expected text therefore have to be among the parts.
Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The room and aligned-node blocks of the piece that two rooms share: the piece's direction
// (whichever the stack builder chose) says which room lies on its left and which node
// starts at its start.
Lines sharedPieceBlocks(arch::Wall* shared, arch::Room* west, arch::Node* westNode, arch::Room* east,
                        arch::Node* eastNode) {
    // The west room's node goes from (3, 0) up to (3, 3). If the piece starts at the same control
    // point, it runs north and has the west room on its left; otherwise it runs south and the
    // rooms and nodes change places. Left comes first in both lists of rooms, and the node that
    // starts where the piece starts comes first as well.
    const bool north = shared->controlPoint(0) == westNode->controlPoint();
    arch::Room* first = north ? west : east;
    arch::Room* second = north ? east : west;
    return joined({roomBlock("left", first), roomBlock("right", second), roomBlock("rooms", first),
                   roomBlock("rooms", second), alignedNodeBlock(north ? westNode : eastNode, "CCW"),
                   alignedNodeBlock(north ? eastNode : westNode, "CCW")});
}

TEST_F(ContextualMenuInterfaceDebugText, AWallBetweenTwoRoomsDescribesItsRoomsNodesStackAndControlPoints) {
    // Corners 1 and 2 of this room, (3, 0) and (3, 3), lend their control points to corners 0 and
    // 3 of the east room. This makes the side at x = 3 one piece with two rooms instead of two
    // walls lying on each other.
    arch::Room* west = roomOn({{{0, 0}}, {{3, 0}}, {{3, 3}}, {{0, 3}}}, "west");
    arch::Room* east =
        roomOn({{{3, 0}, pointAt(west, 1)}, {{6, 0}}, {{6, 3}}, {{3, 3}, pointAt(west, 2)}}, "east");
    arch::Wall* shared = chunkFrom(nodeAt(west, 1));
    ASSERT_NE(shared, nullptr);
    selectEntities({entityOf(shared)});

    // The expected order is the chunk, its rooms and nodes, the unselected walls at the same
    // control points, and last the two control points with their slices.
    expectLines(text(), joined({chunkBetweenSlabs(),
                                sharedPieceBlocks(shared, west, nodeAt(west, 1), east, nodeAt(east, 3)),
                                {"", "Walls not selected that use same ControlPoints"},
                                slabsBesideTheChunk(),
                                {"", "", "ControlPoints:"},
                                controlPointBlock("Start", shared->controlPoint(0)),
                                controlPointBlock("End", shared->controlPoint(1))}));
}

TEST_F(ContextualMenuInterfaceDebugText,
       TwoWallsAccumulateTheUnselectedStackAndTakeControlPointsFromTheFirst) {
    arch::Room* west = roomOn({{{0, 0}}, {{3, 0}}, {{3, 3}}, {{0, 3}}}, "west");
    arch::Room* east =
        roomOn({{{3, 0}, pointAt(west, 1)}, {{6, 0}}, {{6, 3}}, {{3, 3}, pointAt(west, 2)}}, "east");
    arch::Wall* shared = chunkFrom(nodeAt(west, 1));
    // Piece from (0, 0) to (3, 0), an outer side of the west room alone. It shares the control
    // point at (3, 0) with the first piece.
    arch::Wall* south = chunkFrom(nodeAt(west, 0));
    selectEntities({entityOf(shared), entityOf(south)});

    const Lines unselectedHeader = {"", "Walls not selected that use same ControlPoints"};
    // The list of unselected walls is not started afresh for the second wall: its section repeats
    // the two slabs found for the first before adding its own, so the slabs appear twice there.
    // The control points at the end are those of the shared piece, which was selected first.
    expectLines(text(), joined({chunkBetweenSlabs(),
                                sharedPieceBlocks(shared, west, nodeAt(west, 1), east, nodeAt(east, 3)),
                                unselectedHeader,
                                slabsBesideTheChunk(),
                                {""},
                                // The outer wall: a room on one side only.
                                chunkBetweenSlabs(),
                                roomBlock("right", west),
                                roomBlock("rooms", west),
                                alignedNodeBlock(nodeAt(west, 0), "CCW"),
                                unselectedHeader,
                                slabsBesideTheChunk(),
                                slabsBesideTheChunk(),
                                {"", "", "ControlPoints:"},
                                controlPointBlock("Start", shared->controlPoint(0)),
                                controlPointBlock("End", shared->controlPoint(1))}));
}

TEST_F(ContextualMenuInterfaceDebugText, AFreeWallPrintsNoRoomsAndAClockwisePathPrintsCC) {
    // Drawn clockwise and closed, without a room on it.
    arch::NodeList* loop = loopOn({{{0, 0}}, {{0, 3}}, {{3, 3}}, {{3, 0}}});
    const std::vector<arch::Node*> loopNodes = nodesOf(loop);
    // A negative signed area is what makes the loop clockwise. These corners give -9, and the test
    // means nothing if the list came out the other way round.
    ASSERT_LT(loop->unorderedPolygon().signedArea(), 0.0f);
    const std::vector<arch::Node*> free = path({{10, 0}, {13, 0}});

    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise loop" : "open path");
        // The loop's first side and the open path are described in turn. An open path has no
        // enclosed area to run around, and its node is expected to say CCW.
        arch::Node* start = clockwise ? loopNodes[0] : free[0];
        selectEntities({entityOf(chunkFrom(start))});
        const Lines lines = linesOf(text());
        const std::string node = " - startNode: " + id(start) + " nodeList " + id(start->nodeList());
        auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& line) { return line.starts_with(node); });
        // Asserted and not merely expected, because the iterator is dereferenced on the next line.
        ASSERT_NE(found, lines.end());
        // The space after the letters matters: " CC " does not match the beginning of " CCW ", so
        // the two directions cannot be taken for each other.
        EXPECT_TRUE(found->starts_with(node + (clockwise ? " CC " : " CCW "))) << *found;
        // The labels "left", "right" and "rooms" all end in " room: ", so this one search covers
        // the three kinds of room line.
        for (const std::string& line : lines) EXPECT_EQ(line.find(" room: "), std::string::npos) << line;
        // Without a room there is no slab for the piece to meet.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "    isAlignedWithSlab: false"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "    firstAboveWallSlab: nullptr"), lines.end());
    }
}

TEST_F(ContextualMenuInterfaceDebugText, ARoomDescribesItsGeometryAndItsConstrainedRooms) {
    arch::Room* hall = roomOn({{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, "hall");
    arch::Room* den = roomOn({{{2, 2}}, {{4, 2}}, {{4, 4}}, {{2, 4}}}, "den");
    // The den lies inside the hall without touching it, and the text lists it only because the
    // hall's contour counts it as constrained; this is checked first, so that a failure there is
    // not taken for one in the text.
    ASSERT_EQ(hall->contour()->constrainedNodeLists(), std::vector<arch::NodeList*>{den->contour()});
    selectEntities({entityOf(hall)});

    // The rings come from the rooms' own geometry, already tested with it.
    auto geometry = [](arch::Room* room, const std::string& indent) {
        // The indent given here applies to the geometry headings only. The contour, the holes and
        // the " :" line keep a fixed depth, so they stand at the same column for the hall and for
        // the den nested below it.
        Lines lines = {indent + "Top slab geometry:", "      Contour:",
                       "        " + room->topSlabGeometry().outer.toString(), "      Holes:"};
        // Adds one line for each hole; a slab without holes leaves "Holes:" as the last line of
        // its part.
        for (const math::Ring2<float>& hole : room->topSlabGeometry().inners)
            lines.push_back("        " + hole.toString());
        for (const auto& [label, polygons] :
             {std::pair{"Ceiling", room->ceilingGeometry()}, {"Floor", room->fillGeometry()}}) {
            lines.push_back(indent + label + " geometry:");
            lines.push_back("       :");
            for (const auto& polygon : polygons) {
                lines.push_back("Contour:");
                lines.push_back("  " + polygon.outer.toString());
                lines.push_back("Holes:");
                for (const math::Ring2<float>& hole : polygon.inners) lines.push_back("  " + hole.toString());
            }
        }
        return lines;
    };
    // Makes sure the expected text really contains a hole: with an uncut floor the comparison
    // below would pass without ever testing one.
    ASSERT_EQ(hall->fillGeometry().size(), 1u);
    ASSERT_EQ(hall->fillGeometry()[0].inners.size(), 1u) << "the den cuts the hall's floor";

    // The ceiling in the heading is altitude plus height, 0 + 2.5. The hall's own geometry is
    // indented by four spaces, that of the den by six.
    expectLines(text(), joined({{"Room: " + id(hall) + " name: hall nodeList: " + id(hall->contour()) +
                                 " altitude: 0.000000 height: 2.500000 ceiling: 2.500000"},
                                geometry(hall, "    "),
                                {"    visibilityByCurrentStoreyAltitude: Current", "", "Contrained rooms:",
                                 "  Room: " + id(den) + " nodeList: " + id(den->contour())},
                                geometry(den, "      ")}));

    // Two rooms: only the first is described.
    const std::string hallText = text();
    selectEntities({entityOf(hall), entityOf(den)});
    EXPECT_EQ(text(), hallText);
}

TEST_F(ContextualMenuInterfaceDebugText,
       AnObjectOutsideTheCatalogueDescribesConstraintsMaterialsAndSubEntities) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Object* object = sofaAt(1.0f, 1.0f);
    ASSERT_NE(object, nullptr);
    const math::Transform3<float> onFloor({0.5f, 0.25f, 0.0f}, {}, {1, 1, 1});
    // The second constraint has no element, which the text must write as "null" instead of reading
    // an id and a type from it.
    object->setConstraints2Value({{kitchen, "floor", onFloor}, {nullptr, "ground", {}}});
    // Given with the seat first, but the expected text has the legs first: the materials are
    // written in the order of their names.
    object->setMaterialsWithoutCommand({{"seat", "velvet"}, {"legs", "oak"}});
    auto* entity = dynamic_cast<core::ObjectEntity*>(entityOf(object));
    ASSERT_NE(entity, nullptr);
    selectEntities({entity});
    // The placement is read from the entity instead of being taken from the point passed to
    // sofaAt, so the expected line does not depend on where exactly the object was put.
    const math::Transform3<float> placement = entity->transform();

    char position[128];
    // Uses the same five decimals as the text, and the size of the buffer limits what is written.
    std::snprintf(position, sizeof position, "    position:    x = %0.5f, y = %0.5f, z = %0.5f",
                  static_cast<double>(placement.position.x), static_cast<double>(placement.position.y),
                  static_cast<double>(placement.position.z));
    // No catalogue is made in this test, so the category between the brackets is empty and the
    // constraint type is -1 with the name "null". The next test describes the same object with a
    // catalogue.
    Lines expected = {
        "Object: " + id(object) + " canape_001 () type -1 (null)",
        "    constraint.element: " + id(kitchen) +
            " eElementTypeRoom constraint.surfaceId: floor "
            "constraint.transform: position = (0.500000000,0.250000000,0.000000000) orientation = "
            "w:1.000000000,x:0.000000000,y:0.000000000,z:0.000000000 axis "
            "(1.000000000,0.000000000,0.000000000) "
            "angle 0.000000 deg scale = (1.000000000,1.000000000,1.000000000)",
        "    constraint.element: null constraint.surfaceId: ground constraint.transform: position = "
        "(0.000000000,0.000000000,0.000000000) orientation = w:1.000000000,x:0.000000000,y:0.000000000,"
        "z:0.000000000 axis (1.000000000,0.000000000,0.000000000) angle 0.000000 deg scale = "
        "(1.000000000,1.000000000,1.000000000)",
        position,
        "    scale:       x = 1.00000, y = 1.00000, z = 1.00000",
        "    orientation: x = 0.00000, y = 0.00000, z = 0.00000, w = 1.00000",
        "    materialName: \"legs\" = \"oak\"",
        "    materialName: \"seat\" = \"velvet\""};
    std::vector<std::string> names;
    for (const auto& [name, subEntity] : entity->subEntities()) names.push_back(name);
    ASSERT_FALSE(names.empty());
    // The expected lines follow the map's own order, so it is checked here that this order is the
    // sorted one.
    ASSERT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& name : names) expected.push_back("    subEntity: \"" + name + "\"");
    expectLines(text(), expected);
}

TEST_F(ContextualMenuInterfaceDebugText, AnObjectInTheCatalogueNamesItsCategoryAndConstraintType) {
    // This is what sets the test apart from the one before: with a catalogue alive, canape_001
    // gets a category and type 0 in place of -1.
    core::DatabaseManager catalogue;
    catalogue.init(std::string(VELMORA_DATA_DIR) + "/Database", "en");
    const core::ObjectInformation* sofa = catalogue.getObjectInformation("canape_001");
    ASSERT_NE(sofa, nullptr);
    // The golden line names type 0, "WallCollision"; a catalogue that gives this object another
    // type is reported here and not as a difference in the text.
    ASSERT_EQ(sofa->constraintType, 0);
    arch::Object* object = sofaAt(1.0f, 1.0f);
    selectEntities({entityOf(object)});
    EXPECT_EQ(linesOf(text()).front(),
              "Object: " + id(object) + " canape_001 (" + sofa->getCategoryId() + ") type 0 (WallCollision)");
}

TEST_F(ContextualMenuInterfaceDebugText, NothingOrMixedKindsGiveNoText) {
    arch::Room* kitchen = square(0.0f, 0.0f);
    arch::Wall* wall = chunkFrom(nodesOf(kitchen->contour())[0]);
    selectEntities({});
    EXPECT_EQ(text(), "");
    // A wall and a room together give nothing. The same wall alone does give a text further down,
    // so the empty result comes from the mixture and not from the wall.
    selectEntities({entityOf(wall), entityOf(kitchen)});
    EXPECT_EQ(text(), "");
    selectEntities({entityOf(wall)});
    EXPECT_NE(text(), "");
}

class CountingListener : public core::ContextualMenuInterfaceListener {
public:
    // Only counts the calls, so a test can tell one notification from several or from none.
    void selectionDebugTextChanged(core::ContextualMenuInterface*) override { ++told; }
    int told = 0;
};

TEST_F(ContextualMenuInterfaceDebugText, MovingTheSelectedWallChangesTheTextAndTellsOnce) {
    const std::vector<arch::Node*> free = path({{0, 0}, {3, 0}});
    CountingListener listener;
    menu->addListener(&listener);
    selectEntities({entityOf(chunkFrom(free[0]))});
    // This first update takes in the new selection. The counter is set to 0 only afterwards, so
    // what follows counts changes of the text alone.
    menu->update();
    const std::string before = text();
    listener.told = 0;
    menu->update();
    EXPECT_EQ(listener.told, 0) << "nothing changed";

    // Taller: the slices of the control points change.
    host->beginCommandGroup("ContextualMenuInterfaceDebugText::move", false);
    // The piece is asked for again through its node instead of being kept from the selection
    // above.
    chunkFrom(free[0])->setHeight(3.0f);
    host->endCommandGroup();
    storey().walls();
    menu->update();
    // The change of height and the rebuilt walls together make one notification, and the update
    // after it, with nothing new, adds none.
    EXPECT_EQ(listener.told, 1);
    EXPECT_NE(text(), before);
    // The spaces before and the newline after make the match cover a whole line, so a height with
    // further digits would not pass.
    EXPECT_NE(text().find("    height: 3.00000\n"), std::string::npos) << text();
    menu->update();
    EXPECT_EQ(listener.told, 1);
    // The listener is local to the test while the menu lives until TearDown, so it has to be
    // removed before it goes out of scope.
    menu->removeListener(&listener);
}

} // namespace
} // namespace velmora_test
