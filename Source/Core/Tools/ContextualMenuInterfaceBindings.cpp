// The bindings of the contextual menu's values and their change members. A binding looks
// at the first selected entity only (the others never make an entry unavailable) and
// answers a fallback when the entity, its element or its object is missing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Plan.h"
#include "Architecture/Architecture.h"
#include "Architecture/ElementType.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/StoreyDesc.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/CommentEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/PlanEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Services/EditorCamera.h"
#include "Core/Services/EditorHost.h"
#include "Core/Tools/ContextualMenuInterface.h"
#include "Core/Tools/ContextualMenuInterfaceListener.h"
#include "Core/Tools/ContextualMenuSupport.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// Constraint types whose altitude the menu edits in the 3D view only, and the one it edits
// in any view.
bool altitudeEditableIn3DOnly(int constraintType) {
    // Negative values and the numbers not listed here answer false. Type 5 is among those, so a
    // caller has to test it separately, as isChangingObjectAltitudeAvailableBinding does before it
    // comes here.
    switch (constraintType) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 8:
        return true;
    default:
        return false;
    }
}
// Has the same value as kUnmirrorableConstraintType, but the two rules are independent: this one
// opens the altitude entry in every view, the other closes the mirroring entry. Changing one
// constant leaves the other rule as it is.
constexpr int kFreeAltitudeConstraintType = 5;
// Objects of this constraint type are never mirrored.
constexpr int kUnmirrorableConstraintType = 5;

// Without a host the answer is plan mode, so the entries that need the 3D view stay closed, while
// renaming and the wall dimensions can still be offered.
EEditionModeState editionMode() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->editionMode() : arch::eEditionModePlan;
}

// The first selected entity's element through its cast, or null.
using contextual_menu::objectOf;
using contextual_menu::roomOf;
using contextual_menu::wallOf;
// Accepts null, so the result of firstEntity() can be passed in unchecked and only the returned
// pointer needs a test.
arch::Comment* commentOf(ElementEntity* entity) {
    CommentEntity* comment = entity != nullptr ? entity->asCommentEntity() : nullptr;
    return comment != nullptr ? comment->comment() : nullptr;
}

// One visible wall is enough, and a room that yields no walls answers false, because any_of is
// false on an empty range. The room is dereferenced at once, so callers test it for null first.
bool anyWallVisible(arch::Room* room) {
    std::vector<arch::Wall*> walls;
    room->walls(walls, false);
    return std::any_of(walls.begin(), walls.end(), [](arch::Wall* wall) { return wall->isVisible(); });
}

// The meshes are held by the entity and not by the arch::Object, so this asks a different question
// than objectOf(): an object can be found and still have an empty mesh list.
bool hasMeshes(ElementEntity* entity) {
    ObjectEntity* object = entity != nullptr ? entity->asObjectEntity() : nullptr;
    return object != nullptr && !object->meshes().empty();
}

} // namespace

// Like the other bindings here, it counts its run in mBindingEvaluations before doing anything
// else, so runs that leave early are counted too. Without a tool manager or a selection tool the
// answer is an empty selection.
SelectionModel::Selections ContextualMenuInterface::selectionsBinding() {
    ++mBindingEvaluations;
    ToolManager* manager = ToolManager::instance();
    SelectionTool* tool = manager != nullptr ? manager->selectionTool() : nullptr;
    return tool != nullptr ? tool->selectionModel()->getSelections() : SelectionModel::Selections();
}

// Decides on the selection's type alone and never fetches the object, so a missing arch::Object
// does not close the entry.
bool ContextualMenuInterface::isScalingAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeObject;
}

// Offered in plan mode only, for walls and rooms alike. Since editionMode() falls back to plan
// mode, a missing host does not close it.
bool ContextualMenuInterface::isWallDimensionAvailableBinding() {
    ++mBindingEvaluations;
    const int type = typeOrNone();
    return editionMode() == arch::eEditionModePlan &&
           (type == arch::eElementTypeWall || type == arch::eElementTypeRoom);
}

// Needs an object type, a reachable object, at least one mesh and a constraint type other than 5.
// An object of type 5 therefore stays unmirrorable even when its meshes are there.
bool ContextualMenuInterface::isMirroringAvailableBinding() {
    ++mBindingEvaluations;
    if (typeOrNone() != arch::eElementTypeObject) return false;
    ElementEntity* first = firstEntity();
    arch::Object* object = objectOf(first);
    return object != nullptr && hasMeshes(first) && object->constraintType() != kUnmirrorableConstraintType;
}

