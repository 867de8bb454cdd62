// The contextual menu's selection description: a line-exact text of the selected walls,
// of the first selected room or of the first selected object, read by developers. Every
// value it prints is read with dependency recording, so the menu's update rebuilds the
// text, and tells the listeners once, after any of them changed.
#include <algorithm>
#include <string>
#include <vector>

#include "Architecture/ElementType.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraint2.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Core/Catalogue/ObjectInformation.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EditorContext.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/SelectionDebugText.h"
#include "Math/Units.h"

namespace core {

namespace {

// A node list whose signed area lies below this runs clockwise.
constexpr float kClockwiseSignedArea = -1.0000001e-6f;
// Six blanks: the indent of the room geometry.
const std::string kGeometryIndent = "      ";

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Narrows the id to int because the texts print it with %d. The element must not be null; callers
// with an optional element print -1 in its place.
int idValue(const arch::Element* element) {
    return static_cast<int>(element->id().value());
}

// "<id> <kind>": the base form even for walls, whose own override prints their points.
std::string elementText(arch::Element* element) {
    return element->arch::Element::toString();
}
// The caller chooses the word for a missing element because the lines differ in it: the wall
// neighbours print "nullptr" and an object's constraints print "null".
std::string elementTextOr(arch::Element* element, const char* none) {
    return element != nullptr ? elementText(element) : std::string(none);
}

// The value is an index into the names, so their order and the bound of 4 must follow the values
// the entity yields. Anything outside gives an empty text, which keeps the line in place and never
// hands a null pointer to %s.
const char* altitudeVisibilityName(int value) {
    static const char* const kNames[] = {"Above", "Current", "JustBelow", "Below"};
    return value >= 0 && value < 4 ? kNames[value] : "";
}

// Same scheme with three names: 1 gives "NotDisplayed", while 3 or -1 leaves the value blank.
const char* wallVisibilityName(int value) {
    static const char* const kNames[] = {"VisibleAndDisplayed", "NotDisplayed", "Invisible"};
    return value >= 0 && value < 3 ? kNames[value] : "";
}

// Serves both whole walls and the slices of a control point, so a new wall type needs its name
// here once for both.
const char* wallTypeName(int value) {
    static const char* const kNames[] = {"normal", "slab", "gable"};
    return value >= 0 && value < 3 ? kNames[value] : "";
}

// Unlike the other name tables it answers "null" when out of range. objectDescription depends on
// this when it passes -1 for an object that the catalogue does not know.
const char* constraintTypeName(int value) {
    static const char* const kNames[] = {
        "WallCollision", "WallSideOriented", "Wall",    "RoomCeiling", "Carpet", "Roof", "WallAttached",
        "Hole",          "FlyingAllowed",    "Chimney", "Dormer"};
    return value >= 0 && value < 11 ? kNames[value] : "null";
}

float altitudeTop(arch::Wall* wall) {
    return wall->altitude() + wall->height();
}

// A chunk whose bottom rests on the top of the slab below it, or whose top meets the
// bottom of the slab above it.
bool isAlignedWithSlab(arch::Wall* wall) {
    // The neighbour's type is checked as well as its distance. A slab at 2.5 with a height of 0.3
    // has its top at 2.8, so a wall starting at 2.8 is aligned; a gap within
    // math::kLengthTolerance still counts. Without a match below, the slab above decides.
    if (arch::Wall* below = wall->firstBelow(true);
        below != nullptr && below->type() == arch::eWallTypeSlab &&
        std::abs(altitudeTop(below) - wall->altitude()) <= math::kLengthTolerance)
        return true;
    // The mirrored case: here the bottom of the upper slab is compared with the top of this wall.
    // Without a slab above, the answer is false.
    arch::Wall* above = wall->firstAbove(true);
    return above != nullptr && above->type() == arch::eWallTypeSlab &&
           std::abs(above->altitude() - altitudeTop(wall)) <= math::kLengthTolerance;
}

// Prints the visibility of the arch::Wall and that of its entity side by side, since they come
// from different objects and can differ. Both pointers are used unchecked, so the caller must have
// ruled out null.
void appendWallLines(std::string& text, WallEntity* entity, arch::Wall* wall) {
    text += formatDebugText("Wall: %s\n", elementText(wall).c_str());
    text += formatDebugText("    isVisible: %s\n", boolText(wall->isVisible()));
    text += formatDebugText("    visibilityByCurrentStoreyAltitude: %s\n",
                            altitudeVisibilityName(entity->visibilityByCurrentStoreyAltitude.get()));
    text += formatDebugText("    entity visibility: %s\n", wallVisibilityName(entity->visibility.get()));
    text += formatDebugText("    entity visible: %s\n", boolText(entity->isVisible()));
    text += formatDebugText("    altitude: %0.5f\n", static_cast<double>(wall->altitude()));
    text += formatDebugText("    height: %0.5f\n", static_cast<double>(wall->height()));
    text += formatDebugText("    thickness: %0.5f\n", static_cast<double>(wall->thickness()));
    text += formatDebugText("    isBottomChunk: %s\n", boolText(wall->isBottomWallChunk()));
    text += formatDebugText("    isTopChunk: %s\n", boolText(wall->isTopWallChunk()));
    // The argument of firstAbove and firstBelow separates the two neighbour pairs: false for the
    // chunk lines here, true for the slab lines that follow.
    text += formatDebugText("    firstAboveWallChunk: %s\n",
                            elementTextOr(wall->firstAbove(false), "nullptr").c_str());
    text += formatDebugText("    firstBelowWallChunk: %s\n",
                            elementTextOr(wall->firstBelow(false), "nullptr").c_str());
    text += formatDebugText("    firstAboveWallSlab: %s\n",
                            elementTextOr(wall->firstAbove(true), "nullptr").c_str());
    text += formatDebugText("    firstBelowWallSlab: %s\n",
                            elementTextOr(wall->firstBelow(true), "nullptr").c_str());
    text += formatDebugText("    wallType: %s\n", wallTypeName(wall->type()));
    text += formatDebugText("    isTopSlab: %s\n", boolText(wall->isTopWallSlab()));
    text += formatDebugText("    isBottomSlab: %s\n", boolText(wall->isBottomWallSlab()));
    text += formatDebugText("    isAlignedWithSlab: %s\n", boolText(isAlignedWithSlab(wall)));
    // The argument is the end of the wall, 0 for the start and 1 for the end, as with
    // controlPoint(). The two indices are printed separately because the ends have separate
    // control points.
    text += formatDebugText("    startControlPoint slice index: %d\n", wall->sliceIndex(0));
    text += formatDebugText("    endControlPoint slice index: %d\n", wall->sliceIndex(1));
}

// The shorter variant for chunks outside the selection, indented four blanks deeper. Here the
// entity has to be looked up through the site, as the caller holds only the wall.
void appendUnselectedWallLines(std::string& text, ArchitectureSite* site, arch::Wall* wall) {
    text += formatDebugText("    Wall: %s\n", elementText(wall).c_str());
    text += formatDebugText("        isVisible: %s\n", boolText(wall->isVisible()));
    auto* entity = site != nullptr ? dynamic_cast<WallEntity*>(site->elementEntityOf(wall)) : nullptr;
    // Without an entity just these three lines are left out; the wall's own values are still
    // printed, so the block's length varies.
    if (entity != nullptr) {
        text += formatDebugText("        visibilityByCurrentStoreyAltitude: %s\n",
                                altitudeVisibilityName(entity->visibilityByCurrentStoreyAltitude.get()));
        text +=
            formatDebugText("        entity visibility: %s\n", wallVisibilityName(entity->visibility.get()));
        text += formatDebugText("        entity visible: %s\n", boolText(entity->isVisible()));
    }
    text += formatDebugText("        altitude: %0.5f\n", static_cast<double>(wall->altitude()));
    text += formatDebugText("        height: %0.5f\n", static_cast<double>(wall->height()));
    text += formatDebugText("        thickness: %0.5f\n", static_cast<double>(wall->thickness()));
    text += formatDebugText("        wallType: %s\n", wallTypeName(wall->type()));
    text += formatDebugText("        isTopSlab: %s\n", boolText(wall->isTopWallSlab()));
    text += formatDebugText("        isBottomSlab: %s\n", boolText(wall->isBottomWallSlab()));
    text += formatDebugText("        firstAboveWallChunk: %s\n",
                            elementTextOr(wall->firstAbove(false), "nullptr").c_str());
    text += formatDebugText("        firstBelowWallChunk: %s\n",
                            elementTextOr(wall->firstBelow(false), "nullptr").c_str());
    text += formatDebugText("        firstAboveWallSlab: %s\n",
                            elementTextOr(wall->firstAbove(true), "nullptr").c_str());
    text += formatDebugText("        firstBelowWallSlab: %s\n",
                            elementTextOr(wall->firstBelow(true), "nullptr").c_str());
}

// A missing anchor counts as not visible, so the text shows 0 for it and does not drop the line.
bool anchorSideVisible(arch::NodeAnchor* anchor, arch::ENodeAnchorSide side) {
    return anchor != nullptr && anchor->side(side)->isVisible();
}

// Describes the stretch from this node to the next one from both ends: the left and right lines
// come from this node's next anchor, nextLeft and nextRight from the following node's previous
// anchor. For the last node of an open path, the absent anchors print as 0.
void appendAlignedNodeLines(std::string& text, arch::Node* node) {
    arch::NodeList* list = node->nodeList();
    arch::NodeAnchor* next = node->anchor(arch::eNodeAnchorNext);
    arch::Node* nextNode = node->nextNode();
    arch::NodeAnchor* nextsPrevious =
        nextNode != nullptr ? nextNode->anchor(arch::eNodeAnchorPrevious) : nullptr;
    const float altitude = list != nullptr ? list->altitude() : 0.0f;
    const float height = next != nullptr ? next->height() : 0.0f;
    // The ring in the order the path was drawn: `polygon` is always turned counter-clockwise.
    const bool clockwise = list != nullptr && list->unorderedPolygon().signedArea() < kClockwiseSignedArea;
    // A missing list prints -1 as its id and 0 as its altitude, and reads "CCW", as does a list
    // with an area of zero. With an altitude of 2.8 and an anchor height of 2.5, the top altitude
    // is 5.3.
    text += formatDebugText(
        "\n - startNode: %d nodeList %d %s altitude %f nextAnchorHeight %f nextAnchorTopAltitude %f\n",
        idValue(node), list != nullptr ? idValue(list) : -1, clockwise ? "CC" : "CCW",
        static_cast<double>(altitude), static_cast<double>(height), static_cast<double>(altitude + height));
    text += formatDebugText("    - left: visible %d\n",
                            anchorSideVisible(next, arch::eNodeAnchorSideLeft) ? 1 : 0);
    text += formatDebugText("    - right: visible %d\n",
                            anchorSideVisible(next, arch::eNodeAnchorSideRight) ? 1 : 0);
    text += formatDebugText("    - nextLeft: visible %d\n",
                            anchorSideVisible(nextsPrevious, arch::eNodeAnchorSideLeft) ? 1 : 0);
    text += formatDebugText("    - nextRight: visible %d\n",
                            anchorSideVisible(nextsPrevious, arch::eNodeAnchorSideRight) ? 1 : 0);
}

// A wall end without a control point adds nothing, not even its heading.
void appendControlPointLines(std::string& text, const char* label, arch::ControlPoint* point) {
    if (point == nullptr) return;
    text += formatDebugText(" - %s ControlPoint %d\n", label, idValue(point));
    // One line per slice, in the order in which the point holds them; the altitude and height are
    // the slice's own and not those of the selected wall.
    for (const arch::ControlPoint::Slice& slice : point->slices())
        text += formatDebugText("    - type: %s, altitude: %0.5f, height: %0.5f\n", wallTypeName(slice.type),
                                static_cast<double>(slice.altitude), static_cast<double>(slice.height));
}

// Joins the blocks of all selected walls in selection order and closes with the control points of
// the first one. The site may be null: the selected walls are still described, but no unselected
// chunks are then found.
std::string wallsDescription(ArchitectureSite* site, const std::vector<ElementEntity*>& entities) {
    std::string text;
    std::vector<arch::Wall*> unselected;
    arch::Wall* firstWall = nullptr;
    for (ElementEntity* selected : entities) {
        auto* entity = dynamic_cast<WallEntity*>(selected);
        arch::Wall* wall = entity != nullptr ? entity->wall() : nullptr;
        // Entities that are not walls, or that have lost their wall, are passed over without
        // ending the loop, so the remaining walls are still printed.
        if (wall == nullptr) continue;
        // Remembers the first usable wall, which need not be the first entity, because the control
        // points are printed for it alone.
        if (firstWall == nullptr) firstWall = wall;
        appendWallLines(text, entity, wall);

        std::vector<arch::Wall*> chunks;
        wall->copyAllWallChunks(chunks);
        for (arch::Wall* chunk : chunks) {
            ElementEntity* chunkEntity = site != nullptr ? site->elementEntityOf(chunk) : nullptr;
            // Selected chunks are left out because the outer loop gives them a full block of their
            // own. Chunks without an entity are skipped as well, as their selection cannot be
            // asked.
            if (chunkEntity == nullptr || chunkEntity->isSelected()) continue;
            // Two selected walls can share chunks. With A and B selected out of a stack A, B, C,
            // the chunk C turns up for both but is entered once.
            if (std::find(unselected.begin(), unselected.end(), chunk) == unselected.end())
                unselected.push_back(chunk);
        }

        // The label tells which query produced the room: the one on the left side, the one on the
        // right, or the list from appendRooms.
        appendRoomDebugText(text, wall->roomOnSide(arch::eWallSideLeft), "left");
        appendRoomDebugText(text, wall->roomOnSide(arch::eWallSideRight), "right");
        std::vector<arch::Room*> rooms;
        wall->appendRooms(rooms);
        for (arch::Room* room : rooms) appendRoomDebugText(text, room, "rooms");

        std::vector<arch::Node*> nodes;
        wall->alignedNodes(nodes);
        for (arch::Node* node : nodes) appendAlignedNodeLines(text, node);

        text += "\nWalls not selected that use same ControlPoints\n";
        for (arch::Wall* other : unselected) appendUnselectedWallLines(text, site, other);
        text += "\n";
    }
    // When no entity yielded a wall, this heading is left out too and the result is an empty text.
    if (firstWall != nullptr) {
        text += "\nControlPoints:\n";
        appendControlPointLines(text, "Start", firstWall->controlPoint(0));
        appendControlPointLines(text, "End", firstWall->controlPoint(1));
    }
    return text;
}

// The indent applies to the headings alone, while the coordinates keep the six blanks of
// kGeometryIndent. Headings of the selected room stand at four blanks; those of constrained rooms
// stand at six, level with their coordinates.
void appendRoomGeometry(std::string& text, arch::Room* room, const char* indent) {
    // Nothing is added after the polygon's text, so the next heading follows directly on whatever
    // polygonToString returns last. The same holds for the two geometries below.
    text += formatDebugText("%sTop slab geometry:\n%s", indent,
                            polygonToString(room->topSlabGeometry(), kGeometryIndent).c_str());
    text += formatDebugText("%sCeiling geometry:\n%s", indent,
                            multiPolygonToString(room->ceilingGeometry(), kGeometryIndent).c_str());
    text += formatDebugText("%sFloor geometry:\n%s", indent,
                            multiPolygonToString(room->fillGeometry(), kGeometryIndent).c_str());
}

// The ceiling is derived from the floor: an altitude of 3.0 and a height of 2.5 print a ceiling of
// 5.5. A room without a contour prints -1 as its node list and is measured from 0.
std::string roomDescription(ElementEntity* selected) {
    auto* entity = dynamic_cast<RoomEntity*>(selected);
    arch::Room* room = entity != nullptr ? entity->room() : nullptr;
    if (room == nullptr) return std::string();
    arch::NodeList* contour = room->contour();
    const float altitude = contour != nullptr ? contour->altitude() : 0.0f;
    std::string text = formatDebugText(
        "Room: %d name: %s nodeList: %d altitude: %f height: %f ceiling: %f\n", idValue(room),
        room->name().c_str(), contour != nullptr ? idValue(contour) : -1, static_cast<double>(altitude),
        static_cast<double>(room->height()), static_cast<double>(altitude + room->height()));
    appendRoomGeometry(text, room, "    ");
    text += formatDebugText("    visibilityByCurrentStoreyAltitude: %s\n",
                            altitudeVisibilityName(entity->visibilityByCurrentStoreyAltitude.get()));
    text += "\nContrained rooms:\n";
    // Leaves after the heading, so the heading is printed even when there is no contour to supply
    // the constrained rooms.
    if (contour == nullptr) return text;
    // Works from node lists back to rooms, so null lists and lists that belong to no room are
    // skipped. Their rooms get id, node list and geometry only, and their own constraints are not
    // followed, which keeps the text to one level.
    for (arch::NodeList* list : contour->constrainedNodeLists()) {
        arch::Room* other = list != nullptr ? list->room() : nullptr;
        if (other == nullptr) continue;
        arch::NodeList* otherContour = other->contour();
        text += formatDebugText("  Room: %d nodeList: %d\n", idValue(other),
                                otherContour != nullptr ? idValue(otherContour) : -1);
        appendRoomGeometry(text, other, "      ");
    }
    return text;
}

// Works without a catalogue entry: the first line then shows an empty category and "type -1
// (null)", and the remaining lines still come from the object and its entity.
std::string objectDescription(ElementEntity* selected) {
    auto* entity = dynamic_cast<ObjectEntity*>(selected);
    arch::Object* object = entity != nullptr ? entity->object() : nullptr;
    if (object == nullptr) return std::string();
    DatabaseManager* catalogue = DatabaseManager::getInstance();
    const ObjectInformation* information =
        catalogue != nullptr ? catalogue->getObjectInformation(object->typeName()) : nullptr;
    // This is the catalogue's type, whereas the menu's altitude and mirroring bindings ask the
    // object itself through constraintType(). Compare the two with that in mind.
    const int constraintType = information != nullptr ? information->constraintType : -1;
    std::string text =
        formatDebugText("Object: %d %s (%s) type %d (%s)\n", idValue(object), object->typeName().c_str(),
                        information != nullptr ? information->getCategoryId().c_str() : "", constraintType,
                        constraintTypeName(constraintType));
    const std::vector<arch::ObjectConstraint2> constraints = object->constraints2();
    // An object without constraints prints no line here. A constraint that has no element prints
    // "null" for it but keeps its surface and transform.
    for (const arch::ObjectConstraint2& constraint : constraints)
        text +=
            formatDebugText("    constraint.element: %s constraint.surfaceId: %s constraint.transform: %s\n",
                            elementTextOr(constraint.element, "null").c_str(), constraint.surfaceId.c_str(),
                            transformToString(constraint.transform).c_str());
    // Read once into a copy, so that position, scale and orientation come from the same state. A
    // mirrored object shows up here by a negative x scale.
    const math::Transform3<float> transform = entity->transformBinding.get();
    text += formatDebugText(
        "    position:    x = %0.5f, y = %0.5f, z = %0.5f\n", static_cast<double>(transform.position.x),
        static_cast<double>(transform.position.y), static_cast<double>(transform.position.z));
    text += formatDebugText("    scale:       x = %0.5f, y = %0.5f, z = %0.5f\n",
                            static_cast<double>(transform.scale.x), static_cast<double>(transform.scale.y),
                            static_cast<double>(transform.scale.z));
    text += formatDebugText(
        "    orientation: x = %0.5f, y = %0.5f, z = %0.5f, w = %0.5f\n",
        static_cast<double>(transform.orientation.x), static_cast<double>(transform.orientation.y),
        static_cast<double>(transform.orientation.z), static_cast<double>(transform.orientation.w));
    // The materials and the sub-entities below appear in the order of their containers, and an
    // empty container adds no line.
    for (const auto& [slot, material] : object->materials())
        text += formatDebugText("    materialName: \"%s\" = \"%s\"\n", slot.c_str(), material.c_str());
    for (const auto& [name, subEntity] : entity->subEntities())
        text += formatDebugText("    subEntity: \"%s\"\n", name.c_str());
    return text;
}

} // namespace

// Picks the description by the type of the selection. Only the wall text takes the whole list;
// rooms and objects are described by the first entity alone.
std::string ContextualMenuInterface::selectionDebugTextBinding() {
    ++mBindingEvaluations;
    const std::vector<ElementEntity*>& entities = selectedElementEntities();
    // Must come before the switch, because front() on an empty vector is undefined.
    if (entities.empty()) return std::string();
    switch (selectionElementType()) {
    case arch::eElementTypeWall:
        return wallsDescription(mContext.site(), entities);
    case arch::eElementTypeRoom:
        return roomDescription(entities.front());
    case arch::eElementTypeObject:
        return objectDescription(entities.front());
    // Comments, plans and the other types have no description and give an empty text, the same as
    // an empty selection.
    default:
        return std::string();
    }
}

} // namespace core
