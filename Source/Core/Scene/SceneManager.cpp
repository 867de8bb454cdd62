/*
 * Builds and dismantles the editing scene, and answers questions about recent names, constraint
 * surfaces and the plan's scale. The constructor publishes the object first, then makes the engine
 * scene, hangs the nodes under its root, and adds the managers and finally the grips. The
 * destructor takes grips and nodes off that root before the engine scene goes, because several of
 * them are owned here and not by the root. The recent lists share one insertion routine that keeps
 * their order and length. The constraint queries read one stored property and compare element
 * pointers.
 */
#include "Core/Scene/SceneManager.h"

#include <algorithm>
#include <limits>

#include "Architecture/Objects/Object.h"
#include "Architecture/Walls/Node.h"
#include "Core/Entities/ArchitectureSite.h"
#include "Core/Entities/Background.h"
#include "Core/Entities/Grid.h"
#include "Core/Entities/ObjectCotationEntity.h"
#include "Core/Entities/TranslateGrip.h"
#include "Core/Entities/TranslateGripWall.h"
#include "Core/Entities/TranslateGripWire.h"
#include "Core/Scene/ArchitectureSiteManager.h"
#include "Core/Scene/DayTimeManager.h"
#include "Core/Scene/EditorCameraFactory.h"
#include "Core/Scene/LightManager.h"
#include "Core/Scene/ObjectGrips.h"
#include "Core/Scene/RoomGrips.h"
#include "Core/Scene/WallGrips.h"
#include "Core/Scene/WireGrips.h"
#include "Core/SettingsSource.h"
#include "Core/SkinManager.h"
#include "Engine3D/Render/PostEffectLightScattering.h"
#include "Engine3D/Render/PostEffectSAO.h"
#include "Engine3D/Render/RenderTarget.h"
#include "Engine3D/Scene/ArchitectureScene.h"
#include "Engine3D/SceneGraph/Camera.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/PlatformSpecifications.h"

