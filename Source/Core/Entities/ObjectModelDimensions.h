#pragma once
// The catalogue's measurer of models: the object records ask it for the size text of a
// catalogue model, which the object entities compute by loading the model
// (ObjectEntity::modelDimensionsText).
//
// The application makes one and registers it with CatalogueModelDimensions::setInstance
// at start-up; its destructor unregisters it. Main thread, with the engine's GL context
// current (the model is loaded through the mesh manager).

#include <string>

#include "Core/Catalogue/CatalogueModelDimensions.h"

namespace core {

class ObjectModelDimensions : public CatalogueModelDimensions {
public:
    // The size text of "Database/Models/<objectId>.mod"; empty for a model without meshes.
    std::string modelDimensionsText(const std::string& objectId) override;
};

} // namespace core