// Mirroring is read from the sign of the x scale, not from a flag: a scale.x of -1.2 counts as
// mirrored, while 1.2 and 0 do not. Code that resizes an object has to keep this sign or the
// mirroring is lost.
bool ContextualMenuInterface::isMirroredBinding() {
    ++mBindingEvaluations;
    arch::Object* object = objectOf(firstEntity());
    return object != nullptr && object->transform().scale.x < 0.0f;
}

bool ContextualMenuInterface::isVisibleAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeWall;
}

// A hidden wall and a selection without a wall both answer false, so isVisibleAvailableBinding is
// what tells the two cases apart.
bool ContextualMenuInterface::isVisible2Binding() {
    ++mBindingEvaluations;
    arch::Wall* wall = wallOf(firstEntity());
    return wall != nullptr && wall->isVisible();
}

// A wall must be visible itself, while a room needs just one visible wall: a room with three of
// its four walls hidden still offers the entry, and one with all four hidden does not.
bool ContextualMenuInterface::isChangingWallThicknessAvailableBinding() {
    ++mBindingEvaluations;
    const int type = typeOrNone();
    ElementEntity* first = firstEntity();
    if (type == arch::eElementTypeWall) {
        arch::Wall* wall = wallOf(first);
        return wall != nullptr && wall->isVisible();
    }
    if (type == arch::eElementTypeRoom) {
        arch::Room* room = roomOf(first);
        return room != nullptr && anyWallVisible(room);
    }
    return false;
}

// No type test is made here; the casts decide, with the wall tried before the room. An answer of 0
// means that neither was found.
float ContextualMenuInterface::wallThicknessBinding() {
    ++mBindingEvaluations;
    ElementEntity* first = firstEntity();
    if (arch::Wall* wall = wallOf(first)) return wall->thickness();
    if (arch::Room* room = roomOf(first)) return room->wallThickness();
    return 0.0f;
}

// The two branches test the mode differently: a wall needs exactly the 3D mode, while a room
// accepts any mode but the plan. Both answer false when the host is missing, because the mode then
// falls back to the plan.
bool ContextualMenuInterface::isWallHeightAvailableBinding() {
    ++mBindingEvaluations;
    const int type = typeOrNone();
    ElementEntity* first = firstEntity();
    if (type == arch::eElementTypeWall) {
        arch::Wall* wall = wallOf(first);
        // A wall that borders a room is refused here, so the entry opens for free-standing walls
        // only; for the others the height is offered through the selected room.
        return wall != nullptr && wall->isVisible() && wall->rooms().empty() &&
               editionMode() == arch::eEditionMode3D;
    }
    if (type == arch::eElementTypeRoom) {
        arch::Room* room = roomOf(first);
        // A visible ceiling is enough even when the walls are all hidden. The ceiling is asked
        // first, which spares collecting the walls when it is visible.
        return room != nullptr && editionMode() != arch::eEditionModePlan &&
               (room->isCeilingVisible() || anyWallVisible(room));
    }
    return false;
}

// For a wall the height is the sum over all its chunks, not that of the selected chunk: chunks of
// 2.5, 0.3 and 2.2 give 5.0. If no chunks are copied the sum stays 0. A room answers with its own
// height.
float ContextualMenuInterface::wallHeightBinding() {
    ++mBindingEvaluations;
    ElementEntity* first = firstEntity();
    if (arch::Wall* wall = wallOf(first)) {
        std::vector<arch::Wall*> chunks;
        wall->copyAllWallChunks(chunks);
        float height = 0.0f;
        for (arch::Wall* chunk : chunks) height += chunk->height();
        return height;
    }
    if (arch::Room* room = roomOf(first)) return room->height();
    return 0.0f;
}

// Only a wall can lower the limit. A room, or no selection at all, gets kMaximumWallHeight
// unchanged, whereas a wall whose maximumHeight() is -0.4 gets 0.
float ContextualMenuInterface::maximumWallHeightBinding() {
    ++mBindingEvaluations;
    arch::Wall* wall = wallOf(firstEntity());
    if (wall == nullptr) return kMaximumWallHeight;
    // A wall already reaching into what stands above has a negative room left; a slider
    // cannot end below its start.
    return std::max(0.0f, std::min(kMaximumWallHeight, wall->maximumHeight()));
}

