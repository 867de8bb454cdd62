// The Application's operations besides the frame loop and the editing state: unit texts
// and wall limits, the pipette and the overlay colour, favourites, images and imports,
// exports and the model-service upload, the number fields of dimension edits, error
// pop-ups, cache dumps and analytics events.
#include <algorithm>
#include <any>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <utility>

#include "Core/Application/Application.h"
#include "Core/Application/Settings.h"
#include "Core/Localization.h"
#include "Core/Projects/ProjectManager.h"
#include "Engine3D/Materials/MaterialManager.h"
#include "Engine3D/Render/TextureManager.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ImagePaths.h"
#include "GUI/Bindings/Internal/CoreAccess.h"
#include "GUI/Bindings/Internal/Existing.h"
#include "GUI/Bindings/Internal/VrFindings.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "Platform/Containment.h"
#include "Platform/ImageFile.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"

namespace bindings {

namespace {

// The core's colours are 0 to 255 each, (-1, -1, -1) for none.
constexpr float kNoColor = -1.0f;

std::optional<Rgb> colorOf(const math::Vector3<float>& scaled) {
    if (scaled.x == kNoColor && scaled.y == kNoColor && scaled.z == kNoColor) return std::nullopt;
    return Rgb{scaled.x / 255.0f, scaled.y / 255.0f, scaled.z / 255.0f};
}

// The favourites take colours from 0 to 1 and scale them; no colour is (-1, -1, -1) for
// adding, removing and asking alike, so that a favourite added without a colour is found
// and removed without one (and is not black).
math::Vector3<float> favoriteColor(const std::optional<Rgb>& color) {
    if (!color) return {kNoColor, kNoColor, kNoColor};
    return {color->red, color->green, color->blue};
}

PointF pointOf(const math::Vector2<float>& point) {
    return {point.x, point.y};
}

bool endsWithSvg(const std::string& path) {
    constexpr std::string_view kSuffix = ".svg";
    if (path.size() < kSuffix.size()) return false;
    return std::equal(
        kSuffix.begin(), kSuffix.end(), path.end() - static_cast<std::ptrdiff_t>(kSuffix.size()),
        [](char wanted, char given) { return wanted == std::tolower(static_cast<unsigned char>(given)); });
}

// A name that can only be one file of its folder: no separator, not "." or "..", no NUL.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

std::any sinkValue(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* integer = std::get_if<std::int32_t>(&value)) return *integer;
    if (const auto* real = std::get_if<float>(&value)) return *real;
    return static_cast<std::int32_t>(std::get<bool>(value) ? 1 : 0);
}

} // namespace

// ---- Units and wall limits ----

std::string Application::localizeDimensions(float meters) {
    return localizeDimensions(meters, existing(mCore->getSettings()).getInMeters());
}
std::string Application::localizeDimensions(float meters, bool inMeters) {
    return existing(mCore->getLocalization()).localizeDimensions(inMeters, meters);
}
std::string Application::localizeAreaSize(float squareMeters) {
    return localizeAreaSize(squareMeters, existing(mCore->getSettings()).getInMeters());
}
std::string Application::localizeAreaSize(float squareMeters, bool inMeters) {
    return existing(mCore->getLocalization()).localizeAreaSize(inMeters, squareMeters);
}
std::string Application::localizeLiquids(float liters) {
    return existing(mCore->getLocalization()).localizeLiquids(liters);
}
std::string Application::localizePaintPerformance(float squareMetersPerLiter) {
    return existing(mCore->getLocalization()).localizePaintPerformance(squareMetersPerLiter);
}
float Application::evaluateDimensions(const std::string& text) {
    return evaluateDimensions(text, existing(mCore->getSettings()).getInMeters());
}
float Application::evaluateDimensions(const std::string& text, bool inMeters) {
    return existing(mCore->getLocalization()).evaluateDimensions(text, inMeters);
}

// ---- Pipette and overlay colour ----

