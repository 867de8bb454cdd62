// Editing a length by typing it: the object dimension editor's state, and the wall
// dimension edit, which moves the ends of a run of walls through the merge solver until the
// plan stays valid and the typed length is exact.
//
// A wall dimension edit holds one command group (and a merge of the solver inside it) from
// the moment it opens until it closes. Every typed length first takes the previous attempt
// back, so the plan never holds two attempts; the storey's validity check, begun when the
// edit opens, judges each attempt against the elements that were invalid already.
#include <cmath>
#include <limits>

#include "Architecture/Storey.h"
#include "Architecture/Validity.h"
#include "Architecture/Walls/ControlPoint.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Architecture/Walls/Wall.h"
#include "Core/Application/Application.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Entities/WallCotationEntity.h"
#include "Core/Entities/WallEntity.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Services/EditorCamera.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Math/Units.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

using Vec2 = math::Vector2<float>;
using Vec3 = math::Vector3<float>;

// Below this length the two ends give no direction.
constexpr float kDirectionEpsilon = std::numeric_limits<float>::epsilon();
// The last resort leaves the ends in place rather than bring them this close.
constexpr float kClosestEnds = 0.4f;

const char* wallSideName(int side) {
    static const char* const names[] = {"eWallSideFrontRight", "eWallSideRight", "eWallSideBackRight",
                                        "eWallSideBackLeft",   "eWallSideLeft",  "eWallSideFrontLeft"};
    return side >= 0 && side < 6 ? names[side] : "eWallSideUnknown";
}

std::string nameOf(arch::Wall* wall) {
    return wall != nullptr ? wall->toString() : std::string("null");
}

// The node list along the wall's side at that end: the list of the node whose anchor
// dresses that side.
arch::NodeList* sideNodeList(arch::Wall* wall, int end, arch::EWallSide side) {
    arch::NodeAnchorSide* anchorSide = wall->nodeAnchorSide(end, side);
    arch::NodeAnchor* anchor = anchorSide != nullptr ? anchorSide->anchor() : nullptr;
    arch::Node* node = anchor != nullptr ? anchor->node() : nullptr;
    return node != nullptr ? node->nodeList() : nullptr;
}

// One of the wall's end nodes belongs to the list.
bool touches(arch::Wall* wall, arch::NodeList* list) {
    return list != nullptr && wall->liesOnNodeList(list);
}

// The list's linked list: the closed list it stands on or inside.
arch::NodeList* linkedNodeList(arch::NodeList* list) {
    return list != nullptr ? list->constraint().nodeList : nullptr;
}

bool isTutorialProjectOpen() {
    ProjectManager* projects = ProjectManager::getInstance();
    const Project* project = projects != nullptr ? projects->getCurrentProject() : nullptr;
    return project != nullptr && project->getIsTutoProject();
}

arch::ControlPoint* firstControlPoint(arch::Storey* storey, const std::vector<arch::Id>& ids) {
    return storey != nullptr && !ids.empty() ? storey->findControlPoint(ids.front()) : nullptr;
}

} // namespace

// ---- Object dimensions ----

void Application::setEditedObjectCotation(ObjectCotationEntity* entity, const Vec3& point, bool visible,
                                          float value, float maximum) {
    Vec2 position{0.0f, 0.0f};
    if (entity != nullptr) {
        position = cotationScreenPoint(point);
        editedObjectCotation = entity;
        objectCotationEditionVisible = visible;
        objectCotationEditionPosition[0] = position.x;
        objectCotationEditionPosition[1] = position.y;
        objectCotationEditionValue = value;
        objectCotationEditionMaximum = maximum;
    }
    broadcast([&](ApplicationListener& listener) {
        listener.editCotationChanged(entity, position, visible, value, maximum);
    });
}

void Application::setCotationEdition(Entity* entity, const Vec3& position, bool shown, float value,
                                     float rangeMax) {
    setEditedObjectCotation(dynamic_cast<ObjectCotationEntity*>(entity), position, shown, value, rangeMax);
}

void Application::editCotation(float value) {
    if (editedObjectCotation != nullptr) editedObjectCotation->cotationEdited(false, value);
}

void Application::setRenderTarget(std::unique_ptr<engine3D::RenderTarget> target) {
    mRenderTarget = std::move(target);
}

