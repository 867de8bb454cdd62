/*
 * Stores and edits the wall-face values at one side of an anchor. Each undoable setter hands its
 * plain counterpart, with the current and the new value, to pushCommand, which builds the command
 * for the owning node's building. Loading and restoring call the plain setters directly and so
 * push no commands.
 */
#include "Architecture/Walls/NodeAnchorSide.h"

#include "Architecture/Architecture.h"
#include "Architecture/Commands/SetSubObjectPropertyCommand.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeAnchor.h"
#include "Architecture/architecture.pb.h"

namespace arch {

namespace {

// save writes these keys and load matches them, so changing one makes load ignore the value in
// data already stored.
constexpr const char* kForTerrainKey = "forTerrain";
constexpr const char* kMaterialKey = "material";

} // namespace

const char* nodeAnchorSideName(ENodeAnchorSide side) {
    return side == eNodeAnchorSideLeft ? "eNodeAnchorSideLeft" : "eNodeAnchorSideRight";
}

NodeAnchorSide::NodeAnchorSide(NodeAnchor* anchor, ENodeAnchorSide side) : anchor_(anchor), side_(side) {}

// T is the setter's parameter type and V the value type. They differ for the material, where the
// setter takes a const reference but the old and new strings arrive here as copies that can be
// moved on.
template <typename T, typename V>
void NodeAnchorSide::pushCommand(void (NodeAnchorSide::*setter)(T), V oldValue, V newValue) {
    Node* node = anchor_->node();
    Architecture* building = node->architecture();
    // Without a building there is nowhere to push the command, so the undoable setters then leave
    // the value as it was.
    if (building == nullptr) return;
    using Command = SetSubObjectPropertyCommand<Node, const Node::AnchorSideKey&, NodeAnchorSide, T>;
    // Node::anchorSide is overloaded: the key form is named through the command's getter type.
    const typename Command::Getter getter = &Node::anchorSide;
    building->pushCommand(std::make_unique<Command>(node->id(), getter,
                                                    Node::AnchorSideKey(anchor_->index(), side_), setter,
                                                    std::move(oldValue), std::move(newValue), building));
}

void NodeAnchorSide::setHeight(float value) {
    if (value == height_.get()) return;
    pushCommand(&NodeAnchorSide::setHeightWithoutCommand, height_.get(), value);
}

void NodeAnchorSide::setThickness(float value) {
    pushCommand(&NodeAnchorSide::setThicknessWithoutCommand, thickness_.get(), value);
}

void NodeAnchorSide::setVisible(bool value) {
    pushCommand(&NodeAnchorSide::setVisibleWithoutCommand, visible_.get(), value);
}

void NodeAnchorSide::setForTerrain(bool value) {
    pushCommand(&NodeAnchorSide::setForTerrainWithoutCommand, forTerrain_.get(), value);
}

void NodeAnchorSide::setMaterial(const std::string& value) {
    pushCommand(&NodeAnchorSide::setMaterialWithoutCommand, material_.get(), value);
}

void NodeAnchorSide::clearTerrainAndMaterial() {
    setForTerrain(false);
    setMaterial(std::string());
}

// Two commands come from the clearing and four from thickness, visibility, terrain flag and
// material. The height adds a seventh only if it differs.
void NodeAnchorSide::copyFrom(NodeAnchorSide& other) {
    clearTerrainAndMaterial();
    setThickness(other.thickness());
    setHeight(other.height());
    setVisible(other.isVisible());
    setForTerrain(other.forTerrain());
    setMaterial(other.material());
}

void NodeAnchorSide::restore(const NodeAnchorSideSnapshot& snapshot) {
    setThicknessWithoutCommand(snapshot.thickness);
    setHeightWithoutCommand(snapshot.height);
    setVisibleWithoutCommand(snapshot.visible);
    setForTerrainWithoutCommand(snapshot.forTerrain);
    setMaterialWithoutCommand(snapshot.material);
}

NodeAnchorSideSnapshot NodeAnchorSide::snapshot() {
    return {thickness(), height(), isVisible(), forTerrain(), material()};
}

void NodeAnchorSide::save(proto::arch::NodeAnchorSide* message) {
    message->set_height(height());
    message->set_thickness(thickness());
    message->set_visible(isVisible());
    proto::arch::MetaData* meta = message->mutable_meta_data();
    proto::arch::MetaDataKeyValue* terrain = meta->add_custom_data();
    terrain->set_key(kForTerrainKey);
    terrain->set_value_int(forTerrain() ? 1 : 0);
    proto::arch::MetaDataKeyValue* material = meta->add_custom_data();
    material->set_key(kMaterialKey);
    // The local variable hides the method of the same name, hence this->.
    material->set_value_string(this->material());
}

void NodeAnchorSide::load(const proto::arch::NodeAnchorSide& message) {
    // Height and thickness are taken without a presence check, so a missing one becomes the
    // message's default, unlike visibility below.
    setHeightWithoutCommand(message.height());
    setThicknessWithoutCommand(message.thickness());
    if (message.has_visible()) setVisibleWithoutCommand(message.visible());
    for (const proto::arch::MetaDataKeyValue& entry : message.meta_data().custom_data()) {
        if (entry.key() == kForTerrainKey) {
            setForTerrainWithoutCommand(entry.value_int() != 0);
        } else if (entry.key() == kMaterialKey) {
            // A name starting with "@" is an old placeholder, not a material.
            const std::string& name = entry.value_string();
            // The empty test must come first, because front() needs at least one character. "@x"
            // gives an empty name, while "brick" stays "brick".
            setMaterialWithoutCommand(!name.empty() && name.front() == '@' ? std::string() : name);
        }
    }
}

} // namespace arch
