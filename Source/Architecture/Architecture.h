#pragma once
// The building of one site: the root of the architectural model.
//
// It owns the one storey that holds every element of every level and the environment
// (the ground). It keeps the registry that finds elements again by id, hands out new
// ids (the highest id so far + 1; a released id is never handed out again; the
// environment always has id 1), holds the default wall height and thickness, the level
// descriptors, and the open command group into which every undoable change of the model
// is pushed, and it loads and saves itself as a `proto::arch::Architecture` message.
//
// The scene side of the site creates one building and is its listener; the application
// keeps its command group equal to the group it has open. Main thread only; no locks.

#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Architecture/Id.h"
#include "Architecture/StoreyDesc.h"
#include "Math/AABB3.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/DirtySlotProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace proto::arch {
class Architecture;
}

namespace utilities {
class UndoCommand;
class UndoCommandGroup;
} // namespace utilities

namespace arch {

class ArchitectureListener;
class Environment;
class Identifier;
class NodeList;
class Storey;

class Architecture : public utilities::PropertyOwner {
public:
    using StoreyDesc = arch::StoreyDesc;

    // The stored format version written by this build.
    static constexpr std::int32_t kCurrentProtoVersion = 9;
    static constexpr float kDefaultHeight = 2.7f;
    static constexpr float kDefaultWallThickness = 0.2f;
    static constexpr Id kEnvironmentId = Id(1);

    // Both the loaded and the current format version start at `protoVersion`. Creates
    // neither storey nor environment.
    explicit Architecture(std::int32_t protoVersion);
    // Deletes the level descriptors, destroys the storey (and all its elements), then
    // the environment.
    ~Architecture();
    Architecture(const Architecture&) = delete;
    Architecture& operator=(const Architecture&) = delete;

    // ---- Storey and environment ----
    // A new storey, made current and announced to the listeners. A previous current
    // storey is neither deleted nor announced: destroy it first.
    Storey* createStorey();
    // Destroys the given storey's elements, clears the current storey when it is that
    // one, announces the removal and deletes the storey. Null does nothing.
    void destroyStorey(Storey* storey);
    // Read with dependency recording.
    Storey* currentStorey() { return currentStorey_.get(); }
    // Removes every element of the current storey.
    void clear();
    // Registers id 1, makes the environment with it, enters it in the registry and
    // announces it. Only called when there is no environment.
    Environment* createEnvironment();
    // Takes the environment out of the registry and deletes it; nothing without one.
    void destroyEnvironment();
    Environment* environment() const { return environment_.get(); }

    // Listeners in registration order, not owned. Adding appends; removing takes out the
    // first entry equal to it, and does nothing for one never added. Notifications go
    // over a copy of the list, so a listener may add or remove listeners meanwhile.
    void addListener(ArchitectureListener* listener);
    void removeListener(ArchitectureListener* listener);

    // ---- Ids and registry ----
    // The highest id + 1, registered at once. When no id is left (the next one would be
    // the no-id value) it logs "No more ID available" at ERROR and to the crash log and
    // returns no id, which nothing registers.
    Id newId();
    // Records a used id and raises the highest id to it; the no-id value is ignored.
    void registerId(Id id);
    bool isIdUsed(Id id) const { return usedIds_.count(id) != 0; }
    // Forgets a used id; the highest id is never lowered.
    void releaseId(Id id) { usedIds_.erase(id); }
    Id maxId() const { return maxId_; }
    // Enters the element under its id (an id already present keeps its first entry);
    // the no-id value is ignored.
    void registerElement(Identifier* element);
    // Takes the element's entry out of the registry when the entry is that element's;
    // the no-id value is ignored.
    void unregisterElement(Identifier* element);
    // The identifier registered under the id, or null.
    Identifier* findElement(Id id) const;

    // ---- Defaults, flags and versions ----
    // Plain values: the setters store and notify only on a change; no undo command.
    float defaultHeight() { return defaultHeight_.get(); }
    void setDefaultHeight(float height) { defaultHeight_.set(height); }
    float defaultWallThickness() { return defaultWallThickness_.get(); }
    void setDefaultWallThickness(float thickness) { defaultWallThickness_.set(thickness); }
    // The floor-numbering convention of the level names.
    bool inMeters() { return inMeters_.get(); }
    void setInMeters(bool inMeters) { inMeters_.set(inMeters); }
    // Set by load when the data came from the previous generation or from a scan; the
    // storey's loader converts such data once. Never saved.
    bool v2project() const { return v2project_; }
    bool vmrascanProject() const { return vmrascanProject_; }
    // The format version of the data being loaded; equal to currentProtoVersion outside
    // load.
    std::int32_t loadedProtoVersion() const { return loadedProtoVersion_; }
    std::int32_t currentProtoVersion() const { return currentProtoVersion_; }