Vec2 Application::cotationScreenPoint(const Vec3& world) {
    EditorCamera* cameras = EditorCamera::getInstance();
    engine3D::Camera* camera = cameras != nullptr ? cameras->getCamera() : nullptr;
    engine3D::RenderTarget* target = getRenderTarget();
    if (camera == nullptr || target == nullptr) return {0.0f, 0.0f};
    platform::PlatformSpecifications* platform = platform::PlatformSpecifications::getInstance();
    const float scale = platform != nullptr ? static_cast<float>(platform->getScreenScale()) : 1.0f;
    if (scale <= 0.0f) return {0.0f, 0.0f};
    const Vec2 clip = camera->worldToClip(world);
    return {(clip.x * 0.5f + 0.5f) * static_cast<float>(target->getWidth()) / scale,
            (1.0f - (clip.y * 0.5f + 0.5f)) * static_cast<float>(target->getHeight()) / scale};
}

// ---- Wall dimensions: opening and closing ----

void Application::editWallCotation(WallCotationEntity* entity, float value, float second,
                                   const Vec3& /*point*/, bool editing) {
    const int previous = wallCotationEditionValidity;
    if (entity != nullptr) {
        // An edit still open is closed first.
        finishWallCotationEdition();
        arch::Wall* firstWall =
            entity->startWallEntity() != nullptr ? entity->startWallEntity()->wall() : nullptr;
        arch::Wall* secondWall =
            entity->endWallEntity() != nullptr ? entity->endWallEntity()->wall() : nullptr;
        VMR_LOG_INFO("wall2 %s wallSide2 %s", nameOf(secondWall).c_str(), wallSideName(entity->endSide()));
        editedCotationFirstNodeLists.clear();
        editedCotationSecondNodeLists.clear();
        std::vector<arch::Id> firstIds;
        std::vector<arch::Id> secondIds;
        if (firstWall != nullptr)
            collectCotationRun(nullptr, firstWall, static_cast<int>(entity->startControlPoint()),
                               entity->startSide(), firstIds, editedCotationFirstNodeLists);
        if (secondWall != nullptr)
            collectCotationRun(nullptr, secondWall, static_cast<int>(entity->endControlPoint()),
                               entity->endSide(), secondIds, editedCotationSecondNodeLists);
        editedWallCotationFirstIds.set(firstIds);
        editedWallCotationSecondIds.set(secondIds);
        editedCotationFirstNodeLists.resize(1);
        editedCotationSecondNodeLists.resize(1);
        mEditedCotationOriginalDimension = entity->length();

        arch::Storey* storey = mContext.storey();
        arch::ControlPoint* a = firstControlPoint(storey, firstIds);
        arch::ControlPoint* b = firstControlPoint(storey, secondIds);
        Vec2 direction{0.0f, 0.0f};
        if (a != nullptr && b != nullptr) {
            const Vec3& pa = a->position();
            const Vec3& pb = b->position();
            const Vec2 d{pb.x - pa.x, pb.y - pa.y};
            const float length = d.length();
            if (length > kDirectionEpsilon) direction = {d.x / length, d.y / length};
        }
        editedCotationDirection[0] = direction.x;
        editedCotationDirection[1] = direction.y;
        wallCotationEditionValidity = arch::eCotationEditionNoMove;

        if (!hasCommandGroup()) beginCommandGroup(std::string(), false);
        if (storey != nullptr) storey->beginValidityCheck();
        mMergeSolver.beginMerge();
        const Vec2& offset = entity->screenOffset();
        editedCotationScreenOffset[0] = offset.x;
        editedCotationScreenOffset[1] = offset.y;
    } else {
        editedWallCotationFirstIds.set(std::vector<arch::Id>{});
        editedWallCotationSecondIds.set(std::vector<arch::Id>{});
        editedCotationFirstNodeLists.clear();
        editedCotationSecondNodeLists.clear();
        mEditedCotationOriginalDimension = 0.0f;
        editedCotationDirection[0] = editedCotationDirection[1] = 0.0f;
        editedCotationScreenOffset[0] = editedCotationScreenOffset[1] = 0.0f;
        wallCotationEditionValidity = arch::eCotationEditionNoMove;
        if (hasCommandGroup()) endCommandGroup();
        mMergeSolver.endMerge();
        if (arch::Storey* storey = mContext.storey()) storey->endValidityCheck();
    }

    const Vec2 offset{0.0f, 0.0f};
    const bool invalid = previous != arch::eValid;
    broadcast([&](ApplicationListener& listener) {
        listener.editWallCotationChanged(this, offset, editing, invalid, value, second);
    });
    // The guided tutorial waits for the outcome of the edit just closed.
    if (!editing && isTutorialProjectOpen()) onRoomCotationEdited(previous);
}

