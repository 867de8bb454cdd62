/*
 * Merges the five model families into one map, shared by reference with callers.
 */
#include "DataGenerator/ObjectModels.h"

namespace tools {

const std::map<std::string, ModelFunction>& objectModels() {
    // Built on the first call; C++ initialises it once even across threads.
    static const std::map<std::string, ModelFunction> kModels = [] {
        std::map<std::string, ModelFunction> models;
        addJoineryModels(models);
        addRoofModels(models);
        addFurnitureModels(models);
        addRoomModels(models);
        addOutdoorModels(models);
        return models;
    }();
    return kModels;
}

} // namespace tools
