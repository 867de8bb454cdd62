#pragma once
// The size of a catalogue model as display text ("1.20 m x 0.60 m x 0.75 m"), which the
// object records show. The object entities load the model to measure it; they implement
// this interface and register it at start-up; tests register a small fake. Not owned by
// the registry. Main thread.

#include <string>

namespace core {

class CatalogueModelDimensions {
public:
    CatalogueModelDimensions() = default;
    // Unregisters the measurer when it is the registered one.
    virtual ~CatalogueModelDimensions() {
        if (instance_ == this) instance_ = nullptr;
    }
    CatalogueModelDimensions(const CatalogueModelDimensions&) = delete;
    CatalogueModelDimensions& operator=(const CatalogueModelDimensions&) = delete;

    static CatalogueModelDimensions* getInstance() { return instance_; }
    // Null unregisters.
    static void setInstance(CatalogueModelDimensions* dimensions) { instance_ = dimensions; }

    // The extent of the model "Database/Models/<objectId>.mod" in the current length unit.
    virtual std::string modelDimensionsText(const std::string& objectId) = 0;

private:
    static inline CatalogueModelDimensions* instance_ = nullptr;
};

} // namespace core