    // ---- Undo ----
    // The application's open command group, not owned; the building never creates, ends
    // or deletes a group.
    utilities::UndoCommandGroup* commandGroup() const { return commandGroup_; }
    void setCommandGroup(utilities::UndoCommandGroup* group) { commandGroup_ = group; }
    // Hands the command to the open group, which executes it. Without an open group the
    // change is still made: the command runs once and is deleted, with an ERROR log,
    // since nothing could undo it. Null does nothing.
    void pushCommand(std::unique_ptr<utilities::UndoCommand> command);
    // The model's trace hook; it writes nothing.
    void debugTrace(const char* format, ...) const __attribute__((format(printf, 2, 3))) {}
    // The same hook for callers that forward their own arguments.
    void debugTraceV(const char* format, va_list args) const __attribute__((format(printf, 2, 0))) {}

    // ---- Levels ----
    // The level descriptors, lowest first, read with dependency recording. The building
    // owns the descriptors of the current list.
    const std::vector<StoreyDesc*>& storeyDescs() { return storeyDescs_.get(); }
    // The highest level whose altitude lies below altitude + 0.001; the lowest level
    // when the altitude lies below every level. Never null: the ground floor is always
    // listed.
    StoreyDesc* storeyDescAt(float altitude);
    float storeyAltitudeAt(float altitude) { return storeyDescAt(altitude)->altitude; }
    // Sets the status of the level at `index` (status 0 also empties its name) and has
    // the list derived again, so that a numbered floor gets its number. An index out of
    // range changes nothing.
    void setStoreyDescStatus(int index, std::int32_t status);
    // The storey tells of its node lists coming and going: right after `list` joined its
    // list, right before a list that left it is deleted, and after the whole list was
    // emptied or loaded. A list that joins or leaves a level that stays is handed to the
    // level's lists in place, so that the readers of the levels are not all marked on every
    // wall a gesture adds and takes back.
    void nodeListJoined(Storey* storey, NodeList* list);
    void nodeListLeaving(Storey* storey, NodeList* list);
    void nodeListsReset(Storey* storey);

    // ---- Totals of the current storey ----
    // Its box; the empty box without a current storey.
    math::AABB3<float> currentStoreyAABB();
    // Its indoor and outdoor areas (m²) and wire length (m), computed and read with
    // dependency recording: they follow a change of the current storey and of its
    // totals. 0 without a current storey.
    float indoorAreaSize() { return indoorAreaSize_.get(); }
    float outdoorAreaSize() { return outdoorAreaSize_.get(); }
    float wiresLength() { return wiresLength_.get(); }

    // ---- Persistence ----
    // What load did: the file is loaded (mended first where it needed, each mend logged
    // at WARNING), or refused with the reason, and the building is left as it was.
    struct LoadResult {
        bool loaded = true;
        std::string error;
        explicit operator bool() const { return loaded; }
    };
    // Checks the message first (ArchitectureValidation): a file that cannot be loaded is
    // refused, at ERROR, before anything is touched, and the building keeps its
    // environment, storey and ids. Otherwise it replaces the environment and the storey
    // by new ones read from the (mended) message, keeps `protoVersion` as the loaded
    // version meanwhile, takes the stored level descriptors when there are some, and
    // reads the defaults: a stored default height or wall thickness that is not finite
    // or not positive is replaced by kDefaultHeight or kDefaultWallThickness, with a
    // WARNING line.
    LoadResult load(const proto::arch::Architecture& message, std::int32_t protoVersion);
    // Writes exactly one storey, the defaults, the environment and the levels.
    void save(proto::arch::Architecture* message);