void Application::finishWallCotationEdition() {
    if (editedWallCotationFirstIds.mutableValue().empty() &&
        editedWallCotationSecondIds.mutableValue().empty())
        return;
    if (wallCotationEditionValidity != arch::eValid) {
        cancelCommandGroup();
        requestRepaint();
    }
    editWallCotation(nullptr, 0.0f, 0.0f, Vec3{0.0f, 0.0f, 0.0f}, false);
}

void Application::collectCotationRun(arch::Wall* previous, arch::Wall* wall, int end, arch::EWallSide side,
                                     std::vector<arch::Id>& controlPoints, std::vector<arch::Id>& nodeLists) {
    arch::NodeList* sideList = sideNodeList(wall, end, side);
    if (nodeLists.empty() && sideList != nullptr) nodeLists.push_back(sideList->id());

    arch::ControlPoint* cp = wall->controlPoint(end);
    arch::Storey* storey = wall->storey();
    arch::NodeList* firstList =
        storey != nullptr && !nodeLists.empty() ? storey->findNodeList(nodeLists.front()) : nullptr;
    if (cp != nullptr && touches(wall, firstList)) controlPoints.push_back(cp->id());
    if (cp == nullptr) return;

    std::vector<arch::Wall*> neighbours;
    wall->sortedConnectedWalls(end, side, neighbours);
    arch::NodeList* linked = linkedNodeList(sideList);
    for (arch::Wall* neighbour : neighbours) {
        VMR_LOG_INFO("neighbourWall %s", nameOf(neighbour).c_str());
        const bool onSideList = touches(neighbour, sideList);
        if (!onSideList && !touches(neighbour, linked)) continue;
        const int m = 1 - neighbour->controlPointIndex(cp);
        const auto o = static_cast<arch::EWallSide>(m == end ? side : (side + 3) % 6);
        if (!onSideList) {
            nodeLists.clear();
            if (arch::NodeList* own = sideNodeList(neighbour, m, o)) nodeLists.push_back(own->id());
        }
        if (previous != nullptr && neighbour->cotationRunEnd(o, m) != wall->cotationRunEnd(side, end)) return;
        collectCotationRun(wall, neighbour, m, o, controlPoints, nodeLists);
        return;
    }
}

// ---- Wall dimensions: typed lengths ----

float Application::editedCotationDistance() {
    arch::Storey* storey = mContext.storey();
    arch::ControlPoint* a = firstControlPoint(storey, editedWallCotationFirstIds.mutableValue());
    arch::ControlPoint* b = firstControlPoint(storey, editedWallCotationSecondIds.mutableValue());
    if (a == nullptr || b == nullptr) return 0.0f;
    return (b->position() - a->position()).length();
}

void Application::moveCotationEnds(float delta, float firstFactor, float secondFactor) {
    const std::vector<arch::Id>& first = editedWallCotationFirstIds.mutableValue();
    const std::vector<arch::Id>& second = editedWallCotationSecondIds.mutableValue();
    std::vector<arch::Id> ids = first;
    ids.insert(ids.end(), second.begin(), second.end());
    std::vector<arch::Id> nodeLists = editedCotationFirstNodeLists;
    nodeLists.insert(nodeLists.end(), editedCotationSecondNodeLists.begin(),
                     editedCotationSecondNodeLists.end());

    mMergeSolver.beginFrame();
    mMergeSolver.beginMove(ids, nodeLists);
    arch::Storey* storey = mContext.storey();
    const auto moveAll = [&](const std::vector<arch::Id>& points, float factor) {
        if (storey == nullptr || factor == 0.0f) return;
        const Vec2 step{editedCotationDirection[0] * delta * factor,
                        editedCotationDirection[1] * delta * factor};
        for (const arch::Id& id : points) {
            arch::ControlPoint* point = storey->findControlPoint(id);
            if (point == nullptr) continue;
            const Vec3 p = point->position();
            point->setPosition({p.x + step.x, p.y + step.y, p.z});
        }
    };
    moveAll(first, firstFactor);
    moveAll(second, secondFactor);
    mMergeSolver.endMove(true);
}