// Meaningful only during a height change: while isModifyingWallHeight is false the answer is 0,
// whatever is selected. For a room, a floor at 3.0, a height of 2.5 and a top slab of 0.2 give
// 5.7, so the slab's thickness belongs to the top.
float ContextualMenuInterface::wallTopAltitudeBinding() {
    ++mBindingEvaluations;
    ElementEntity* first = firstEntity();
    if (first == nullptr || !isModifyingWallHeight.get()) return 0.0f;
    if (arch::Wall* wall = wallOf(first)) return wall->altitude() + wall->height();
    if (arch::Room* room = roomOf(first)) {
        // A room without a contour is measured as if its floor lay at altitude 0.
        const float floor = room->contour() != nullptr ? room->contour()->altitude() : 0.0f;
        return floor + room->height() + room->topSlabThickness();
    }
    return 0.0f;
}

// Answers the altitude of the highest storey at or below the wall top. With storeys at 0, 2.8 and
// 5.6, a top of 3.1 snaps down to 2.8. A top exactly at 5.6 gives 5.6, since the comparison is
// strict.
float ContextualMenuInterface::wallTopSnappedAltitudeBinding() {
    ++mBindingEvaluations;
    const float top = wallTopAltitude.get();
    ArchitectureSiteManager* manager = ArchitectureSiteManager::instance();
    ArchitectureSite* site = manager != nullptr ? manager->site.get() : nullptr;
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    if (building == nullptr) return 0.0f;
    float snapped = 0.0f;
    // The early break relies on the storeys being listed by rising altitude; in another order a
    // matching storey behind a higher one would be missed. A top below the first storey leaves the
    // answer at 0.
    for (arch::StoreyDesc* desc : building->storeyDescs()) {
        if (desc->altitude > top) break;
        snapped = desc->altitude;
    }
    return snapped;
}

// Type 5 is answered before the mode is looked at, so it is editable in every view. Type 2, for
// example, passes only in 3D, and type 4 in no view.
bool ContextualMenuInterface::isChangingObjectAltitudeAvailableBinding() {
    ++mBindingEvaluations;
    arch::Object* object = objectOf(firstEntity());
    if (object == nullptr) return false;
    const int type = object->constraintType();
    if (type == kFreeAltitudeConstraintType) return true;
    return altitudeEditableIn3DOnly(type) && editionMode() == arch::eEditionMode3D;
}

// The altitude is relative to the low end of the object's permitted range, not absolute: a bottom
// at 3.4 in a range starting at 3.0 gives 0.4. maximumObjectAltitudeBinding measures from the same
// low end, so the two values have to change together.
float ContextualMenuInterface::objectAltitudeBinding() {
    ++mBindingEvaluations;
    arch::Object* object = objectOf(firstEntity());
    if (object == nullptr) return 0.0f;
    return object->bottomAltitude() - object->altitudeRangeForConstraints2().first;
}

// The object's own height is taken off, because the altitude is that of its bottom. A range from
// 3.0 to 5.5 and an object 1.0 high leave 1.5; an object 3.0 high would leave -0.5 and is answered
// with 0.
float ContextualMenuInterface::maximumObjectAltitudeBinding() {
    ++mBindingEvaluations;
    arch::Object* object = objectOf(firstEntity());
    if (object == nullptr) return kMaximumWallHeight;
    auto [low, high] = object->altitudeRangeForConstraints2();
    // An exactly empty range would leave no room for any object, so it is given a fixed span above
    // its low end. The comparison is exact; a very small but nonempty range is used as it is.
    if (low == high) high = low + kEmptyAltitudeRangeSpan;
    const float room = high - low - object->height();
    return room > 0.0f ? room : 0.0f;
}

bool ContextualMenuInterface::isResetDimensionsAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeObject;
}

// The type and the mode are tested first, so the meshes are looked at only for an object in the 3D
// view.
bool ContextualMenuInterface::isResetMaterialsAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeObject && editionMode() == arch::eEditionMode3D &&
           hasMeshes(firstEntity());
}

bool ContextualMenuInterface::isRenameAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeRoom && editionMode() == arch::eEditionModePlan;
}

// A room with an empty name and a missing room give the same empty text; isRenameAvailableBinding
// is what separates them.
std::string ContextualMenuInterface::nameBinding() {
    ++mBindingEvaluations;
    arch::Room* room = roomOf(firstEntity());
    return room != nullptr ? room->name() : std::string();
}

bool ContextualMenuInterface::isChangingCommentTextAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeComment;
}

std::string ContextualMenuInterface::commentTextBinding() {
    ++mBindingEvaluations;
    arch::Comment* comment = commentOf(firstEntity());
    return comment != nullptr ? comment->text() : std::string();
}