namespace core {

namespace {

// Null when there is no editor host; pixelsPerUnit then works with a height of 0.
const engine3D::RenderTarget* renderTarget() {
    EditorHost* host = EditorHost::getInstance();
    return host != nullptr ? host->getRenderTarget() : nullptr;
}

// Tells the grip it leaves the scene, then deletes it.
template <typename Grip> void releaseGrip(Grip*& grip) {
    // The pointer comes by reference, so the owner's field is null afterwards and a second call on
    // it does nothing.
    if (grip == nullptr) return;
    grip->onDetached();
    delete grip;
    grip = nullptr;
}

} // namespace

// The three grip holders are made before the instance is published, because roomMoveGrip and
// wallGripExtent dereference theirs unchecked. An entity asking for the room handle during
// construction gets null until it is made.
SceneManager::SceneManager()
    : Entity(eTypeElement), mWallGrips(std::make_unique<WallGrips>()),
      mRoomGrips(std::make_unique<RoomGrips>()), mWireGrips(std::make_unique<WireGrips>()) {
    // Everything built below may already ask for the scene manager.
    sInstance = this;
    // Both bases have their own setInstance, so each call names its base.
    EntityScene::setInstance(this);
    CatalogueRecentItems::setInstance(this);
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        creationVersionCode = facade->getVersionCode();
    EditorHost* host = EditorHost::getInstance();

    mArchitectureScene = std::make_unique<engine3D::ArchitectureScene>();
    if (host != nullptr) {
        host->setArchitectureScene(mArchitectureScene.get());
        host->addScene(mArchitectureScene.get());
    }
    // Read only now: before mArchitectureScene exists rootNode returns null, and the nodes below
    // would stay without a parent.
    engine3D::SceneNode* root = rootNode();

    mBackground = new Background();
    mBackgroundNode = new engine3D::SceneNode("");
    if (root != nullptr) mBackgroundNode->setParent(root);
    mBackgroundNode->attachMovableObject(mBackground);

    mArchitectureSiteManager = std::make_unique<ArchitectureSiteManager>(root);
    mCameraManager = EditorCameraFactory::make();

    mGridNode = new engine3D::SceneNode("");
    // The grid receives a manager still under construction: the site manager exists by now, but
    // the light manager, the day-time manager and the object grips do not.
    mGrid = new Grid(*this);
    mGridNode->attachMovableObject(mGrid);
    if (root != nullptr) mGridNode->setParent(root);

    mLightManager = std::make_unique<LightManager>(*this);

    mDayTimeManager = std::make_unique<DayTimeManager>();
    mDayTimeManager->setScene(mArchitectureScene.get());
    mDayTimeManager->getLightScattering().setSunLight(
        mArchitectureScene ? mArchitectureScene->getActiveSunLight() : nullptr);

    // The camera can be null here. The scene's camera is then left alone, while both day-time
    // effects are still given the null.
    engine3D::Camera* camera = mCameraManager ? mCameraManager->getCamera() : nullptr;
    if (mArchitectureScene && camera != nullptr) {
        mArchitectureScene->setCamera(camera);
        if (engine3D::SceneNode* cameraNode = mCameraManager->getCameraNode()) cameraNode->setParent(root);
    }
    mDayTimeManager->getLightScattering().setCamera(camera);
    mDayTimeManager->getSAO().setCamera(camera);
    // The same figure that pixelsPerUnit assumes as the ortho size when there is no camera
    // manager.
    if (mCameraManager) mCameraManager->setOrthoZoom(20.0f);

    mObjectGrips = std::make_unique<ObjectGrips>();
    // Registered before onAttached runs, so that code asking for the grips' owner while they
    // attach finds it.
    ObjectGripOwner::setInstance(mObjectGrips.get());
    if (root != nullptr) root->attachMovableObject(mObjectGrips.get());
    mObjectGrips->onAttached();

    // The wall tabs and the wire handles hang from no node until a selection places them.
    mWallGrips->gripA = new TranslateGripWall(*this, 0);
    mWallGrips->gripA->onAttached();
    // Side 1; wallGripExtent measures only the side 0 tab made above.
    mWallGrips->gripB = new TranslateGripWall(*this, 1);
    mWallGrips->gripB->onAttached();

    mRoomGrips->gripNode = new engine3D::SceneNode("");
    if (root != nullptr) mRoomGrips->gripNode->setParent(root);
    mRoomGrips->grip = new TranslateGrip(TranslateGrip::eKindAll, RoomGrips::kImage, RoomGrips::kSize);
    // Set before the handle joins its node, so that nothing in the scene meets it under another
    // kind.
    mRoomGrips->grip->kind = eTypeRoomMoveGrip;
    mRoomGrips->gripNode->attachMovableObject(mRoomGrips->grip);
    mRoomGrips->grip->onAttached();

    mWireGrips->gripA = new TranslateGripWire(0);
    mWireGrips->gripA->onAttached();
    mWireGrips->gripB = new TranslateGripWire(1);
    mWireGrips->gripB->onAttached();
}

SceneManager::~SceneManager() {
    if (EditorHost* host = EditorHost::getInstance()) host->removeScene(mArchitectureScene.get());
    mDayTimeManager->setScene(nullptr);
    // The camera's node belongs to the camera manager: it only leaves the scene.
    if (mCameraManager)
        if (engine3D::SceneNode* cameraNode = mCameraManager->getCameraNode()) cameraNode->setParent(nullptr);
    if (mArchitectureScene) mArchitectureScene->setCamera(nullptr);
    // The grips' nodes hang under the scene's root, which goes below.
    mObjectGrips->onDetached();
    // The grips are owned here but hang on a node; detaching them first keeps that node from
    // holding a deleted object.
    if (engine3D::SceneNode* holder = mObjectGrips->sceneNode.mutableValue())
        holder->detachMovableObject(mObjectGrips.get());
    mObjectGrips.reset();

    releaseGrip(mWallGrips->gripA);
    releaseGrip(mWallGrips->gripB);
    releaseGrip(mRoomGrips->grip);
    // The node hangs under the scene's root, which would delete it again.
    mRoomGrips->gripNode->setParent(nullptr);
    delete mRoomGrips->gripNode;
    mRoomGrips->gripNode = nullptr;
    releaseGrip(mWireGrips->gripA);
    releaseGrip(mWireGrips->gripB);
    delete mGrid;
    mGrid = nullptr;
    delete mBackground;
    mBackground = nullptr;
    // The nodes hang under the scene's root, which would delete them again.
    mGridNode->setParent(nullptr);
    delete mGridNode;
    mGridNode = nullptr;
    mBackgroundNode->setParent(nullptr);
    delete mBackgroundNode;
    mBackgroundNode = nullptr;
    // Reset by hand because members are otherwise destroyed in reverse order of declaration, which
    // would delete the architecture scene before the camera, site and day-time managers. Here the
    // scene goes last.
    mLightManager.reset();
    mCameraManager.reset();
    mDayTimeManager.reset();
    mArchitectureSiteManager.reset();
    mArchitectureScene.reset();
    // The registrations last until here, so that the objects deleted above can still reach the
    // scene. Each is cleared only while it still names this object.
    if (EntityScene::getInstance() == this) EntityScene::setInstance(nullptr);
    if (CatalogueRecentItems::getInstance() == this) CatalogueRecentItems::setInstance(nullptr);
    sInstance = nullptr;
}

void SceneManager::clear() {
    // Nothing else is reset here: the recent lists and the stored versions stay as they are.
    mArchitectureSiteManager->closeSite();
}

engine3D::SceneNode* SceneManager::rootNode() {
    return mArchitectureScene ? mArchitectureScene->getRootNode() : nullptr;
}

Entity* SceneManager::roomMoveGrip() {
    return mRoomGrips->grip;
}

float SceneManager::wallGripExtent() {
    return mWallGrips->gripA != nullptr ? mWallGrips->gripA->visibleLength() : 0.0f;
}

engine3D::Light* SceneManager::sunLight() {
    return mArchitectureScene ? mArchitectureScene->getSunLight() : nullptr;
}

ArchitectureSite* SceneManager::currentSite() {
    return mArchitectureSiteManager ? mArchitectureSiteManager->site.get() : nullptr;
}

// ---- Recent lists ----

void SceneManager::addRecent(ERecentList list, const std::string& name) {
    // The list's value is the index into mRecent, which has three slots; a further kind of list
    // needs a further slot.
    std::vector<std::string>& names = mRecent[static_cast<std::size_t>(list)];
    const auto found = std::find(names.begin(), names.end(), name);
    // Removing the old entry first keeps a name from appearing twice: adding b to a, b, c gives b,
    // a, c.
    if (found != names.end()) names.erase(found);
    names.insert(names.begin(), name);
    // A 41st name pushes out the last one, which is the oldest.
    if (names.size() > kMaxRecentNames) names.resize(kMaxRecentNames);
}

void SceneManager::addRecentMaterial(const std::string& name) {
    addRecent(eRecentMaterials, name);
}

void SceneManager::addRecentObject(const std::string& name) {
    addRecent(eRecentObjects, name);
}

void SceneManager::addRecentJoinery(const std::string& name) {
    addRecent(eRecentJoineries, name);
}

const std::vector<std::string>& SceneManager::recentNames(ERecentList list) {
    // A reference to the live list, so later additions show through it.
    return mRecent[static_cast<std::size_t>(list)];
}

void SceneManager::setRecentNames(ERecentList list, const std::vector<std::string>& names) {
    // Through the add operation, oldest last, so that the list's rules hold for any input.
    std::vector<std::string>& kept = mRecent[static_cast<std::size_t>(list)];
    kept.clear();
    // Adding c, then b, then a restores a, b, c. Of equal names the first position wins: a, b, a
    // becomes a, b. Beyond the limit the names at the front of the input stay.
    for (auto it = names.rbegin(); it != names.rend(); ++it) addRecent(list, *it);
}

// ---- Constraint surfaces ----

void SceneManager::setConstraintSurfaces(const std::vector<arch::ConstraintSurface>& surfaces) {
    // The stored property compares element by element and tells its readers only of a change.
    constraintSurfaces.set(surfaces);
}

bool SceneManager::hasConstraintSurfaceOfElement(const arch::Element* element) {
    const std::vector<arch::ConstraintSurface>& surfaces = constraintSurfaces.get();
    return std::any_of(surfaces.begin(), surfaces.end(), [element](const arch::ConstraintSurface& surface) {
        // The same pointer is required, not an equal element; a null argument matches a surface
        // that has no element.
        return surface.element == element;
    });
}

bool SceneManager::hasConstraintSurfaceOf(arch::Node* node) {
    // Converting to the base pointer needs the full type of the node, hence the include of its
    // header.
    return hasConstraintSurfaceOfElement(node);
}

bool SceneManager::objectHasConstraintSurface(arch::Object* object) {
    return hasConstraintSurfaceOfElement(object);
}

// ---- Sizes and the device ----

float SceneManager::pixelsPerUnit(int targetHeight, float orthoSize, bool metric, double pixelRatio,
                                  double screenScale) {
    const double height = metric ? targetHeight : targetHeight * 0.3048;
    // The height is a double, so nothing is cut to whole numbers before the cast. 1000 pixels,
    // ortho size 20, pixel ratio 1 and screen scale 2 give 25 per metre, or 7.62 per foot. The
    // three divisors must not be 0.
    return static_cast<float>(height / orthoSize / pixelRatio / screenScale);
}

float SceneManager::pixelsPerUnit() {
    const engine3D::RenderTarget* target = renderTarget();
    SettingsSource* settings = SettingsSource::getInstance();
    SkinManager* skin = SkinManager::getInstance();
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const float orthoSize = mCameraManager ? mCameraManager->getOrthoSize() : 20.0f;
    // Each missing service has a substitute: no target gives height 0 and so a result of 0, no
    // settings means metric, and no skin or facade divides by 1.
    return pixelsPerUnit(target != nullptr ? target->getHeight() : 0, orthoSize,
                         settings == nullptr || settings->getInMeters(),
                         skin != nullptr ? skin->getPointScale() : 1.0,
                         facade != nullptr ? facade->getScreenScale() : 1.0);
}

Entity* SceneManager::distanceDimensionForAxis(int axis) {
    // The object grips are made late in the constructor and deleted early in the destructor, so an
    // entity may ask while there are none.
    return mObjectGrips ? mObjectGrips->distanceCotation(axis) : nullptr;
}

bool SceneManager::isLowMemoryDevice() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Without a facade the memory is unknown and the device counts as having enough; exactly 1024
    // MB does too.
    return facade != nullptr && isLowMemory(facade->getPhysicalMemory());
}

} // namespace core