int Application::evaluateCotationMove(const char* label, float oldDistance, float expectedDistance) {
    arch::Storey* storey = mContext.storey();
    const float newDistance = editedCotationDistance();
    const bool exact = std::fabs(newDistance - expectedDistance) <= math::kLengthTolerance;
    int outcome = arch::eCotationEditionInexactMove;
    if (std::fabs(expectedDistance - oldDistance) <= math::kLengthTolerance)
        outcome = arch::eCotationEditionNoMove;
    else if (exact)
        // Read only here: the storey's validity walks all its elements.
        outcome = storey != nullptr ? static_cast<int>(storey->validity()) : arch::eValid;
    VMR_LOG_INFO("%s validity %d newDistanceBetweenCp %f exact %d", label, outcome, newDistance,
                 exact ? 1 : 0);
    return outcome;
}

bool Application::editWallCotation(float value) {
    if (editedWallCotationFirstIds.mutableValue().empty() ||
        editedWallCotationSecondIds.mutableValue().empty())
        return false;
    mMergeSolver.undoFrame();
    rollbackCommandGroup();

    const float delta = value - mEditedCotationOriginalDimension;
    const float oldDistance = editedCotationDistance();
    const float expectedDistance = oldDistance + delta;
    VMR_LOG_INFO("CotationEntity::cotationEdited value %f mEditedCotationOriginalDimension %f delta %f "
                 "oldDistanceBetweenCp %f expectedDistanceBetweenCp %f",
                 value, mEditedCotationOriginalDimension, delta, oldDistance, expectedDistance);

    // Both ends by half, then the second end alone, then the first alone.
    struct Attempt {
        const char* label;
        float firstFactor;
        float secondFactor;
    };
    static const Attempt attempts[] = {
        {"central move", -0.5f, 0.5f},
        {"one side move", 0.0f, 1.0f},
        {"other side move", -1.0f, 0.0f},
    };
    // An attempt that moved the ends and brought them exactly where typed is settled by the
    // storey's validity; any other is taken back before anything reads its validity marks
    // (the next pass resets them all), so its frame is closed without marking.
    const bool moves = std::fabs(expectedDistance - oldDistance) > math::kLengthTolerance;
    const auto judged = [&] {
        return moves && std::fabs(editedCotationDistance() - expectedDistance) <= math::kLengthTolerance;
    };
    bool settled = false;
    // The attempts all start from the same plan with the same points and lists: they share
    // the solver's unhooking of the run (taking moves back leaves it).
    for (std::size_t i = 0; i < std::size(attempts) && !settled; ++i) {
        if (i > 0) mMergeSolver.undoMoves();
        moveCotationEnds(delta, attempts[i].firstFactor, attempts[i].secondFactor);
        if (judged())
            mMergeSolver.updateValidity();
        else
            mMergeSolver.closeFrame();
        settled = evaluateCotationMove(attempts[i].label, oldDistance, expectedDistance) == arch::eValid;
    }
    if (!settled) {
        // The last resort: the central move again, unless it brings the ends too close. Its
        // marks stay for the plan to show, unless it is taken back.
        mMergeSolver.undoMoves();
        moveCotationEnds(delta, -0.5f, 0.5f);
        if (editedCotationDistance() <= kClosestEnds) {
            // Taken back whole, the unhooking too: the plan stays as the edit found it.
            mMergeSolver.closeFrame();
            mMergeSolver.undoFrame();
            mMergeSolver.beginFrame();
        }
        mMergeSolver.updateValidity();
    }

    requestRepaint();
    const int outcome = evaluateCotationMove("return", oldDistance, expectedDistance);
    wallCotationEditionValidity = outcome;
    return outcome == arch::eValid;
}

Vec2 Application::editedWallCotationPosition() {
    arch::Storey* storey = mContext.storey();
    arch::ControlPoint* a = firstControlPoint(storey, editedWallCotationFirstIds.mutableValue());
    arch::ControlPoint* b = firstControlPoint(storey, editedWallCotationSecondIds.mutableValue());
    if (editedWallCotationFirstIds.mutableValue().empty() ||
        editedWallCotationSecondIds.mutableValue().empty())
        return {0.0f, 0.0f};
    if (a == nullptr && b == nullptr) return {0.0f, 0.0f};
    Vec3 middle = a != nullptr && b != nullptr ? (a->position() + b->position()) * 0.5f
                                               : (a != nullptr ? a->position() : b->position());
    EditorCamera* cameras = EditorCamera::getInstance();
    const Vec3 scale = cameras != nullptr ? cameras->getScreenScaleAtDistance(0.0f) : Vec3{0.0f, 0.0f, 0.0f};
    middle.x += editedCotationScreenOffset[0] * scale.x;
    middle.y += editedCotationScreenOffset[1] * scale.y;
    return cotationScreenPoint(middle);
}

} // namespace core
