// The virtual-reality description of the current storey: an XML text that the viewer
// rebuilds the storey from (its box, the furniture by catalogue identifier with transforms
// and part materials, one light per room showing its ceiling, the rooms with their contour
// walls, the walls of no room). Numbers are the six-decimal form of C's "%f" whatever the
// process locale, since a decimal comma would break the "," lists.
//
// Objects set into a wall are first moved to keep a 2 cm gap to the wall's corner, with the
// ordinary dimension edit, and narrowed when that moved them noticeably; those edits are
// recorded apart from the user's history and taken back once the object is written.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Objects/ObjectConstraintType.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/Walls/NodeAnchorSide.h"
#include "Architecture/Walls/NodeList.h"
#include "Core/Application/Application.h"
#include "Core/Application/TemporaryHistory.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/ObjectEntity.h"
#include "Core/Entities/RoomEntity.h"
#include "Core/Export/CLocaleNumbers.h"
#include "Core/Export/SceneExporter.h"
#include "Core/Export/WallGapChoice.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/SceneManager.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace core {

namespace {

using Vec3 = math::Vector3<float>;

constexpr const char* kDeclaration = "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
constexpr int kGapPasses = 3;
// The dimension sides around the object (-x, +y, +x, -y of the plan) and their kind.
constexpr std::array<int, 4> kGapSides = {3, 4, 5, 6};
constexpr int kDistanceKind = 5;
constexpr float kGap = 0.02f;
// Squared distance (m²) beyond which the edit counts as a shift to compensate.
constexpr float kShiftThreshold = 0.001f;
constexpr const char* kShiftGroup = "ExportVR::ShiftObject";

void openLine(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth), '\t');
}

void line(std::string& out, int depth, const char* text) {
    openLine(out, depth);
    out += text;
    out += '\n';
}

void appendNumbers(std::string& out, std::initializer_list<float> values) {
    bool first = true;
    for (float value : values) {
        if (!first) out += ',';
        first = false;
        out += utilities::formatFixed6(value);
    }
}

// <tag>a,b,c</tag> on a line of its own.
void numbersLine(std::string& out, int depth, const char* tag, std::initializer_list<float> values) {
    openLine(out, depth);
    out += '<';
    out += tag;
    out += '>';
    appendNumbers(out, values);
    out += "</";
    out += tag;
    out += ">\n";
}

