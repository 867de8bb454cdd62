// The export scene's life and its root transform; the OBJ export itself is in
// SceneExporterObj.cpp.
#include "Core/Export/SceneExporter.h"

#include <cmath>

#include <assimp/material.h>
#include <assimp/scene.h>

namespace core {

SceneExporter::SceneExporter() : scene(new aiScene()), rootNode(new aiNode()) {
    scene->mFlags = 0;
    scene->mRootNode = rootNode;
}

// aiScene's destructor frees the root node with its children, every mesh with its arrays
// and every material.
SceneExporter::~SceneExporter() {
    delete scene;
}

void SceneExporter::setRootRotationX(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    rootNode->mTransformation = aiMatrix4x4(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}

void SceneExporter::setRootScale(float factor) {
    rootNode->mTransformation = aiMatrix4x4(factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, 1);
}

int SceneExporter::findMaterialByName(const std::string& name) const {
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        aiString found;
        if (scene->mMaterials[i]->Get(AI_MATKEY_NAME, found) == AI_SUCCESS && name == found.C_Str())
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace core