// Projects the comment's node with the camera and turns the result into screen units with the
// origin at the top left. The fallback (0, 0) is also a valid position, the top left corner, so a
// caller cannot tell failure from the value alone.
math::Vector2<float> ContextualMenuInterface::commentScreenPositionBinding() {
    ++mBindingEvaluations;
    ElementEntity* first = firstEntity();
    CommentEntity* comment = first != nullptr ? first->asCommentEntity() : nullptr;
    if (comment == nullptr) return {0.0f, 0.0f};
    EditorCamera* cameraManager = EditorCamera::getInstance();
    engine3D::Camera* camera = cameraManager != nullptr ? cameraManager->getCamera() : nullptr;
    EditorHost* host = EditorHost::getInstance();
    engine3D::RenderTarget* target = host != nullptr ? host->getRenderTarget() : nullptr;
    engine3D::SceneNode* node = comment->sceneNode.get();
    if (camera == nullptr || target == nullptr || node == nullptr) return {0.0f, 0.0f};
    // Recorded so that a move or zoom of the view places the comment again.
    cameraManager->getCameraTransform();
    cameraManager->getOrthoFrustumSize();
    double scale = 1.0;
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        scale = facade->getScreenScale();
    // Written as a negation so that NaN is caught along with zero and negative scales; any of them
    // would spoil the divisions below.
    if (!(scale > 0.0)) scale = 1.0;
    const math::Vector2<float> clip = camera->worldToClip(node->worldTransform.get().position);
    const float s = static_cast<float>(scale);
    // Clip coordinates run from -1 to 1 with y upwards, hence the halving and the flip of y. On a
    // target of 800 by 600 at scale 2, the clip point (0, 0.5) gives x = 0.5 * 800 / 2 = 200 and y
    // = (1 - 0.75) * 600 / 2 = 75.
    return {(clip.x * 0.5f + 0.5f) * static_cast<float>(target->getWidth()) / s,
            (1.0f - (clip.y * 0.5f + 0.5f)) * static_cast<float>(target->getHeight()) / s};
}

bool ContextualMenuInterface::isChangingCommentColorAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeComment;
}

// The fallback sets all four components to 1, which is opaque white and not a transparent colour.
math::Vector4<float> ContextualMenuInterface::commentColorBinding() {
    ++mBindingEvaluations;
    arch::Comment* comment = commentOf(firstEntity());
    return comment != nullptr ? comment->color() : math::Vector4<float>{1.0f, 1.0f, 1.0f, 1.0f};
}

bool ContextualMenuInterface::isCeilingVisibleAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeRoom;
}

// Reads the bound value of the RoomEntity, while isWallHeightAvailableBinding asks the arch::Room
// directly.
bool ContextualMenuInterface::isCeilingVisible2Binding() {
    ++mBindingEvaluations;
    if (typeOrNone() != arch::eElementTypeRoom) return false;
    ElementEntity* first = firstEntity();
    RoomEntity* room = first != nullptr ? first->asRoomEntity() : nullptr;
    return room != nullptr && room->isCeilingVisible.get();
}

bool ContextualMenuInterface::isAddControlPointAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeWall;
}

// Goes with isAddControlPointAvailableBinding: that one offers the entry for any wall, this one
// enables it only when the wall is long enough to take another point.
bool ContextualMenuInterface::isAddControlPointEnabledBinding() {
    ++mBindingEvaluations;
    if (typeOrNone() != arch::eElementTypeWall) return false;
    arch::Wall* wall = wallOf(firstEntity());
    if (wall == nullptr) return false;
    arch::ControlPoint* start = wall->controlPoint(0);
    arch::ControlPoint* end = wall->controlPoint(1);
    if (start == nullptr || end == nullptr) return false;
    const math::Vector3<float>& a = start->position();
    const math::Vector3<float>& b = end->position();
    // Only the distance in x and y counts, so a difference in z cannot make a short wall pass:
    // points that differ by (0.3, 0.4, 5) are 0.5 apart. A distance equal to the minimum is
    // refused.
    return std::hypot(b.x - a.x, b.y - a.y) > kMinimumControlPointSpacing;
}

bool ContextualMenuInterface::isOpacityAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypePlan;
}

// An opacity of 0 can be a fully transparent plan or no plan at all; isOpacityAvailableBinding
// tells which.
float ContextualMenuInterface::opacityBinding() {
    ++mBindingEvaluations;
    ElementEntity* first = firstEntity();
    PlanEntity* plan = first != nullptr ? first->asPlanEntity() : nullptr;
    return plan != nullptr ? plan->opacity() : 0.0f;
}