    // ---- Settling the node-list index ----
    // While a scope is open (the execution of a command, the undo of a group of them), a
    // node list of the current storey whose box changes marks only the index readers
    // around the box it is indexed under; when the outermost scope closes, the storey
    // re-indexes the lists that changed and marks the readers around their new boxes.
    // Outside a scope, a change marks every reader of the index. A scope must hold only
    // edits: a reader read inside it may still miss a list that moved towards it.
    class IndexSettleScope {
    public:
        explicit IndexSettleScope(Architecture* building);
        ~IndexSettleScope();
        IndexSettleScope(const IndexSettleScope&) = delete;
        IndexSettleScope& operator=(const IndexSettleScope&) = delete;

    private:
        Architecture* building_;
    };
    // Whether `storey`'s index changes are settled when the open scope closes.
    bool settlesIndexOf(const Storey* storey) {
        return indexSettleDepth_ > 0 && currentStorey_.mutableValue() == storey;
    }

private:
    std::vector<StoreyDesc*> storeyDescsBinding();
    float indoorAreaSizeBinding();
    float outdoorAreaSizeBinding();
    float wiresLengthBinding();

    template <typename F> void notifyListeners(F&& notify) {
        const std::vector<ArchitectureListener*> listeners = listeners_;
        for (ArchitectureListener* listener : listeners) notify(listener);
    }

    utilities::BasicProperty<Storey*, Architecture, &Architecture::emptySlot> currentStorey_{this, nullptr};
    std::map<Id, Identifier*> elements_;
    std::vector<ArchitectureListener*> listeners_;
    utilities::BasicProperty<float, Architecture, &Architecture::emptySlot> defaultHeight_{this,
                                                                                           kDefaultHeight};
    utilities::BasicProperty<float, Architecture, &Architecture::emptySlot> defaultWallThickness_{
        this, kDefaultWallThickness};
    std::unique_ptr<Environment> environment_;
    bool v2project_ = false;
    bool vmrascanProject_ = false;
    std::int32_t loadedProtoVersion_;
    std::int32_t currentProtoVersion_;
    utilities::UndoCommandGroup* commandGroup_ = nullptr;
    utilities::BasicProperty<bool, Architecture, &Architecture::emptySlot> inMeters_{this, true};
    Id maxId_ = Id(0);
    std::set<Id> usedIds_;
    utilities::Property<std::vector<StoreyDesc*>, Architecture, &Architecture::storeyDescsBinding,
                        &Architecture::emptySlot>
        storeyDescs_{this};
    utilities::Property<float, Architecture, &Architecture::indoorAreaSizeBinding, &Architecture::emptySlot>
        indoorAreaSize_{this};
    utilities::Property<float, Architecture, &Architecture::outdoorAreaSizeBinding, &Architecture::emptySlot>
        outdoorAreaSize_{this};
    utilities::Property<float, Architecture, &Architecture::wiresLengthBinding, &Architecture::emptySlot>
        wiresLength_{this};
    int indexSettleDepth_ = 0;

    // ---- Levels kept current in place (ArchitectureStoreyDescs.cpp) ----
    // The level list reads each node list's altitude and room, but not the storey's list
    // of node lists: a list that joins a level that exists, without a room, is added to
    // that level's lists in place, and one such list that leaves again is taken out of
    // them, the level list itself staying as it is. Anything else (a new or emptied level,
    // a room, a list of another origin leaving) has the level list derived again.
    bool joinLevelInPlace(NodeList* list);
    bool leaveLevelInPlace(NodeList* list);
    // Reads, for the watch, what the level list reads of each list joined in place, so
    // that a change of their altitude or room has the level list derived again.
    std::uint32_t joinedListsWatchBinding();
    void onJoinedListsWatchDirty();
    // Forgets the watch's reads and reads the joined lists again.
    void rewatchJoinedLists();
    // The levels as the last derivation found them, in the order it made them, with the
    // altitude each was made at: a joining list goes to the first that matches.
    struct FoundLevelOrigin {
        float altitude;
        StoreyDesc* desc;
    };
    std::vector<FoundLevelOrigin> levelsInFoundOrder_;
    // The lists joined in place since the last derivation, which has not read them.
    std::vector<NodeList*> joinedInPlace_;
    // Set while the watch is renewed on purpose: its marks then mean nothing.
    bool rewatchingJoined_ = false;
    utilities::DirtySlotProperty<std::uint32_t, Architecture, &Architecture::joinedListsWatchBinding,
                                 &Architecture::emptySlot, &Architecture::onJoinedListsWatchDirty>
        joinedListsWatch_{this};
};

} // namespace arch
