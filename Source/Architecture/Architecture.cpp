#include "Architecture/Architecture.h"

#include <algorithm>

#include "Architecture/ArchitectureListener.h"
#include "Architecture/Environment.h"
#include "Architecture/Identifier.h"
#include "Architecture/Loading/ArchitectureValidation.h"
#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Utilities/UndoCommandGroup.h"

namespace arch {

namespace {

// A stored default that is not a positive, finite length could size no wall (a NaN
// would spread into every wall made with it): the built-in default stands instead.
float storedDefault(float stored, float fallback, const char* what) {
    if (ArchitectureValidation::isUsableLength(stored)) return stored;
    VMR_LOG_WARNING("Architecture::load: the stored default %s %g is not a positive length, %g is used", what,
                    static_cast<double>(stored), static_cast<double>(fallback));
    return fallback;
}

} // namespace

Architecture::Architecture(std::int32_t protoVersion)
    : loadedProtoVersion_(protoVersion), currentProtoVersion_(protoVersion) {}

Architecture::~Architecture() {
    // Read while the storey still exists, so a dirty list is brought up to date first.
    for (StoreyDesc* desc : storeyDescs()) delete desc;
    storeyDescs_.setValue({});
    destroyStorey(currentStorey_.get());
    destroyEnvironment();
}

// ---- Storey and environment ----

Storey* Architecture::createStorey() {
    Storey* storey = new Storey(this);
    currentStorey_.set(storey);
    notifyListeners([storey](ArchitectureListener* listener) { listener->storeyAdded(storey); });
    return storey;
}

void Architecture::destroyStorey(Storey* storey) {
    if (storey == nullptr) return;
    // The storey owns its elements: they go first, each announced to the storey's
    // listeners, while the storey is still current.
    storey->destroyAllElements();
    if (currentStorey_.get() == storey) currentStorey_.set(nullptr);
    notifyListeners([storey](ArchitectureListener* listener) { listener->storeyRemoved(storey); });
    delete storey;
}

void Architecture::clear() {
    if (Storey* storey = currentStorey_.get()) storey->destroyAllElements();
}

Environment* Architecture::createEnvironment() {
    registerId(kEnvironmentId);
    environment_ = std::make_unique<Environment>(this, kEnvironmentId);
    Environment* environment = environment_.get();
    elements_.emplace(kEnvironmentId, environment);
    notifyListeners(
        [environment](ArchitectureListener* listener) { listener->environmentChanged(environment); });
    return environment;
}

void Architecture::destroyEnvironment() {
    if (!environment_) return;
    // The entry made by createEnvironment is under id 1 whatever id a loaded
    // environment carries; both keys are checked so that no entry is left pointing at
    // the deleted environment.
    for (Id key : {environment_->id(), kEnvironmentId}) {
        auto it = elements_.find(key);
        if (it != elements_.end() && it->second == environment_.get()) elements_.erase(it);
    }
    environment_.reset();
}

void Architecture::addListener(ArchitectureListener* listener) {
    listeners_.push_back(listener);
}

void Architecture::removeListener(ArchitectureListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

// ---- Ids and registry ----

Id Architecture::newId() {
    if (maxId_.value() + 1 == Id::kNone) {
        if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
            facade->crashLog("No more ID available");
        VMR_LOG_ERROR("No more ID available");
        return Id();
    }
    const Id id(maxId_.value() + 1);
    registerId(id);
    return id;
}

void Architecture::registerId(Id id) {
    if (!id.isValid()) return;
    usedIds_.insert(id);
    if (maxId_ < id) maxId_ = id;
}

void Architecture::registerElement(Identifier* element) {
    if (element == nullptr || !element->id().isValid()) return;
    elements_.emplace(element->id(), element);
}

void Architecture::unregisterElement(Identifier* element) {
    if (element == nullptr || !element->id().isValid()) return;
    // Two elements loaded with the same id share one entry, the first one's; removing
    // the other must not make the first one unfindable.
    auto it = elements_.find(element->id());
    if (it != elements_.end() && it->second == element) elements_.erase(it);
}

Identifier* Architecture::findElement(Id id) const {
    auto it = elements_.find(id);
    return it != elements_.end() ? it->second : nullptr;
}

// ---- Undo ----

void Architecture::pushCommand(std::unique_ptr<utilities::UndoCommand> command) {
    if (command == nullptr) return;
    const IndexSettleScope settle(this);
    if (commandGroup_ != nullptr) {
        commandGroup_->push(std::move(command));
        return;
    }
    VMR_LOG_ERROR("No open command group: the change is made without undo");
    command->redo();
}

Architecture::IndexSettleScope::IndexSettleScope(Architecture* building) : building_(building) {
    ++building_->indexSettleDepth_;
}

Architecture::IndexSettleScope::~IndexSettleScope() {
    if (--building_->indexSettleDepth_ != 0) return;
    if (Storey* storey = building_->currentStorey_.mutableValue()) storey->settleNodeListIndex();
}

// ---- Levels ----

// ---- Persistence ----

Architecture::LoadResult Architecture::load(const proto::arch::Architecture& stored,
                                            std::int32_t protoVersion) {
    // Decided before the environment and the storey are destroyed: a refused file leaves
    // the building as it was.
    const ArchitectureValidation validation(stored);
    if (validation.refused()) {
        VMR_LOG_ERROR("Architecture::load: the file is refused: %s", validation.error().c_str());
        return {false, validation.error()};
    }
    const proto::arch::Architecture& message = validation.message();

    destroyEnvironment();
    if (message.has_v2project()) v2project_ = message.v2project();
    if (message.has_vmrascanproject()) vmrascanProject_ = message.vmrascanproject();
    createEnvironment();
    loadedProtoVersion_ = protoVersion;
    environment_->load(message.environment());

    // Read before the storeys: their loader gives it to anchor sides stored without a
    // usable height.
    const float storedHeight = storedDefault(message.default_height(), kDefaultHeight, "height");
    destroyStorey(currentStorey_.get());
    if (message.storeys_size() == 0) {
        VMR_LOG_WARNING("Architecture::load: the building holds no storey, an empty one is made");
        createStorey();
    }
    for (const proto::arch::Storey& stored : message.storeys()) {
        // Only one storey can be current: an earlier one is torn down before the next
        // loads, and the last one stays.
        destroyStorey(currentStorey_.get());
        createStorey()->load(stored, storedHeight);
    }

    if (message.storeydescs_size() > 0) {
        std::vector<StoreyDesc*> loaded;
        loaded.reserve(message.storeydescs_size());
        for (const proto::arch::StoreyDesc& stored : message.storeydescs()) {
            const std::int32_t status =
                stored.has_status() ? static_cast<std::int32_t>(stored.status()) : StoreyDesc::kNumberedFloor;
            loaded.push_back(new StoreyDesc(stored.altitude(), stored.name(), status));
        }
        for (StoreyDesc* desc : storeyDescs_.cachedValue()) delete desc;
        storeyDescs_.setValue(loaded);
        // The next read derives the levels again, keeping the stored names and statuses
        // of the levels it finds.
        storeyDescs_.setDirty();
    }

    setDefaultHeight(storedHeight);
    setDefaultWallThickness(
        storedDefault(message.default_wall_thickness(), kDefaultWallThickness, "wall thickness"));
    loadedProtoVersion_ = currentProtoVersion_;
    return {};
}

void Architecture::save(proto::arch::Architecture* message) {
    proto::arch::Storey* storeyMessage = message->add_storeys();
    if (Storey* storey = currentStorey_.get()) storey->save(storeyMessage);
    message->set_default_height(defaultHeight());
    message->set_default_wall_thickness(defaultWallThickness());
    proto::arch::Environment* environmentMessage = message->mutable_environment();
    if (environment_) {
        environment_->save(environmentMessage);
    } else {
        // The field is required: a building saved before it has its environment still
        // writes a complete, empty one.
        kEnvironmentId.save(environmentMessage->mutable_super()->mutable_id());
        environmentMessage->mutable_meta_data();
    }
    for (const StoreyDesc* desc : storeyDescs()) {
        proto::arch::StoreyDesc* stored = message->add_storeydescs();
        stored->set_altitude(desc->altitude);
        stored->set_name(desc->name);
        stored->set_status(static_cast<std::uint32_t>(desc->status));
    }
}

} // namespace arch