std::string Application::getLastMaterialPicked() {
    return mCore->getLastMaterialPicked();
}

std::optional<Rgb> Application::getLastOverlayColorIOSPicked() {
    return colorOf(mCore->getLastOverlayColorIOSPicked());
}

std::optional<Rgb> Application::getOverlayColor() {
    return colorOf(mCore->overlayColor());
}

void Application::setOverlayColor(std::optional<Rgb> color) {
    assertMainThread();
    float* value = mCore->overlayColorValue;
    if (!color) {
        std::fill(value, value + 3, kNoColor);
        return;
    }
    value[0] = static_cast<float>(static_cast<double>(color->red) * 255.0);
    value[1] = static_cast<float>(static_cast<double>(color->green) * 255.0);
    value[2] = static_cast<float>(static_cast<double>(color->blue) * 255.0);
    rememberOverlayColor(*color);
}

void Application::rememberOverlayColor(const Rgb& color) {
    if (std::find(mPreferedOverlayColors.begin(), mPreferedOverlayColors.end(), color) !=
        mPreferedOverlayColors.end())
        return;
    std::vector<Rgb> colors{color};
    if (!mPreferedOverlayColors.empty())
        colors.insert(colors.end(), mPreferedOverlayColors.begin(), mPreferedOverlayColors.end() - 1);
    setPreferedOverlayColors(std::move(colors));
}

// ---- Favourites ----

void Application::addFavoriteMaterial(const std::string& id, std::optional<Rgb> color, std::int32_t indexX,
                                      std::int32_t indexY) {
    mCore->addFavoriteMaterial(id, favoriteColor(color),
                               {static_cast<float>(indexX), static_cast<float>(indexY)});
}
void Application::removeFavoriteMaterial(const std::string& id, std::optional<Rgb> color) {
    mCore->removeFavoriteMaterial(id, favoriteColor(color));
}
std::int32_t Application::isFavoriteMaterial(const std::string& id, std::optional<Rgb> color) {
    return mCore->isFavoriteMaterial(id, favoriteColor(color));
}
void Application::addFavoriteObject(const std::string& id) {
    mCore->addFavoriteObject(id);
}
void Application::removeFavoriteObject(const std::string& id) {
    mCore->removeFavoriteObject(id);
}
std::int32_t Application::isFavoriteObject(const std::string& id) {
    return mCore->isFavoriteObject(id);
}

// ---- Images, captures and imports ----

platform::Image Application::loadImage(const std::string& name) {
    const std::string path = ImagePaths::resolve(name);
    if (path.empty() || endsWithSvg(path)) return {};
    return platform::ImageFile::loadPlatformImage(path);
}

void Application::takeScreenshot(const std::string& path) {
    mCore->takeScreenshot(path);
}
void Application::saveCurrentProjectThumbnail(bool) {
    // Whenever a project is current, whether or not it may be saved.
    mCore->saveCurrentProjectThumbnail(true);
}
void Application::importProject(const std::string& path, bool addImportedSuffix, bool open) {
    mCore->importProject(path, addImportedSuffix, open);
}
void Application::importDownloadedProject(const std::string& path, bool addImportedSuffix, bool open,
                                          const std::string& userId) {
    mCore->importDownloadedProject(path, addImportedSuffix, open, userId);
}
void Application::savePrintImage() {
    mCore->savePrintImage();
}
void Application::importPlan(const std::string& path, float widthInMeters, float heightInMeters,
                             float orientation) {
    mCore->importPlan(path, widthInMeters, heightInMeters, orientation);
}
void Application::importTexture(const std::string& path, float orientation) {
    mCore->importTexture(path, orientation);
}

void Application::deleteImportedTexture(const std::string& name) {
    core::ProjectManager* projects = mCore->getProjectManager();
    // The core deletes the files of this stem: a name that could reach another folder
    // must not get there.
    if (projects == nullptr || !isPlainFileName(name) ||
        !platform::containedPath(projects->getImportedTexturesPath(), name)) {
        VMR_LOG_ERROR("Refused to delete an imported texture: its name is not one file name of its folder");
        return;
    }
    mCore->deleteImportedTexture(name);
}

