// The object preview's model, orbit, framing and draw order. The frame itself (buffers,
// passes, post effects, copy) is in ObjectPreviewSceneFrame.cpp.
#include "Engine3D/Scene/ObjectPreviewScene.h"

#include <algorithm>
#include <cmath>

#include "Engine3D/Lights/Light.h"
#include "Engine3D/Materials/Material.h"
#include "Engine3D/Meshes/Mesh.h"
#include "Engine3D/Meshes/MeshManager.h"
#include "Engine3D/Meshes/SubMesh.h"
#include "Engine3D/Render/MeshKind.h"
#include "Engine3D/Render/PostEffectSAO.h"
#include "Engine3D/Render/Renderable.h"
#include "Engine3D/Render/ShaderProgram.h"
#include "Engine3D/Render/ShaderProgramManager.h"
#include "Engine3D/Render/VertexAttribute.h"
#include "Engine3D/Render/VertexData.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Math/Matrix4.h"
#include "Math/Transform3.h"
#include "Math/Units.h"

namespace engine3D {

namespace {

using Vector3f = math::Vector3<float>;
using Matrix4f = math::Matrix4<float>;

constexpr float kTwoPi = 6.2831855f;
// This is 0.1 radian short of π/2 (1.5707963). At a full quarter turn the viewing direction would
// be parallel to kUp, and lookAt could not derive a sideways axis from the two.
constexpr float kMaxPitch = 1.4707963f;
constexpr float kFovY = math::degreesToRadians(40.0f);
constexpr float kNear = 0.04f;
constexpr float kDefaultYaw = math::degreesToRadians(18.0f);
constexpr float kDefaultPitch = math::degreesToRadians(22.5f);
constexpr float kPitchFromBelow = math::degreesToRadians(-45.0f);
constexpr Vector3f kUp{0.0f, 0.0f, 1.0f};

// Boolean cut volumes and plan symbols belong to the plan and the wall booleans, never
// to the picture of the object.
bool isPreviewed(const Mesh& mesh) {
    // The kind comes from the mesh name alone, so renaming a mesh in a model can move it in or out
    // of both the picture and the framing.
    const SubMeshKind kind = meshKindFromName(mesh.getName());
    return !isBooleanMeshKind(kind) && !isTopViewMeshKind(kind) && !isBayTopViewMeshKind(kind);
}

// Moves the node to `position`, keeping its rotation and scale.
void setNodePosition(SceneNode& node, const Vector3f& position) {
    math::Transform3<float> transform = node.transform.get();
    // An unchanged position returns before set(), so the call updateCamera makes per frame for the
    // light node does not write the node again.
    if (transform.position == position) return;
    transform.position = position;
    node.transform.set(transform);
}

} // namespace

ObjectPreviewScene::ObjectPreviewScene() {
    mRootNode = std::make_unique<SceneNode>();
    mCameraNode = new SceneNode();
    mCameraNode->setParent(mRootNode.get());
    mModelNode = new SceneNode();
    mModelNode->setParent(mRootNode.get());
    // The light node hangs below the camera node rather than the root, so placeCamera moves the
    // light along without handling it.
    mLightNode = new SceneNode();
    mLightNode->setParent(mCameraNode);

    mLight = std::make_unique<Light>();
    mLight->name = "ObjectPreviewScene";
    mLight->setType(Light::eTypePoint);
    mLight->color = {1.0f, 1.0f, 1.0f};
    mLight->intensity = 1.0f;
    // Starting values: updateCamera replaces them, from the camera distance, once a model with a
    // drawn part is framed.
    mLight->attenuation = {0.04f, 0.02f, 0.01f};
    mLight->setCastShadows(true);
    mLightNode->attachMovableObject(mLight.get());

    mCamera = std::make_unique<Camera>();
    mCamera->setFovY(kFovY);
    mCameraNode->attachMovableObject(mCamera.get());

    mSAO = std::make_unique<PostEffectSAO>();
    mSAO->setCamera(mCamera.get());
    mSAO->mEnabled = false;
    // Being first in the list, it runs before the effects appended by addPostEffect. The list
    // holds plain pointers; mSAO keeps the ownership.
    mPostEffects.push_back(mSAO.get());

    mFullScreenQuad = std::make_unique<VertexData>(
        vertexAttributeBit(eVertexAttributePosition2D) | vertexAttributeBit(eVertexAttributeTexCoord0),
        GL_TRIANGLES, GL_STATIC_DRAW, VertexDataOptions{.useGLBuffers = true});
    // mBufferRect is still empty here, so the quad gets texture coordinates from 0 to 1 until
    // updateRenderTargetBuffers rebuilds it for a real rectangle.
    buildFullScreenQuad();
    // A missing or broken copy program is logged by the manager and copies nothing.
    mCopyProgram = ShaderProgramManager::getInstance().loadProgram("Shader/DiffuseTextureDirect.vsh",
                                                                   "Shader/DiffuseTexture.fsh");
    // These are bare names; attachMainBuffers and resolveMultisampling give them their attachments
    // during a frame.
    glGenFramebuffers(1, &mMainFramebuffer);
    glGenFramebuffers(1, &mResolveFramebuffer);
}

ObjectPreviewScene::~ObjectPreviewScene() {
    // The renderables go first, while the layer, the model node and the light they were given
    // still exist. The effect list is emptied before mSAO is destroyed, so it is not left holding
    // a dangling pointer. The glDelete calls need the GL context current.
    deleteModelRenderables();
    deleteRenderTargetBuffers();
    glDeleteFramebuffers(1, &mMainFramebuffer);
    glDeleteFramebuffers(1, &mResolveFramebuffer);
    if (mCopyProgram) ShaderProgramManager::getInstance().release(mCopyProgram);
    mFullScreenQuad.reset();
    mPostEffects.clear();
    mSAO.reset();
    // The light and camera leave their nodes as they go; the root takes its subtree.
    mLight.reset();
    mCamera.reset();
    mRootNode.reset();
}

void ObjectPreviewScene::setSSAOEnabled(bool enabled) {
    mSAO->mEnabled = enabled;
}

void ObjectPreviewScene::addRenderable(Renderable* renderable, std::uint16_t mask) {
    if ((mask & 1u) != 0) mRenderables.append(renderable, 32);
}

void ObjectPreviewScene::removeRenderable(Renderable* renderable, std::uint16_t mask) {
    if ((mask & 1u) != 0) mRenderables.remove(renderable);
}

void ObjectPreviewScene::removePostEffect(PostEffect* effect) {
    // Takes out every occurrence of the pointer, so an effect added twice is gone after one call;
    // an unknown pointer changes nothing.
    mPostEffects.erase(std::remove(mPostEffects.begin(), mPostEffects.end(), effect), mPostEffects.end());
}

void ObjectPreviewScene::deleteModelRenderables() {
    // Each renderable leaves the layer and its node as it is destroyed.
    mModelRenderables.clear();
    // Empties the layer of whatever is left, including renderables that others put there through
    // addRenderable.
    mRenderables.setCount(0);
    mRenderables.shrinkToFit();
}

void ObjectPreviewScene::setModel(const std::string& path, bool viewFromBelow, const HidePredicate& hide) {
    // Only the path is compared: a different `hide` or `viewFromBelow` with the same path has no
    // effect, and the orbit the user has turned to is kept.
    if (path == mModelPath) return;
    deleteModelRenderables();
    mModelPath = path;
    mMeshes.clear();
    // The box starts empty and grows by merging below. If it stays empty, updateCamera leaves the
    // camera where it was.
    mModelBox = math::AABB3<float>();
    if (!path.empty()) {
        if (MeshManager* manager = MeshManager::getInstance()) manager->loadModel("default", path, mMeshes);
        for (Mesh* mesh : mMeshes) {
            // An empty std::function tests false and hides nothing; calling it would throw
            // std::bad_function_call.
            const bool hidden = hide && hide(mesh);
            const bool previewed = isPreviewed(*mesh);
            for (const std::unique_ptr<SubMesh>& subMesh : mesh->getSubMeshes()) {
                auto renderable = std::make_unique<Renderable>(mesh->getName() + "_" + subMesh->getName());
                renderable->setVertexData(subMesh->getVertexData(), false);
                renderable->setMaterial(subMesh->getMaterial());
                mModelNode->attachMovableObject(renderable.get());
                if (hidden) renderable->setEnabled(false);
                renderable->addLight(mLight.get());
                // The reference stays valid after the move on the next line, because moving a
                // unique_ptr does not move the object it points to.
                Renderable& made = *renderable;
                mModelRenderables.push_back(std::move(renderable));
                // Cut volumes and plan symbols stop here: they stay in mModelRenderables but get
                // no scene or layer and do not widen the box. Meshes hidden by the predicate are
                // merely disabled and go on through the steps below.
                if (!previewed) continue;

                made.setScene(this);
                made.setRenderLayers(1);
                if (const std::shared_ptr<Material>& material = made.getMaterial()) {
                    material->setAmbientRatio(0.55f);
                    material->setFilter(Material::eFilterNoLightAttenuation);
                }
                // The transform is brought up to date first, because the box merged next is the
                // world box and depends on it.
                made.updateTransform();
                mModelBox.merge(made.getBoundingBox());
            }
        }
        setNodePosition(*mModelNode, {0.0f, 0.0f, 0.0f});
    }
    // This also runs for an empty path, so clearing the model returns the orbit to its default.
    if (mResetOrbitOnModelChange) resetOrbit(viewFromBelow);
}

void ObjectPreviewScene::resetOrbit(bool viewFromBelow) {
    mYaw = kDefaultYaw;
    mPitch = viewFromBelow ? kPitchFromBelow : kDefaultPitch;
}

void ObjectPreviewScene::pointerPressed(int, int, int, const math::Vector2<int>& position) {
    mLastPointerPosition = position;
}

void ObjectPreviewScene::pointerReleased(int, int, int, const math::Vector2<int>& position) {
    mLastPointerPosition = position;
}

void ObjectPreviewScene::pointerDragged(int, int buttonsHeld, int, const math::Vector2<int>& position) {
    // buttonsHeld is a bit mask and bit 0 is the turning button; other buttons may be held with
    // it.
    if ((buttonsHeld & 1) != 0) {
        // One pixel turns by 2/180 radian, so 90 pixels to the right lower the yaw by 1 radian:
        // from 0.5 it goes to −0.5, and adding 2π gives about 5.783.
        const int dx = position.x - mLastPointerPosition.x;
        const int dy = position.y - mLastPointerPosition.y;
        // A step across 0 or 2π keeps what is left of it, so the model turns on evenly.
        mYaw = std::fmod(mYaw + static_cast<float>(dx) * 2.0f / -180.0f, kTwoPi);
        if (mYaw < 0.0f) mYaw += kTwoPi;
        if (mYaw >= kTwoPi) mYaw = 0.0f; // a tiny negative remainder rounds up to 2π
        // Pitch stops at its limits instead of wrapping, so the camera cannot pass over the pole
        // and turn the picture upside down.
        mPitch = std::clamp(mPitch + static_cast<float>(dy) * 2.0f / 180.0f, -kMaxPitch, kMaxPitch);
    }
    // Updated even when nothing was turned, so the next drag measures from here and the model does
    // not jump.
    mLastPointerPosition = position;
}

// Runs before sortRenderables, whose order depends on the program each material holds.
void ObjectPreviewScene::updateShaderPrograms() {
    for (Renderable* renderable : mRenderables)
        if (const std::shared_ptr<Material>& material = renderable->getMaterial())
            material->updateShaderProgram();
}

void ObjectPreviewScene::placeCamera(const Vector3f& target) {
    math::Transform3<float> transform = mCameraNode->transform.get();
    // mOrbitDirection has length 1, so the camera ends up exactly mDistance from the target.
    transform.lookAt(target + mOrbitDirection * mDistance, target, kUp);
    mCameraNode->transform.set(transform);
}

// Perspective spreads the near corners more than the far ones, so a box aimed at by its centre
// looks off-centre. This averages the eight projected corners and carries the average back into
// the world. The camera must already be placed, with its near and far planes set.
Vector3f ObjectPreviewScene::projectedBoxCentre() {
    const Matrix4f& view = mCamera->getViewMatrix();
    Frustum& frustum = mCamera->getFrustum();
    // updateCamera has just changed near and far, so the projection is recomputed before it is
    // read.
    frustum.updateMatrices();
    const Matrix4f& projection = frustum.getProjection();
    Vector3f sum{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) sum += projection.transformPoint(view.transformPoint(mModelBox.corner(i)));
    const Vector3f average = sum / 8.0f;
    // inverse() gives the zero matrix for a singular matrix; the preview's never is: the
    // rectangle is not empty (a positive aspect) and near (0.04) stays below far (at least 1).
    const Matrix4f inverseProjection = Matrix4f::inverse(projection, 0.0f);
    const Matrix4f inverseView = Matrix4f::inverse(view, 0.0f);
    return inverseView.transformPoint(inverseProjection.transformPoint(average));
}

void ObjectPreviewScene::updateCamera() {
    const float cosPitch = std::cos(mPitch);
    // The default orbit (yaw 18°, pitch 22.5°) gives about (0.285, −0.879, 0.383): in front,
    // slightly to the right and above. It is computed before the early return, so
    // getOrbitDirection follows the angles even without a model.
    mOrbitDirection = {cosPitch * std::sin(mYaw), -cosPitch * std::cos(mYaw), std::sin(mPitch)};
    // Without a drawn part there is nothing to frame: the centre of an empty box is not a
    // number, and the camera would be lost there for every later model.
    if (mModelPath.empty() || mModelBox.isEmpty()) return;

    const float diagonal = mModelBox.size().length();
    float fov = mCamera->getFovY();
    const float aspect = mCamera->getAspect();
    // A narrow view frames with a proportionally narrower angle, so tall views keep the
    // model whole.
    if (aspect <= 1.0f) fov *= aspect;
    // Half the diagonal seen under half the angle. At 40° a diagonal of 2 gives 1 / tan 20° ≈
    // 2.75; with aspect 0.5 the angle is 20° and the distance 1 / tan 10° ≈ 5.67.
    mDistance = (diagonal / 2.0f) / std::tan(fov / 2.0f);
    placeCamera(mModelBox.center());
    mCamera->setFar(mDistance + 2.0f * diagonal + 1.0f);
    mCamera->setNear(kNear);
    // The second placement keeps direction and distance and shifts only the target, so the camera
    // slides without turning. It needs the first placement and the planes set above.
    placeCamera(projectedBoxCentre());

    // t runs from 0 at distance 1.86 to 1 at 11.35, and the clamp holds the end values outside. At
    // 6.605, t is 0.5 and the attenuation (0.265, 0.04, 0.003).
    const float t = std::clamp((mDistance - 1.86f) / 9.49f, 0.0f, 1.0f);
    mLight->attenuation = {0.5f - 0.47f * t, 0.02f + 0.04f * t, 0.005f - 0.004f * t};
    setNodePosition(*mLightNode, {0.0f, 0.0f, 0.0f});
}

void ObjectPreviewScene::sortRenderables(const Vector3f& eye) {
    for (Renderable* renderable : mRenderables) {
        const Material* material = renderable->getMaterial().get();
        // Transparent renderables need a distance measured from this frame's eye, since their
        // drawing order follows it.
        if (material && material->isTransparent()) renderable->updateSortDistance(eye);
    }
    const auto before = [](const Renderable* a, const Renderable* b) {
        const Material* ma = a->getMaterial().get();
        const Material* mb = b->getMaterial().get();
        const bool aTransparent = ma && ma->isTransparent();
        const bool bTransparent = mb && mb->isTransparent();
        // Opaque ones come first, so that transparent ones blend over a finished background. A
        // renderable without a material counts as opaque.
        if (aTransparent != bTransparent) return bTransparent;
        // Farther first, as blending needs: of two panes at 5 and 3, the one at 5 is drawn first.
        if (a->sortDistance != b->sortDistance) return a->sortDistance > b->sortDistance;
        // Between equal distances, renderables sharing a program, lights and textures end up next
        // to each other, which saves state changes. A missing material or program counts as 0.
        const GLuint pa = ma && ma->getShaderProgram() ? ma->getShaderProgram()->getGLName() : 0;
        const GLuint pb = mb && mb->getShaderProgram() ? mb->getShaderProgram()->getGLName() : 0;
        if (pa != pb) return pa < pb;
        if (a->getLightListKey() != b->getLightListKey()) return a->getLightListKey() < b->getLightListKey();
        const uint64_t ta = ma ? ma->getTexturesKey() : 0;
        const uint64_t tb = mb ? mb->getTexturesKey() : 0;
        if (ta != tb) return ta < tb;
        const float ca = ma ? ma->getShadowCosTheta() : 0.0f;
        const float cb = mb ? mb->getShadowCosTheta() : 0.0f;
        return ca < cb;
    };
    std::sort(mRenderables.data(), mRenderables.data() + mRenderables.count(), before);
}

} // namespace engine3D
