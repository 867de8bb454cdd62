#include "Core/Entities/ArchitectureSite.h"

#include <algorithm>
#include <string>

#include "Architecture/Annotations/PlanSnapshot.h"
#include "Architecture/Architecture.h"
#include "Architecture/Objects/ObjectSnapshot.h"
#include "Architecture/Services/ElementCreation.h"
#include "Architecture/Services/ModelServices.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Core/Entities/ArchitectureSiteListener.h"
#include "Core/Entities/EntityScene.h"
#include "Core/Entities/GroundEntity.h"
#include "Core/Entities/StoreyNode.h"
#include "Core/Services/EditorHost.h"
#include "Core/SettingsSource.h"
#include "Core/core.pb.h"
#include "Engine3D/SceneGraph/SceneNode.h"

namespace core {

namespace {

// While a site loads, the storey's loader makes the plan image and the objects through the
// storey node the load made for that storey.
class LoadingCreation : public arch::ElementCreation {
public:
    explicit LoadingCreation(ArchitectureSite& site) : mSite(site) {}

    arch::Object* createObject(arch::Storey& storey, arch::ObjectSnapshot snapshot,
                               bool withCommand) override {
        StoreyNode* node = nodeOf(storey);
        return node != nullptr ? node->createObject(storey, std::move(snapshot), withCommand) : nullptr;
    }
    arch::Plan* createPlan(arch::Storey& storey, arch::PlanSnapshot snapshot, bool withCommand) override {
        StoreyNode* node = nodeOf(storey);
        return node != nullptr ? node->createPlan(storey, std::move(snapshot), withCommand) : nullptr;
    }

private:
    StoreyNode* nodeOf(arch::Storey& storey) const {
        for (auto it = mSite.storeyNodesBegin(); it != mSite.storeyNodesEnd(); ++it)
            if (it->first == &storey) return it->second.get();
        return nullptr;
    }