void attribute(std::string& out, const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

void boxLines(std::string& out, int depth, const math::AABB3<float>& box) {
    line(out, depth, "<aabb>");
    numbersLine(out, depth + 1, "min", {box.min.x, box.min.y, box.min.z});
    numbersLine(out, depth + 1, "max", {box.max.x, box.max.y, box.max.z});
    line(out, depth, "</aabb>");
}

// ---- Wall gap adjustment ----

// The temporary distance dimensions of one pass, under a node of their own. An edit tells
// the application which dimension it edited; that record goes back to the one from before
// when they go, so that it never points at a deleted dimension.
class GapDimensions {
public:
    GapDimensions(Application& application, engine3D::SceneNode* sceneRoot, ObjectEntity* target)
        : mApplication(application), mEditedBefore(application.editedObjectCotation),
          mNode(new engine3D::SceneNode()) {
        if (sceneRoot != nullptr) mNode->setParent(sceneRoot);
        for (std::size_t i = 0; i < kGapSides.size(); ++i) {
            auto* dimension = new ObjectCotationEntity();
            dimension->construct(kGapSides[i], kDistanceKind);
            mNode->attachMovableObject(dimension);
            dimension->onAttached();
            dimension->setTarget(target);
            dimension->updateApplicationEditionModeState(static_cast<EEditionModeState>(0), 0.0f, 0.0f);
            mDimensions[i] = dimension;
        }
    }
    ~GapDimensions() {
        if (std::find(mDimensions.begin(), mDimensions.end(), mApplication.editedObjectCotation) !=
            mDimensions.end())
            mApplication.editedObjectCotation = mEditedBefore;
        for (ObjectCotationEntity* dimension : mDimensions) {
            dimension->onDetached();
            mNode->detachMovableObject(dimension);
            delete dimension;
        }
        mNode->setParent(nullptr);
        delete mNode;
    }
    GapDimensions(const GapDimensions&) = delete;
    GapDimensions& operator=(const GapDimensions&) = delete;

    // The dimension to edit, or null (ERROR "Case should not happen" when more than two
    // are shown).
    ObjectCotationEntity* choose() {
        std::vector<ObjectCotationEntity*> shown;
        std::vector<float> lengths;
        for (ObjectCotationEntity* dimension : mDimensions)
            if (dimension->isVisible()) {
                shown.push_back(dimension);
                lengths.push_back(dimension->value());
            }
        if (shown.size() > 2) VMR_LOG_ERROR("Case should not happen");
        const int chosen = chooseWallGapDimension(lengths);
        return chosen < 0 ? nullptr : shown[static_cast<std::size_t>(chosen)];
    }

private:
    Application& mApplication;
    ObjectCotationEntity* mEditedBefore;
    engine3D::SceneNode* mNode;
    std::array<ObjectCotationEntity*, kGapSides.size()> mDimensions{};
};

// One pass: the gap edit, then, when it moved the object noticeably, the object narrowed by
// the distance and centred between its old and edited places.
void adjustWallGapOnce(Application& application, TemporaryHistory& edits, ObjectEntity& entity) {
    arch::Object* object = entity.object();
    if (object == nullptr || object->constraintType() != arch::eObjectConstraintTypeInWall) return;
    const Vec3 p0 = object->transform().position;
    {
        SceneManager* scene = SceneManager::instance();
        GapDimensions dimensions(application, scene != nullptr ? scene->rootNode() : nullptr, &entity);
        if (ObjectCotationEntity* chosen = dimensions.choose()) {
            chosen->cotationEdited(true, kGap);
            edits.update(0.0f);
        }
    }
    const Vec3 p1 = object->transform().position;
    const Vec3 shift = p1 - p0;
    if (shift.dot(shift) <= kShiftThreshold) return;

    application.rollbackCommandGroup();
    application.beginCommandGroup(kShiftGroup, false);
    math::Transform3<float> placed = object->transform();
    const float d = shift.length();
    engine3D::SceneNode* node = entity.sceneNode.get();
    math::AABB3<float> local = node != nullptr ? node->aabb.get() : math::AABB3<float>();
    // A node without drawn parts has the empty box: the model's box stands in.
    if (!(local.min.x <= local.max.x)) local = object->modelBox();
    const float width = std::fabs((local.max.x - local.min.x) * placed.scale.x);
    // Narrowed only while some width is left: a shift as long as the object would make
    // its scale zero or negative (a mirrored object); it is then only centred.
    if (width > d) placed.scale.x = placed.scale.x * (width - d) / width;
    placed.position = p0 + shift * 0.5f;
    object->moveConstrained(placed);
    // Closing the group also clears the building's current group.
    application.endCommandGroup();
    edits.update(0.0f);
}

bool isSkipped(const std::vector<ObjectEntity*>& skipped, ObjectEntity* entity) {
    return std::find(skipped.begin(), skipped.end(), entity) != skipped.end();
}

void writeObject(SceneExporter& exporter, std::string& out, ObjectEntity& entity) {
    arch::Object* object = entity.object();
    if (object == nullptr) return;
    openLine(out, 2);
    out += "<object name=\"";
    out += object->typeName();
    out += "\">\n";
    if (engine3D::SceneNode* node = entity.sceneNode.get())
        exporter.writeTransform(out, node->worldTransform.get());
    boxLines(out, 3, object->modelBox());
    line(out, 3, "<materials>");
    for (const auto& [part, material] : object->materials()) {
        if (material.empty()) continue;
        openLine(out, 4);
        out += "<material mesh=\"";
        out += part;
        out += "\">";
        out += material;
        out += "</material>\n";
    }
    line(out, 3, "</materials>");
    line(out, 2, "</object>");
}

void writeRoom(SceneExporter& exporter, std::string& out, arch::Room& room) {
    openLine(out, 2);
    out += "<room";
    if (!room.name().empty()) attribute(out, "name", SceneExporter::escapeXml(room.name()));
    attribute(out, "ceiling-visible", boolText(room.isCeilingVisible()));
    if (!room.floorMaterial().empty()) attribute(out, "floor-material", room.floorMaterial());
    if (!room.ceilingMaterial().empty()) attribute(out, "ceiling-material", room.ceilingMaterial());
    out += ">\n";
    exporter.writeWalls(out, 3, room.contour());
    line(out, 2, "</room>");
}

} // namespace

int chooseWallGapDimension(const std::vector<float>& shownLengths) {
    switch (shownLengths.size()) {
    case 0:
        return -1;
    case 1:
        return 0;
    case 2:
        return shownLengths[1] >= shownLengths[0] ? 1 : 0;
    default: {
        int chosen = -1;
        for (std::size_t i = 0; i < shownLengths.size(); ++i)
            if (shownLengths[i] < kWallGapLengthLimit &&
                (chosen < 0 || shownLengths[i] < shownLengths[static_cast<std::size_t>(chosen)]))
                chosen = static_cast<int>(i);
        return chosen;
    }
    }
}

std::string SceneExporter::escapeXml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void SceneExporter::writeTransform(std::string& output, const math::Transform3<float>& transform) {
    const Vec3& p = transform.position;
    const Vec3& s = transform.scale;
    const math::Quaternion<float>& q = transform.orientation;
    const std::array<float, 10> numbers = {p.x, p.y, p.z, s.x, s.y, s.z, q.x, q.y, q.z, q.w};
    if (std::any_of(numbers.begin(), numbers.end(), [](float value) { return std::isnan(value); })) return;
    line(output, 3, "<transform>");
    numbersLine(output, 4, "position", {p.x, p.y, p.z});
    numbersLine(output, 4, "scale", {s.x, s.y, s.z});
    numbersLine(output, 4, "orientation", {q.x, q.y, q.z, q.w});
    line(output, 3, "</transform>");
}

