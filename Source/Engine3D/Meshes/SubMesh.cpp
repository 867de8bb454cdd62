/*
 * Builds a sub-mesh in one of two ways: at once from vertex arrays, or empty and then filled by
 * loadFromMessage, which looks up the material and creates the vertex data. Until that call an
 * empty one has neither material nor vertex data, so users of either must allow for null.
 */
#include "Engine3D/Meshes/SubMesh.h"

#include "Engine3D/Materials/Material.h"
#include "Engine3D/Materials/MaterialsLibrary.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Render/RenderEngine.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/Logger.h"
#include "Utilities/StringHelper.h"

namespace engine3D {

namespace {

constexpr VertexDataOptions kOwnBuffers{.useGLBuffers = true, .sharedIndexBuffer = false};

} // namespace

SubMesh::SubMesh(Mesh* owner, const std::string& name) : mName(name), mOwner(owner) {}

SubMesh::SubMesh(Mesh* owner, const std::string& name, uint32_t attributeMask, GLenum primitiveMode,
                 std::size_t vertexCount, const void* vertices, std::size_t indexCount,
                 const uint16_t* indices, const std::shared_ptr<Material>& material)
    : mName(name), mOwner(owner), mMaterial(material),
      mVertexData(std::make_unique<VertexData>(attributeMask, primitiveMode, GL_STATIC_DRAW, kOwnBuffers)) {
    mVertexData->setData(vertexCount, vertices, indexCount, indices);
}

// Defined here, where VertexData is complete, as its unique_ptr requires.
SubMesh::~SubMesh() {
    mVertexData.reset();
    mMaterial.reset();
}

void SubMesh::loadFromMessage(const proto::engine3D::SubMesh& message, const std::string& modelStem,
                              const MaterialsLibrary& library) {
    mName = message.name();
    const std::string& materialName = message.default_material();
    // Only the model stem is lower-cased; the material name keeps its case, so it must match the
    // library's spelling.
    mMaterial =
        library.find(MaterialsLibrary::makeKey(utilities::StringHelper::toLower(modelStem), materialName));
    // A missing material does not stop the load: the geometry below is still read. The owner may
    // be null, hence the empty name in the log line.
    if (!mMaterial) {
        VMR_LOG_INFO("Can't load material \"%s\" of mesh \"%s\"", materialName.c_str(),
                     mOwner ? mOwner->getName().c_str() : "");
    } else if (const RenderEngine* engine = RenderEngine::getInstance();
               engine && (engine->getFeatureFlags() & RenderEngine::eFeatureNormalMaps) == 0) {
        // The lighting variants without normal maps would still bind it: drop it at the source.
        mMaterial->setTexture(1, nullptr);
    }
    // Replaces any earlier vertex data, so pointers from getVertexData do not survive a second
    // load.
    mVertexData = std::make_unique<VertexData>(0, 0, GL_STATIC_DRAW, kOwnBuffers);
    mVertexData->loadFromMessage(message.vertexdata());
}

// Without vertex data `out` is left as it was.
void SubMesh::getTrianglePositions(std::vector<math::Vector3<float>>& out) const {
    if (mVertexData) mVertexData->getTrianglePositions(out);
}

} // namespace engine3D
