/*
 * Forwards a catalogue model's size text request to ObjectEntity's static measurer, unchanged.
 */
#include "Core/Entities/ObjectModelDimensions.h"

#include "Core/Entities/ObjectEntity.h"

namespace core {

std::string ObjectModelDimensions::modelDimensionsText(const std::string& objectId) {
    return ObjectEntity::modelDimensionsText(objectId);
}

} // namespace core