// ---- Exports and the model-service upload ----

void Application::export3DSceneForAR() {
    mCore->export3DSceneForAR();
}
std::string Application::exportLegoObj() {
    return mCore->exportLegoObj();
}
std::string Application::exportPrint3dObj(bool skipVegetation) {
    return mCore->exportPrint3dObj(skipVegetation);
}
bool Application::exportVRDatas() {
    return mCore->exportVRDatas();
}

std::vector<VrExportFinding> Application::validateExportVR() {
    return vrFindingsOf(mCore->validateExportVR());
}

// The callback set last. The core's uploader calls it through a function that shares it;
// it answers once, and a replaced one is disarmed, so a function the uploader still holds
// can never reach it.
struct Application::UploadCompletion {
    std::function<void(const std::string&, const std::string&)> callback;

    void finish(const std::string& uid, const std::string& uri) {
        // Taken first: the callback may set the next one.
        auto taken = std::exchange(callback, nullptr);
        if (taken) taken(uid, uri);
    }
};

void Application::uploadCurrentProjectToSketchfab() {
    assertMainThread();
    if (mCore->uploadCurrentProjectToSketchfab()) return;
    // The uploader tells nobody when it cannot start; the screen waiting for the answer
    // hears the failure's.
    if (mUploadCompletion) mUploadCompletion->finish(std::string(), std::string());
}

void Application::setSketchfabUploadCallback(
    std::function<void(const std::string& uid, const std::string& uri)> callback) {
    assertMainThread();
    if (mUploadCompletion) mUploadCompletion->callback = nullptr;
    mUploadCompletion = std::make_shared<UploadCompletion>();
    mUploadCompletion->callback = std::move(callback);
    mCore->setSketchfabUploadCallback(
        [completion = mUploadCompletion](const std::string& uid, const std::string& uri) {
            completion->finish(uid, uri);
        });
}

// ---- Dimension editing ----

bool Application::editCotationVisible() {
    return mCore->editCotationVisible();
}
PointF Application::editCotationPosition() {
    return pointOf(mCore->editCotationPosition());
}
float Application::editCotationValue() {
    return mCore->editCotationValue();
}
float Application::editCotationRangeMax() {
    return mCore->editCotationRangeMax();
}
void Application::editCotation(float value) {
    mCore->editCotation(value);
}
bool Application::editedWallCotationVisible() {
    return mCore->editedWallCotationVisible();
}
PointF Application::editedWallCotationPosition() {
    return pointOf(mCore->editedWallCotationPosition());
}
void Application::editWallCotation(float value) {
    mCore->editWallCotation(value);
}
void Application::finishWallCotationEdition() {
    mCore->finishWallCotationEdition();
}

// ---- Diagnostics and analytics ----

void Application::errorPopup(const std::string& title, const std::string& message) {
    existing(CoreAccess::getCppObject(getPlatformSpecifications()))
        .showErrorPopup(__FILE__, __LINE__, title, message);
}

void Application::dumpTextures() {
    engine3D::TextureManager::getInstance().dumpTextures();
}
void Application::dumpMaterials() {
    engine3D::MaterialManager::instance().dumpMaterials();
}

void Application::analyticsLogEvent(const std::string& name) {
    analyticsLogEvent(name, {});
}

void Application::analyticsLogEvent(const std::string& name,
                                    const std::map<std::string, AnalyticsValue>& params) {
    platform::AnalyticsParameters parameters;
    for (const auto& [key, value] : params) parameters.emplace(key, sinkValue(value));
    existing(CoreAccess::getCppObject(getPlatformSpecifications()))
        .analyticsLogEvent(name, parameters, false);
}

} // namespace bindings
