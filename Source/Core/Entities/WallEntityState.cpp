// The wall entity's reactive state: where the piece lies against the level the user works
// on, whether it shows, which parts show, the grip nodes, and the per-frame order in which
// all of it is brought up to date. The colours are in WallEntityColors.cpp.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/EntityTools.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Entities/SubEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Quaternion.h"
#include "Math/Transform3.h"
#include "Utilities/Profiler.h"

namespace core {

namespace {

// Below this a direction has no length.
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();

bool isSecondView(EEditionModeState mode) {
    return mode == arch::eEditionModeSecond3D || mode == arch::eEditionModeSwitchingToSecond3D ||
           mode == arch::eEditionModeOther;
}

float roomAltitude(arch::Room* room) {
    arch::NodeList* contour = room->contour();
    return contour != nullptr ? contour->altitude() : 0.0f;
}

// The top of the room's walls: its floor plus its height.
float roomTop(arch::Room* room) {
    return roomAltitude(room) + room->height();
}

// Where the piece stands against the level e, from its top t, once the piece is known to
// reach above e's floor.
StructureEntity::VisibilityByCurrentStoreyAltitude againstTop(float e, float t, float tolerance) {
    if (e < t - tolerance) return StructureEntity::eAltitudeCuts;
    if (e < t + tolerance) return StructureEntity::eAltitudeAtTop;
    return StructureEntity::eAltitudeAbove;
}

// Shows or hides a part. A part already hidden is left as it is: it and every renderable
// made for it since (SubEntity::setRenderable) carry the hidden state, and hiding it again
// would only read its renderables, which a house switching views does for thousands of
// parts that stay hidden. The bit is read as it stands, so that the binding calling this
// does not come to depend on it.
void setPartVisible(SubEntity* part, bool visible) {
    if (!visible && (part->flags.mutableValue() & SubEntity::ePropertyVisible) == 0) return;
    part->setVisible(visible);
}

} // namespace

WallEntity* WallEntity::entityOf(arch::Wall* piece) {
    ArchitectureSite* site = architectureSite();
    return site != nullptr && piece != nullptr ? site->wallEntityOf(piece) : nullptr;
}

RoomEntity* WallEntity::selectedAdjacentRoomEntity() {
    arch::Wall* piece = wall();
    ArchitectureSite* site = architectureSite();
    if (piece == nullptr || site == nullptr) return nullptr;
    // Read in place: the look-ups below read the rooms' entities and their selection,
    // never the wall's rooms, and 3D asks this of every wall on every change of view.
    for (arch::Room* room : piece->rooms())
        if (RoomEntity* entity = site->roomEntityOf(room); entity != nullptr && entity->isSelected())
            return entity;
    return nullptr;
}

StructureEntity::VisibilityByCurrentStoreyAltitude WallEntity::visibilityByCurrentStoreyAltitudeBinding() {
    arch::Wall* piece = wall();
    if (piece == nullptr) return eAltitudeBelow;
    const bool plan = editionMode() == arch::eEditionModePlan;
    // What the plan and what 3D decide from is read in both views, in one order: a switch
    // between them then keeps the binding's dependency links, rather than dropping some and
    // making others for every wall of the house.

    // In 3D the floor slab of a stack follows the piece standing on it.
    WallEntity* bearer = piece->isBottomWallSlab() ? entityOf(piece->firstAbove(true)) : nullptr;
    const VisibilityByCurrentStoreyAltitude borne =
        bearer != nullptr ? bearer->visibilityByCurrentStoreyAltitude.get() : eAltitudeBelow;

    const float a = piece->altitude();
    const float t = a + piece->height();
    ArchitectureSite* site = architectureSite();
    float e = site != nullptr ? site->currentStoreyAltitude() : 0.0f;
    const std::vector<arch::Room*> rooms = piece->rooms();
    const bool slab = piece->isSlab();
    const bool gable = piece->isGable();

    // The level the user works on rises to the walls the contextual menu snapped to, unless
    // the menu acts on this very piece. The selection is read only when the snapped top lies
    // above: read always, it would make every piece's visibility run again on every
    // selection change.
    if (EntityTools* tools = EntityTools::getInstance()) {
        const float snapped = tools->wallTopSnappedAltitude();
        if (snapped > e) {
            std::vector<arch::NodeList*> lists;
            piece->appendNodeLists(lists);
            const std::vector<arch::NodeList*> selected = tools->getSelectedNodeLists();
            const bool acted = std::any_of(lists.begin(), lists.end(), [&](arch::NodeList* list) {
                return std::find(selected.begin(), selected.end(), list) != selected.end();
            });
            if (!acted) e = snapped;
        }
    }

    // In 3D the piece shows as the rooms it bounds do, cutting ones first. In the plan a wall
    // under a room's ceiling belongs to the level up to the top of the room's slab.
    VisibilityByCurrentStoreyAltitude byRooms = eAltitudeAbove;
    float planTop = t;
    for (arch::Room* room : rooms) {
        const float top = roomTop(room);
        if (std::fabs(top - planTop) < kLevelTolerance) planTop = top + room->topSlabThickness();
        RoomEntity* entity = site != nullptr ? site->roomEntityOf(room) : nullptr;
        if (entity == nullptr) continue;
        VisibilityByCurrentStoreyAltitude m = entity->visibilityByCurrentStoreyAltitude.get();
        if (slab && m == eAltitudeCuts)
            m = std::fabs(top - a) < kLevelTolerance ? eAltitudeBelow : eAltitudeCuts;
        if (gable && m == eAltitudeCuts) m = eAltitudeBelow;
        if (m == eAltitudeCuts || byRooms == eAltitudeCuts)
            byRooms = eAltitudeCuts;
        else if (m == eAltitudeBelow || byRooms == eAltitudeBelow)
            byRooms = eAltitudeBelow;
        else if (m == eAltitudeAtTop || byRooms == eAltitudeAtTop)
            byRooms = eAltitudeAtTop;
    }

    // In 3D, a piece that bounds no room.
    VisibilityByCurrentStoreyAltitude alone = againstTop(e, t, kLevelTolerance);
    if (rooms.empty()) {
        if (slab) {
            WallEntity* above = entityOf(piece->firstAbove(true));
            const VisibilityByCurrentStoreyAltitude carried =
                above != nullptr ? above->visibilityByCurrentStoreyAltitude.get() : eAltitudeBelow;
            if (above != nullptr && above->isVisible())
                alone = carried;
            else if (e < a + kLevelTolerance)
                alone = eAltitudeBelow;
        } else if (gable) {
            if (e < a - kLevelTolerance) alone = eAltitudeBelow;
        } else {
            // A free chunk starts where the lowest of its node lists does.
            std::vector<arch::Node*> nodes;
            piece->alignedNodes(nodes);
            float lowest = std::numeric_limits<float>::infinity();
            for (arch::Node* node : nodes)
                if (arch::NodeList* list = node->nodeList()) lowest = std::min(lowest, list->altitude());
            if (e < lowest - kLevelTolerance) alone = eAltitudeBelow;
        }
    }

    if (!plan) {
        if (bearer != nullptr) return borne;
        return rooms.empty() ? alone : byRooms;
    }
    if (e < a - kLevelTolerance) return eAltitudeBelow;
    return againstTop(e, planTop, kLevelTolerance);
}

WallEntity::Visibility WallEntity::visibilityBinding() {
    arch::Wall* piece = wall();
    if (piece == nullptr) return eHidden;
    const VisibilityByCurrentStoreyAltitude level = visibilityByCurrentStoreyAltitude.get();
    // Both views' inputs are read in either, in one order, so that a switch between the
    // plan and 3D keeps the binding's dependency links.
    const bool plan = editionMode() == arch::eEditionModePlan;
    const std::int32_t camera = perspectiveCameraState();
    const ECapturingMode capturing = capturingMode();
    const bool slab = piece->isSlab();
    const bool pieceVisible = piece->isVisible();

    // A slab over a room whose ceiling shows but whose slab top does not, with nothing shown
    // standing on it, would cover the room: it is left out like an invisible piece.
    bool coversRoom = false;
    if (slab) {
        if (arch::Wall* below = piece->firstBelow(false)) {
            const float a = piece->altitude();
            const float t = a + piece->height();
            arch::Wall* above = piece->firstAbove(false);
            const bool shownAbove = above != nullptr && above->isVisible();
            ArchitectureSite* site = architectureSite();
            const std::vector<arch::Room*> rooms = below->rooms();
            for (arch::Room* room : rooms) {
                const float ceiling = roomTop(room);
                if (ceiling >= t || ceiling + room->topSlabThickness() <= a) continue;
                RoomEntity* entity = site != nullptr ? site->roomEntityOf(room) : nullptr;
                if (room->isCeilingVisible() && entity != nullptr && !entity->isTopSlabTopVisible.get() &&
                    !shownAbove) {
                    coversRoom = true;
                    break;
                }
            }
        }
    }

    if (!plan) {
        // Pieces above the level stay out of the aerial view, not of the visit or of the
        // whole-house view, nor of a 3D capture.
        if (camera != ePerspectiveVisit && level == eAltitudeBelow && camera != ePerspectiveVisitWalkTo &&
            capturing != eCapturing3D)
            return eHidden;
    } else {
        // The plan shows the level and, except in a plan capture, the one below it; never
        // a slab.
        if (slab) return eHidden;
        const bool shown = level == eAltitudeCuts || (level == eAltitudeAtTop && capturing != eCapturingPlan);
        if (!shown) return eHidden;
    }
    if (!pieceVisible || coversRoom) return eInvisible;
    return eShown;
}

std::uint32_t WallEntity::subEntititesVisibleDirtyBinding() {
    arch::Wall* piece = wall();
    if (piece == nullptr) {
        setVisible(false);
        return subEntititesVisibleDirty.nextCount();
    }
    const Visibility v = visibility.get();
    // Everything any view decides from is read in every view, in one order, whether the
    // piece shows or not: a switch between the plan and 3D, which hides or shows most
    // pieces, then keeps the binding's dependency links.
    const EEditionModeState m = editionMode();
    const ECapturingMode c = capturingMode();
    const bool visitor = isInVisitorMode();
    const std::int32_t camera = perspectiveCameraState();
    const bool capturing = c == eCapturing3D || c == eCapturingPlan;
    const bool plan = m == arch::eEditionModePlan;
    const bool bottomChunk = piece->isBottomWallChunk();
    const bool topChunk = piece->isTopWallChunk();
    const bool pieceVisible = piece->isVisible();
    const bool slab = piece->isSlab();
    const bool selected = isSelected();
    RoomEntity* room = selectedAdjacentRoomEntity();
    arch::Room* selectedRoom = room != nullptr ? room->room() : nullptr;
    const float a = piece->altitude();
    const float t = a + piece->height();
    const bool roomAtBase =
        selectedRoom != nullptr && std::fabs(roomAltitude(selectedRoom) - a) < kLevelTolerance;
    const bool roomAtTop = selectedRoom != nullptr && std::fabs(roomTop(selectedRoom) - t) < kLevelTolerance;
    const bool exporting = isExporting();

    // A hidden piece shows no part.
    const bool hidden = v == eHidden;
    setPartVisible(mFill, v == eShown && plan && !capturing);
    setPartVisible(mStroke, mFill->isVisible() && !capturing);
    setPartVisible(mInvisibleStroke, v == eInvisible && bottomChunk && !visitor && !isSecondView(m) &&
                                         !(m == arch::eEditionMode3D && camera == ePerspectiveVisit) &&
                                         c == eCapturingNone);

    const bool lines = !hidden && !plan && c == eCapturingNone;
    setPartVisible(mSelectionBottomLine, lines && ((selected && bottomChunk) || roomAtBase));
    setPartVisible(mSelectionTopLine, lines && ((selected && topChunk && !pieceVisible) || roomAtTop));
    setPartVisible(mThumbnailStroke, !hidden && plan && capturing);

    bool faces = v == eShown && !plan && !isSecondView(m);
    if (exporting) {
        // A 3D print leaves out the walls that only bound rooms whose ceiling is hidden.
        arch::Wall* owner = slab ? piece->firstAbove(false) : piece;
        const std::vector<arch::Room*> rooms = owner != nullptr ? owner->rooms() : std::vector<arch::Room*>{};
        faces = faces && (rooms.empty() || std::any_of(rooms.begin(), rooms.end(),
                                                       [](arch::Room* r) { return r->isCeilingVisible(); }));
    }
    for (int side = 0; side < arch::kWallFaceTop; ++side)
        setPartVisible(mFaces[static_cast<std::size_t>(side)], faces);
    setPartVisible(mTop, faces && !slab);
    setPartVisible(mBottom, faces && !slab);
    facesChanged();

    // A selected piece whose stack does not show any more leaves the selection.
    if (selected) {
        WallEntity* first = entityOf(piece->bottommostWallChunk(false));
        const bool firstShown = first == this ? isVisibleNoBinding() : first == nullptr || first->isVisible();
        if (!firstShown)
            if (EntityTools* tools = EntityTools::getInstance()) tools->unselect(this);
    }
    return subEntititesVisibleDirty.nextCount();
}

std::uint32_t WallEntity::gripSceneNodeDirtyBinding() {
    arch::Wall* piece = wall();
    arch::ControlPoint* start = piece != nullptr ? piece->controlPoint(0) : nullptr;
    arch::ControlPoint* end = piece != nullptr ? piece->controlPoint(1) : nullptr;
    if (start == nullptr || end == nullptr) return gripSceneNodeDirty.nextCount();

    const math::Vector3<float> p0 = start->position();
    const math::Vector3<float> p1 = end->position();
    math::Vector2<float> d{p1.x - p0.x, p1.y - p0.y};
    const float length = d.length();
    d = length > kDirectionEpsilon ? math::Vector2<float>{d.x / length, d.y / length}
                                   : math::Vector2<float>{};

    // The turn from the plan's y axis, folded into [-pi/2, pi/2]: both directions of a wall
    // give the grips one orientation.
    constexpr float pi = std::numbers::pi_v<float>;
    float g = std::acos(std::clamp(d.y, -1.0f, 1.0f));
    if (d.x < 0.0f) g = -g;
    if (g > pi / 2.0f) g -= pi;
    if (g < -pi / 2.0f) g += pi;

    const math::Transform3<float> placement{
        math::Vector3<float>{(p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f, 0.0f},
        math::Quaternion<float>::fromAxisAngle(math::Vector3<float>{0.0f, 0.0f, -1.0f}, g + pi / 2.0f)};
    mGripNodeA->transform.set(placement);
    mGripNodeB->transform.set(placement);
    return gripSceneNodeDirty.nextCount();
}

void WallEntity::updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) {
    const utilities::ReadGate::Scope gate(updateGate);
    if (!gate.runs()) return;
    const utilities::Profiler::Scope scope("WallEntity::updateApplicationEditionModeState");
    assignedLight.get();
    gripSceneNodeDirty.get();
    dimensionEntitiesDirty.get();
    dimensionsVisibleDirty.get();
    updateDimensionEntities(mode, elapsed, spare);
    subEntititesVisibleDirty.get();
    invisibleStrokeEntityDirty.get();
    thumbnailStrokeEntityDirty.get();
    faceLeftMaterialName.get();
    faceRightMaterialName.get();
    faceTopMaterialName.get();
    wallFacesDirty.get();
    threeDSelectionLinesDirty.get();
    selectionLineSubEntityDirty.get();
    renderingStateDirty.get();
    // The fill and the stroke show in the plan only: elsewhere they are left marked, and a
    // switch of view changes neither them nor their links. Read last but before the parts'
    // renderables are gathered, which a first fill or stroke adds to.
    if (editionMode() == arch::eEditionModePlan) {
        fillEntityDirty.get();
        strokeEntityDirty.get();
    }
    StructureEntity::updateApplicationEditionModeState(mode, elapsed, spare);
}

} // namespace core