    ArchitectureSite& mSite;
};

// `names` as restored: the first `limit` of them, most recent first.
std::vector<std::string> restoredNames(const google::protobuf::RepeatedPtrField<std::string>& names,
                                       std::size_t limit) {
    const std::size_t count = std::min(static_cast<std::size_t>(names.size()), limit);
    return std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

ArchitectureSite::ArchitectureSite(engine3D::SceneNode* parent)
    : mArchitecture(std::make_unique<arch::Architecture>(arch::Architecture::kCurrentProtoVersion)) {
    mArchitecture->addListener(this);
    mSceneNode = std::make_unique<engine3D::SceneNode>("ArchitectureNode");
    mSceneNode->setParent(parent);
    // Announced: the first storey node is made and made current.
    mArchitecture->createStorey();
    setCurrentStoreyNode(firstStoreyNode());
    // Announced: the ground is made.
    mArchitecture->createEnvironment();
}

ArchitectureSite::~ArchitectureSite() {
    // The elements' removals reach the storey nodes, which delete their entities; whatever
    // the teardown pushes is dropped with its group, so the undo history stays as it was.
    EditorHost* host = EditorHost::getInstance();
    if (host != nullptr) host->beginCommandGroup("ArchitectureSite::~ArchitectureSite", false);
    mArchitecture->clear();
    if (host != nullptr) {
        host->clearCommandGroup();
        host->cancelCommandGroup();
    }
    mArchitecture->removeListener(this);
    setCurrentStoreyNode(nullptr);
    // In this order, not the members' reverse one: the storey nodes (in the storeys' order)
    // and the ground entity still refer to the building and the nodes they hang under, and
    // the ground node must go before the site's node, which would otherwise delete it as
    // its child.
    for (auto& entry : mStoreyNodes) entry.second.reset();
    mStoreyNodes.clear();
    mGroundEntity.reset();
    mGroundNode.reset();
    mArchitecture.reset();
    mSceneNode.reset();
}

// ---- What the building tells ----

void ArchitectureSite::storeyAdded(arch::Storey* storey) {
    auto made = std::make_unique<StoreyNode>(storey, this);
    StoreyNode* node = made.get();
    mStoreyNodes[storey] = std::move(made);
    setCurrentStoreyNode(node);
}

void ArchitectureSite::storeyRemoved(arch::Storey* storey) {
    const auto found = mStoreyNodes.find(storey);
    StoreyNode* node = found != mStoreyNodes.end() ? found->second.get() : nullptr;
    if (node != nullptr && node == mCurrentStoreyNode.mutableValue()) setCurrentStoreyNode(nullptr);
    notifyListeners([node](ArchitectureSiteListener* listener) { listener->storeyNodeRemoved(node); });
    if (node == nullptr) return;
    mStoreyNodes.erase(found);
    if (mCurrentStoreyNode.mutableValue() == nullptr && !mStoreyNodes.empty())
        setCurrentStoreyNode(std::prev(mStoreyNodes.end())->second.get());
}

void ArchitectureSite::environmentChanged(arch::Environment* /*environment*/) {
    mGroundEntity.reset();
    // Deleting the node takes it out of the site's node.
    mGroundNode.reset();
    mGroundEntity = std::make_unique<GroundEntity>(this);
    mGroundNode = std::make_unique<engine3D::SceneNode>();
    mGroundNode->setParent(mSceneNode.get());
    mGroundNode->attachMovableObject(mGroundEntity.get());
}

// ---- Storey nodes ----

void ArchitectureSite::setCurrentStoreyNode(StoreyNode* node) {
    StoreyNode* current = mCurrentStoreyNode.mutableValue();
    if (node == current) return;
    if (current != nullptr) current->deactivate();
    mCurrentStoreyNode.set(node);
    if (node != nullptr) node->activate();
    notifyListeners([node](ArchitectureSiteListener* listener) { listener->currentStoreyNodeChanged(node); });
}

StoreyNode* ArchitectureSite::firstStoreyNode() const {
    return mStoreyNodes.empty() ? nullptr : mStoreyNodes.begin()->second.get();
}

void ArchitectureSite::addListener(ArchitectureSiteListener* listener) {
    mListeners.push_back(listener);
}

void ArchitectureSite::removeListener(ArchitectureSiteListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end()) mListeners.erase(found);
}

// ---- Frame and persistence ----

void ArchitectureSite::update(float elapsed) {
    if (StoreyNode* node = currentStoreyNode()) node->update(elapsed);
    EditorHost* host = EditorHost::getInstance();
    const EEditionModeState mode = host != nullptr ? host->editionMode() : arch::eEditionModePlan;
    inMeters2.get();
    if (mGroundEntity != nullptr) mGroundEntity->updateApplicationEditionModeState(mode, elapsed, 0.0f);
}

bool ArchitectureSite::inMeters2Binding() {
    SettingsSource* settings = SettingsSource::getInstance();
    return settings == nullptr || settings->getInMeters();
}

void ArchitectureSite::inMeters2Changed() {
    mArchitecture->setInMeters(inMeters2.cachedValue());
}

void ArchitectureSite::save(proto::core::ArchitectureSite& message) {
    mArchitecture->save(message.mutable_architecture());
    message.set_active_storey_node_altitude_deprecated(0.0f);
    message.clear_materialhistory();
    message.clear_objecthistory();
    message.clear_joineryhistory();
    if (EntityScene* scene = EntityScene::getInstance()) {
        for (const std::string& name : scene->recentNames(eRecentMaterials))
            message.add_materialhistory(name);
        for (const std::string& name : scene->recentNames(eRecentObjects)) message.add_objecthistory(name);
        for (const std::string& name : scene->recentNames(eRecentJoineries)) message.add_joineryhistory(name);
    }
    message.set_current_storey_altitude(currentStoreyAltitude());
}

bool ArchitectureSite::load(const proto::core::ArchitectureSite& message, std::int32_t version) {
    LoadingCreation creation(*this);
    arch::ElementCreation* previous = arch::ModelServices::elementCreation();
    arch::ModelServices::setElementCreation(&creation);
    const arch::Architecture::LoadResult loaded = mArchitecture->load(message.architecture(), version);
    arch::ModelServices::setElementCreation(previous);
    if (!loaded) return false;

    // A file is outside input: a crafted one could hold any number of names, while the
    // live lists never keep more than kMaxRecentNames.
    if (EntityScene* scene = EntityScene::getInstance()) {
        scene->setRecentNames(eRecentMaterials, restoredNames(message.materialhistory(), kMaxRecentNames));
        scene->setRecentNames(eRecentObjects, restoredNames(message.objecthistory(), kMaxRecentNames));
        scene->setRecentNames(eRecentJoineries, restoredNames(message.joineryhistory(), kMaxRecentNames));
    }
    if (message.has_current_storey_altitude()) imposeCurrentStoreyAltitude(message.current_storey_altitude());
    return true;
}

} // namespace core
