#pragma once
// What the catalogue keeps in the application's settings: whether this run is the
// application's first launch, and two new-status maps, from a catalogue id to whether
// that object (or category) is still shown as new. The settings store both maps and
// implement this interface; they register themselves with setInstance() at start-up,
// before the catalogue is initialised, and tests register a small fake. Not owned by the
// registry. Main thread.
//
// isNew and setIsOld below are the catalogue's rule over the maps: an id the map does
// not hold is new; marking it old writes the whole map back.

#include <map>
#include <optional>
#include <string>

namespace core {

class CatalogueSettings {
public:
    enum class NewStatusMap { kObjects, kCategories };
    using StatusMap = std::map<std::string, bool>;

    CatalogueSettings() = default;
    // Unregisters the settings when they are the registered ones.
    virtual ~CatalogueSettings() {
        if (instance_ == this) instance_ = nullptr;
    }
    CatalogueSettings(const CatalogueSettings&) = delete;
    CatalogueSettings& operator=(const CatalogueSettings&) = delete;

    static CatalogueSettings* getInstance() { return instance_; }
    // Null unregisters.
    static void setInstance(CatalogueSettings* settings) { instance_ = settings; }

    // True during the application's first launch.
    virtual bool isFirstLaunch() = 0;
    // A copy of the whole map.
    virtual StatusMap getNewStatus(NewStatusMap map) = 0;
    // The stored flag of one id, or nothing when the map does not hold it.
    virtual std::optional<bool> findNewStatus(NewStatusMap map, const std::string& id) = 0;
    // Replaces the whole map; it reaches the settings file with the settings' next write.
    virtual void setNewStatus(NewStatusMap map, const StatusMap& statuses) = 0;

    // New when the map does not hold the id, else its flag. Without registered settings
    // the maps read as empty, so everything is new.
    static bool isNew(NewStatusMap map, const std::string& id) {
        if (!instance_) return true;
        return instance_->findNewStatus(map, id).value_or(true);
    }
    // Sets the id's flag to false (adding it) and hands the map back; nothing without
    // registered settings.
    static void setIsOld(NewStatusMap map, const std::string& id) {
        if (!instance_) return;
        StatusMap statuses = instance_->getNewStatus(map);
        statuses[id] = false;
        instance_->setNewStatus(map, statuses);
    }

private:
    static inline CatalogueSettings* instance_ = nullptr;
};

} // namespace core