bool ContextualMenuInterface::isCopyObjectAvailableBinding() {
    ++mBindingEvaluations;
    return typeOrNone() == arch::eElementTypeObject;
}

// ---- Change members ----

void ContextualMenuInterface::onSelectionDebugTextChanged() {
    // The change members hand notify() just the listener's member and no value, so the new value
    // is not part of this call. A new binding needs its own pair of change member and listener
    // member.
    notify(&ContextualMenuInterfaceListener::selectionDebugTextChanged);
}
void ContextualMenuInterface::onIsScalingAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isScalingAvailableChanged);
}
void ContextualMenuInterface::onIsWallDimensionAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isWallDimensionAvailableChanged);
}
void ContextualMenuInterface::onIsMirroringAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isMirroringAvailableChanged);
}
void ContextualMenuInterface::onIsMirroredChanged() {
    notify(&ContextualMenuInterfaceListener::isMirroredChanged);
}
void ContextualMenuInterface::onIsVisibleAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isVisibleAvailableChanged);
}
// The 2 in the name stays on this side; listeners know this change as isVisibleChanged.
void ContextualMenuInterface::isVisible2Changed() {
    notify(&ContextualMenuInterfaceListener::isVisibleChanged);
}
void ContextualMenuInterface::onIsChangingWallThicknessAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isChangingWallThicknessAvailableChanged);
}
void ContextualMenuInterface::onWallThicknessChanged() {
    notify(&ContextualMenuInterfaceListener::wallThicknessChanged);
}
// The listener's name for this change has an added Changing, so searching for this member's name
// does not find it.
void ContextualMenuInterface::onIsWallHeightAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isChangingWallHeightAvailableChanged);
}
void ContextualMenuInterface::onWallHeightChanged() {
    notify(&ContextualMenuInterfaceListener::wallHeightChanged);
}
void ContextualMenuInterface::onMaximumWallHeightChanged() {
    notify(&ContextualMenuInterfaceListener::maximumWallHeightChanged);
}
void ContextualMenuInterface::onIsChangingObjectAltitudeAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isChangingObjectAltitudeAvailableChanged);
}
void ContextualMenuInterface::onObjectAltitudeChanged() {
    notify(&ContextualMenuInterfaceListener::objectAltitudeChanged);
}
void ContextualMenuInterface::onMaximumObjectAltitudeChanged() {
    notify(&ContextualMenuInterfaceListener::maximumObjectAltitudeChanged);
}
void ContextualMenuInterface::onIsResetDimensionsAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isResetDimensionsAvailableChanged);
}
void ContextualMenuInterface::onIsResetMaterialsAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isResetMaterialsAvailableChanged);
}
void ContextualMenuInterface::onIsRenameAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isRenameAvailableChanged);
}
void ContextualMenuInterface::onNameChanged() {
    notify(&ContextualMenuInterfaceListener::nameChanged);
}
void ContextualMenuInterface::onIsChangingCommentTextAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isChangingCommentTextAvailableChanged);
}
void ContextualMenuInterface::onCommentTextChanged() {
    notify(&ContextualMenuInterfaceListener::commentTextChanged);
}
void ContextualMenuInterface::onCommentScreenPositionChanged() {
    notify(&ContextualMenuInterfaceListener::commentScreenPositionChanged);
}
void ContextualMenuInterface::onIsChangingCommentColorAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isChangingCommentColorAvailableChanged);
}
void ContextualMenuInterface::onCommentColorChanged() {
    notify(&ContextualMenuInterfaceListener::commentColorChanged);
}
void ContextualMenuInterface::onIsCeilingVisibleAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isCeilingVisibleAvailableChanged);
}
// As with isVisible2Changed, the listener's member goes without the 2.
void ContextualMenuInterface::isCeilingVisible2Changed() {
    notify(&ContextualMenuInterfaceListener::isCeilingVisibleChanged);
}
void ContextualMenuInterface::onIsAddControlPointAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isAddControlPointAvailableChanged);
}
void ContextualMenuInterface::onIsAddControlPointEnabledChanged() {
    notify(&ContextualMenuInterfaceListener::isAddControlPointEnabledChanged);
}
// Reported to listeners under a name with Changing in it, as for the wall height entry.
void ContextualMenuInterface::onIsOpacityAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isChangingOpacityAvailableChanged);
}
void ContextualMenuInterface::onOpacityChanged() {
    notify(&ContextualMenuInterfaceListener::opacityChanged);
}
void ContextualMenuInterface::onIsCopyObjectAvailableChanged() {
    notify(&ContextualMenuInterfaceListener::isCopyObjectAvailableChanged);
}

} // namespace core