void SceneExporter::writeWalls(std::string& output, int indentation, arch::NodeList* nodeList) {
    if (nodeList == nullptr) return;
    std::vector<arch::Node*> nodes;
    nodeList->appendNodes(nodes);
    if (nodes.size() < 2) return;
    const bool closed = nodeList->isClosed();
    const std::string altitude = utilities::formatFixed6(nodeList->altitude());
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const bool last = k + 1 == nodes.size();
        if (last && !closed) break;
        arch::Node* node = nodes[k];
        arch::Node* next = last ? nodes.front() : nodes[k + 1];
        openLine(output, indentation);
        output += "<wall";
        attribute(output, "altitude", altitude);
        std::string point;
        appendNumbers(point, {node->position().x, node->position().y});
        attribute(output, "begin", point);
        point.clear();
        appendNumbers(point, {next->position().x, next->position().y});
        attribute(output, "end", point);
        arch::NodeAnchor* anchor = node->anchor(arch::eNodeAnchorNext);
        if (anchor != nullptr && anchor->linkedAnchor() != nullptr) {
            arch::NodeAnchorSide* left = anchor->side(arch::eNodeAnchorSideLeft);
            arch::NodeAnchorSide* right = anchor->side(arch::eNodeAnchorSideRight);
            if (!left->material().empty()) attribute(output, "left-material", left->material());
            if (!right->material().empty()) attribute(output, "right-material", right->material());
            attribute(output, "height", utilities::formatFixed6(left->height()));
            attribute(output, "visible", boolText(left->isVisible() && right->isVisible()));
        }
        output += "></wall>\n";
    }
}

bool SceneExporter::exportVR(const std::string& path) {
    SceneManager* scene = SceneManager::instance();
    ArchitectureSiteManager* sites = scene != nullptr ? scene->architectureSiteManager() : nullptr;
    ArchitectureSite* site = sites != nullptr ? sites->site.get() : nullptr;
    arch::Architecture* building = site != nullptr ? site->architecture() : nullptr;
    if (building == nullptr) return false;

    std::string out;
    line(out, 0, kDeclaration);
    line(out, 0, "<scene>");
    boxLines(out, 1, building->currentStoreyAABB());

    std::vector<ObjectEntity*> objects;
    site->currentStoreyObjectEntities(objects);
    std::vector<RoomEntity*> rooms;
    site->currentStoreyRoomEntities(rooms);

    line(out, 1, "<objects>");
    {
        Application* application = Application::getInstance();
        // The adjustments of one object are taken back once it is written, whatever they
        // were; the user's history is never part of it.
        std::unique_ptr<TemporaryHistory> edits;
        if (application != nullptr) edits = std::make_unique<TemporaryHistory>(*application);
        for (ObjectEntity* entity : objects) {
            if (entity == nullptr || isSkipped(skippedObjects, entity)) continue;
            if (edits != nullptr)
                for (int pass = 0; pass < kGapPasses; ++pass)
                    adjustWallGapOnce(*application, *edits, *entity);
            writeObject(*this, out, *entity);
            // Once taken back, the object's placement is derived again and the scene
            // follows, so that nothing of the adjustment stays behind, not even in caches.
            if (edits != nullptr && edits->takeBack()) {
                if (arch::Object* object = entity->object()) object->transform();
                edits->update(0.0f);
            }
        }
    }
    line(out, 1, "</objects>");

    line(out, 1, "<lights>");
    for (RoomEntity* entity : rooms) {
        arch::Room* room = entity != nullptr ? entity->room() : nullptr;
        if (room == nullptr || !room->isCeilingVisible()) continue;
        line(out, 2, "<light>");
        if (engine3D::SceneNode* node = entity->lightNode()) writeTransform(out, node->worldTransform.get());
        line(out, 2, "</light>");
    }
    line(out, 1, "</lights>");

    arch::Storey* storey = building->currentStorey();
    line(out, 1, "<rooms>");
    if (storey != nullptr)
        for (arch::Room* room : storey->rooms())
            if (room != nullptr && room->contour() != nullptr) writeRoom(*this, out, *room);
    line(out, 1, "</rooms>");

    line(out, 1, "<free-walls>");
    if (storey != nullptr)
        for (arch::NodeList* list : storey->nodeLists())
            if (list != nullptr && !list->isClosed()) writeWalls(out, 2, list);
    line(out, 1, "</free-walls>");
    line(out, 0, "</scene>");
    return platform::FileHelper::saveFile(path, out);
}

} // namespace core
