#pragma once
// Generates the shipped data that is drawn rather than authored, from the catalogue
// tables: for every material row its texture (and normal map), browser thumbnail and
// material file; for every object row the model source (OBJ + MTL) of its model and of
// its preview, which the model baker then turns into ".mod" and ".matl" files.
//
// Everything is deterministic: the same tables and code give the same files. One thread.

#include <string>

#include "DataGenerator/ModelBuilder.h"

namespace tools {

class DataGenerator {
public:
    // `dataFolder` is the resource folder (it holds Database/objects.csv and
    // materials.csv and receives the textures and material files); model sources go to
    // `sourceFolder`.
    DataGenerator(std::string dataFolder, std::string sourceFolder);

    // False, with the reason in `error`, when a table cannot be read, a row has no
    // drawing, or a file cannot be written.
    bool generateMaterials(std::string* error);
    bool generateModelSources(std::string* error);

    // The model of an object: built, centred in x and y unless its constraint type is 2
    // or 10 (wall objects keep the wall's line at y = 0). False for an unknown id.
    static bool buildObjectModel(const std::string& id, int constraintType, ModelBuilder& builder);
    // Drops what the preview does not draw: booleans, top views and bay top views.
    static void makePreview(ModelBuilder& builder);

private:
    std::string mDataFolder;
    std::string mSourceFolder;
};

} // namespace tools
