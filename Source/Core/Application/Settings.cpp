/*
 * Stores the user's preferences, tells listeners of changes and keeps them in one protobuf file.
 * Most setters pass through change(), which compares, stores and notifies, and then call save(),
 * which serialises everything and swaps the file in one step. loadFile() mends out-of-range values
 * first and then replays the message through those same setters, so listeners hear of loaded
 * values too. Until the host reports itself initialised, save() writes nothing, which keeps
 * construction and start-up loading from rewriting the file. The graphical quality is not stored:
 * it is computed from light scattering, ambient occlusion and the shadow count.
 */
#include "Core/Application/Settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Core/Application/SettingsHost.h"
#include "Core/SettingsListener.h"
#include "Core/SkinManager.h"
#include "Core/Tools/SelectionTool.h"
#include "Core/Tools/ToolManager.h"
#include "Core/core.pb.h"
#include "Engine3D/Lights/LightRegistry.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ProtobufLog.h"

namespace core {

namespace {

// Without a platform facade the pop-up is dropped and the caller carries on. `file` and `line` are
// those of the caller, hence the macros at the call sites.
void showError(const char* file, int line, const std::string& title, const std::string& message) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(file, line, title, message);
}

// Both ends belong to the range: a field of view of 10 or 120 passes, 9 or 121 does not.
bool within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// The window geometry the settings hold when the file is read.
struct WindowGeometry {
    std::int32_t x, y, width, height;
};

// The file is outside data: a value beyond what the application can use is taken out of
// the message (an optional field: the value the settings have stands) or replaced (a
// window field: the geometry held stands; a negative level or count: zero). The names of
// the fields mended go to `mended`.
void mendRanges(proto::core::Settings& message, const WindowGeometry& held, std::string& mended) {
    // Answers the test it was given and notes the field's name on the way, so one `if` both
    // reports and mends. Two bad fields give "window_x, fov".
    auto out = [&mended](bool outside, const char* field) {
        if (outside) mended += (mended.empty() ? "" : ", ") + std::string(field);
        return outside;
    };
    constexpr std::int32_t kExtent = Settings::kMaxWindowExtent;
    // loadFile copies the window fields without a presence test, so a bad one is replaced by the
    // held value; clearing it would let the field's default through.
    if (out(!within(message.window_x(), -kExtent, kExtent), "window_x")) message.set_window_x(held.x);
    if (out(!within(message.window_y(), -kExtent, kExtent), "window_y")) message.set_window_y(held.y);
    if (out(!within(message.window_width(), 1, kExtent), "window_width"))
        message.set_window_width(held.width);
    if (out(!within(message.window_height(), 1, kExtent), "window_height"))
        message.set_window_height(held.height);
    if (out(message.has_celshading() && message.celshading() < 0, "celshading")) message.set_celshading(0);
    if (out(message.has_max_shadows() && message.max_shadows() < 0, "max_shadows"))
        message.set_max_shadows(0);
    // Clearing makes has_fov() false, so loadFile skips the field: a stored 200 leaves the current
    // field of view as it is.
    if (out(message.has_fov() && !within(message.fov(), Settings::kMinFov, Settings::kMaxFov), "fov"))
        message.clear_fov();
    if (out(message.has_nb_msaa_samples() && !within(message.nb_msaa_samples(), 0, Settings::kMaxMsaaSamples),
            "nb_msaa_samples"))
        message.clear_nb_msaa_samples();
}

} // namespace

Settings::Settings(SettingsHost* host) : mHost(host) {
    sInstance = this;
    SettingsSource::setInstance(this);
    CatalogueSettings::setInstance(this);
    // Only Low starts from preset 0; Medium, High and Unknown take preset 1. No listener can be
    // registered yet, so these notifications reach nobody.
    applyGraphicalPreset(getDevicePerformanceType() == DevicePerformanceType::Low ? 0 : 1, false);
    setCELShading(0, false);
}

Settings::~Settings() {
    // The test matters when a newer Settings has taken over: destroying the older one must not
    // unregister the newer.
    if (sInstance == this) sInstance = nullptr;
}

// ---- Listeners ----

void Settings::addListener(SettingsListener* listener) {
    mListeners.push_back(listener);
}

void Settings::removeListener(SettingsListener* listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end()) mListeners.erase(found);
}

// A listener that registers or leaves during a notification changes the list, not the
// walk: it is first (or last) told at the next change.
template <typename Notify> void Settings::notifyAll(Notify notify) {
    // The copy holds bare pointers, so a listener that leaves during the walk may still be called
    // and must stay alive until the walk ends.
    const std::vector<SettingsListener*> listeners = mListeners;
    for (SettingsListener* listener : listeners) notify(*listener);
}

template <typename Prop, typename Value, typename Notify>
bool Settings::change(Prop& property, const Value& value, Notify notify) {
    // The comparison is exact, also for floats. The value is stored before anyone is told, so a
    // listener that reads the property sees the new one; the result tells the caller whether a
    // write is due.
    if (property.get() == value) return false;
    property.set(value);
    notifyAll(notify);
    return true;
}

// ---- Preferences ----

void Settings::setCameraControl(const std::string& control) {
    change(cameraControl, control,
           [this, &control](SettingsListener& listener) { listener.cameraControlChanged(this, control); });
}

void Settings::setSkin(const std::string& name) {
    // The word may stand anywhere in the name. The fallback is chosen before the comparison, so an
    // unknown name while the default skin is set counts as no change.
    const std::string chosen =
        name.find(kEditionWord) != std::string::npos ? name : std::string(kDefaultSkin);
    if (skin.get() == chosen) return;
    skin.set(chosen);
    // Written out instead of using change() because the cached image paths have to go between
    // storing and notifying: a listener that reloads its images would otherwise get paths cached
    // for the previous skin.
    if (SkinManager* manager = SkinManager::getInstance()) manager->clearImagePathCache();
    notifyAll([this, &chosen](SettingsListener& listener) { listener.skinChanged(this, chosen); });
    save();
}

void Settings::setInMeters(bool value) {
    if (change(inMeters, value, [this, value](SettingsListener& l) { l.inMetersChanged(this, value); }))
        save();
}

void Settings::setRoomNameDisplayed(bool value) {
    if (change(roomNameDisplayed, value,
               [this, value](SettingsListener& l) { l.roomNameDisplayedChanged(this, value); }))
        save();
}

void Settings::setWallCotationsDisplayed(bool value) {
    if (change(wallCotationsDisplayed, value,
               [this, value](SettingsListener& l) { l.wallCotationsDisplayedChanged(this, value); }))
        save();
}

void Settings::setSnap(bool value) {
    if (change(snap, value, [this, value](SettingsListener& l) { l.snapChanged(this, value); })) save();
}

// The flag lives in the selection tool and not in a property here, so it is neither saved nor
// compared with an earlier value.
bool Settings::getMultiSelection() {
    ToolManager* tools = ToolManager::instance();
    SelectionTool* selection = tools != nullptr ? tools->selectionTool() : nullptr;
    return selection != nullptr && selection->isMultiSelection();
}

void Settings::setMultiSelection(bool value) {
    ToolManager* tools = ToolManager::instance();
    if (SelectionTool* selection = tools != nullptr ? tools->selectionTool() : nullptr) {
        selection->setMultiSelection(value);
        selection->clearSelection();
    }
    // The live list: the notification is a request, not a stored change.
    for (std::size_t i = 0; i < mListeners.size(); ++i) mListeners[i]->multiSelectionChanged(this, value);
}

// ---- Rendering options ----

int Settings::graphicalQualityBinding() {
    // The first option that is on settles the answer. With both effects off, 4 shadows give 1 and
    // 0 shadows give 0.
    if (lightScattering.get()) return 1;
    if (ssao.get()) return 1;
    return maxShadows.get() > 0 ? 1 : 0;
}

void Settings::graphicalQualitySlot() {
    const int quality = graphicalQuality.get();
    notifyAll([this, quality](SettingsListener& l) { l.graphicalQualityChanged(this, quality); });
}

// Works through the ordinary setters, so each option that really changes is announced and saved by
// itself. Any quality other than 1 counts as the low preset. Cel shading and the field of view are
// left alone.
void Settings::applyGraphicalPreset(int quality, bool reportTrophy) {
    setLightScattering(false);
    setSSAO(false);
    if (quality == 1) {
        setMaxShadows(engine3D::LightRegistry::getInstance().getMaxShadowMaps());
        // A request only: setMsaaSamples lowers it to 1 when the host has no multisampling.
        setMsaaSamples(4);
    } else {
        setMaxShadows(0);
        setMsaaSamples(2);
    }
    // Listeners get the computed quality, not the argument: preset 1 with a registry that answers
    // 0 shadow maps is announced as 0.
    const int current = graphicalQuality.get();
    notifyAll([this, current](SettingsListener& l) { l.graphicalQualityChanged(this, current); });
    if (reportTrophy && mHost != nullptr) mHost->setTrophyValue(kPresetTrophy, 1);
}

// Steps down from the stored level until the host accepts one, without changing what is stored.
// With 3 stored and only 1 accepted, it tries 3 and 2, then answers 1. A level below 1 is returned
// without asking the host.
int Settings::getCELShading() {
    const int level = celShading.get();
    if (level < 1) return level;
    for (int tried = level; tried >= 1; --tried)
        if (mHost != nullptr && mHost->isCelShadingLevelAccepted(tried)) return tried;
    return 0;
}

// The comparison uses the stored level, not the lowered one from getCELShading: with 3 stored but
// 1 in effect, asking for 1 is a change. Listeners are given the level asked for.
void Settings::setCELShading(int level, bool reportTrophy) {
    // The trophy rewards trying another level: asking for the one already set is no change.
    if (!change(celShading, level, [this, level](SettingsListener& l) { l.celShadingChanged(this, level); }))
        return;
    save();
    if (reportTrophy && mHost != nullptr) mHost->incrementTrophyIfEnabled(kCelShadingTrophy);
}

void Settings::setLightScattering(bool value) {
    if (change(lightScattering, value,
               [this, value](SettingsListener& l) { l.lightScatteringChanged(this, value); }))
        save();
    // The answer is dropped: a changed option only marks the properties computed from it dirty,
    // and this read brings the quality up to date at once.
    graphicalQuality.get();
}

void Settings::setSSAO(bool value) {
    if (change(ssao, value, [this, value](SettingsListener& l) { l.ssaoChanged(this, value); })) save();
    graphicalQuality.get();
}

void Settings::setMaxShadows(int value) {
    if (change(maxShadows, value, [this, value](SettingsListener& l) { l.maxShadowsChanged(this, value); }))
        save();
    graphicalQuality.get();
}

// Kept as a float in memory, but the file holds whole degrees.
void Settings::setFov(float degrees) {
    if (change(fov, degrees, [this, degrees](SettingsListener& l) { l.fovChanged(this, degrees); })) save();
}

// Without multisampling the renderer draws one sample per pixel whatever is asked, so that
// is what is stored, told and written.
void Settings::setMsaaSamples(int samples) {
    // Lowered before the comparison, so asking for 4 again while 1 is stored changes nothing and
    // writes nothing. Without a host the request is stored as given.
    if (samples > 1 && mHost != nullptr && !mHost->isMultisamplingAvailable()) samples = 1;
    if (change(msaaSamples, samples,
               [this, samples](SettingsListener& l) { l.msaaSamplesChanged(this, samples); }))
        save();
}

// The file keeps only a yes or no, so any non-zero value comes back as 1 at the next load.
void Settings::setGalleryUserLogged(int logged) {
    if (change(galleryUserLogged, logged,
               [this, logged](SettingsListener& l) { l.galleryUserLoggedChanged(this, logged); }))
        save();
}

// ---- Plain values ----

void Settings::setProjectIndexToLoadAtStart(int index) {
    // No comparison and no notification here: setting the same index again still rewrites the
    // file.
    mProjectIndexToLoadAtStart = index;
    save();
}

void Settings::setRendererName(const std::string& name) {
    mRendererName = name;
    // This undoes what was raised since the last preset: on a Low device ambient occlusion goes
    // off again and the shadow count returns to 0.
    if (getDevicePerformanceType() == DevicePerformanceType::Low) applyGraphicalPreset(0, false);
}

// ---- New-status maps ----

const bool* Settings::getObjectNewStatus(const std::string& id) {
    const StatusMap& statuses = objectsNewStatus.get();
    const auto found = statuses.find(id);
    return found != statuses.end() ? &found->second : nullptr;
}

const bool* Settings::getCategoryNewStatus(const std::string& id) {
    const StatusMap& statuses = categoriesNewStatus.get();
    const auto found = statuses.find(id);
    return found != statuses.end() ? &found->second : nullptr;
}

void Settings::setObjectsNewStatus(const StatusMap& statuses) {
    // A map that differs also drops the cached wire bytes through onNewStatusChanged, so the next
    // write rebuilds them. Nothing is saved here; the marks reach the file with the next save().
    objectsNewStatus.set(statuses);
}

void Settings::setCategoriesNewStatus(const StatusMap& statuses) {
    categoriesNewStatus.set(statuses);
}

Settings::StatusMap Settings::getNewStatus(NewStatusMap map) {
    return map == NewStatusMap::kObjects ? getObjectsNewStatus() : getCategoriesNewStatus();
}

// Copies the mark out, so unlike the pointer from getObjectNewStatus the answer outlives a
// replacement of the map.
std::optional<bool> Settings::findNewStatus(NewStatusMap map, const std::string& id) {
    const bool* status = map == NewStatusMap::kObjects ? getObjectNewStatus(id) : getCategoryNewStatus(id);
    return status != nullptr ? std::optional<bool>(*status) : std::nullopt;
}

void Settings::setNewStatus(NewStatusMap map, const StatusMap& statuses) {
    if (map == NewStatusMap::kObjects)
        setObjectsNewStatus(statuses);
    else
        setCategoriesNewStatus(statuses);
}

// ---- The file ----

bool Settings::loadFile(const std::string& path) {
    VMR_LOG_DEBUG("Settings::loadFile : \"%s\"", path.c_str());
    // Kept before the existence test, so that after a first launch save() knows where to create
    // the file.
    mFilePath = path;
    if (!platform::FileHelper::exists(path)) {
        mFirstLaunch = true;
        return false;
    }
    mFirstLaunch = false;
    std::string bytes;
    std::error_code error;
    // The size is checked before any byte is read, so an oversized file never fills memory;
    // exactly 16 MiB still passes. The error-code overload reports a failure without throwing. An
    // empty file is refused as well.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize || !platform::FileHelper::loadFile(path, bytes) || bytes.empty()) {
        showError(__FILE__, __LINE__, "Error", "Can't load settings.");
        VMR_LOG_ERROR("Can't load settings from : \"%s\"", path.c_str());
        return false;
    }
    proto::core::Settings message;
    {
        platform::ProtobufLog::ParseScope scope(path);
        // The path is already kept, so the next effective save() replaces the file that did not
        // parse with the current values.
        if (!message.ParseFromString(bytes)) return true;
    }
    std::string mended;
    // Has to come before the setters below, which store what they are given without a range check.
    mendRanges(message, {windowX, windowY, windowWidth, windowHeight}, mended);
    if (!mended.empty())
        VMR_LOG_WARNING("Settings file \"%s\": values out of range not taken: %s", path.c_str(),
                        mended.c_str());

    // Each setter that finds a change calls its usual save(), which does nothing during start-up;
    // loading after initialisation would rewrite the file along the way.
    setCameraControl(message.camera_control());
    setSkin(message.skin());
    if (message.has_in_meters()) setInMeters(message.in_meters());
    setRoomNameDisplayed(message.room_name_displayed());
    setWallCotationsDisplayed(message.wall_cotations_displayed());
    setSnap(message.snap());
    windowX = message.window_x();
    windowY = message.window_y();
    windowWidth = message.window_width();
    windowHeight = message.window_height();
    windowMaximized = message.window_maximized();
    // Applied ahead of the single options so that those present in the file win. An old quality of
    // 1 together with ssao true ends with the preset's shadows and ambient occlusion on.
    if (message.has_graphical_quality_deprecated())
        applyGraphicalPreset(message.graphical_quality_deprecated(), false);
    if (message.has_celshading()) setCELShading(message.celshading(), false);
    if (message.has_window_fullscreen()) mWindowFullscreen = message.window_fullscreen() != 0;
    if (message.has_project_index_to_load_at_start()) {
        mProjectIndexToLoadAtStart = message.project_index_to_load_at_start();
        save();
    }
    if (message.has_light_scattering()) setLightScattering(message.light_scattering());
    if (message.has_ssao()) setSSAO(message.ssao());
    if (message.has_max_shadows()) setMaxShadows(message.max_shadows());
    if (message.has_fov()) setFov(static_cast<float>(message.fov()));
    // Zero passes the range check and is taken as one sample per pixel, the same value
    // setMsaaSamples stores without multisampling.
    if (message.has_nb_msaa_samples())
        setMsaaSamples(message.nb_msaa_samples() == 0 ? 1 : message.nb_msaa_samples());
    if (message.has_gallery_user_logged()) setGalleryUserLogged(message.gallery_user_logged() ? 1 : 0);

    // The first element of an id wins.
    StatusMap objects;
    for (const auto& status : message.objects_new_status()) objects.emplace(status.id(), status.status());
    setObjectsNewStatus(objects);
    StatusMap categories;
    for (const auto& status : message.categories_new_status())
        categories.emplace(status.id(), status.status());
    setCategoriesNewStatus(categories);

    // Comes last so that it overrides the file: on a Low device a stored max_shadows of 4 ends as
    // 0.
    if (getDevicePerformanceType() == DevicePerformanceType::Low) applyGraphicalPreset(0, false);
    return true;
}

bool Settings::save() {
    // Holding back a write is not a failure, hence true. Past this line the host is known to
    // exist, so the repaint request needs no test.
    if (mHost == nullptr || !mHost->isInitialized()) return true;

    std::string bytes;
    // Through a temporary renamed over the file: a crash while writing keeps the old
    // file, where an in-place rewrite would leave one that no longer parses (and the next
    // start would then drop every preference without a word).
    if (serialize(bytes) && platform::AtomicFileWriter::write(mFilePath, bytes, 0644)) {
        mHost->requestRepaint();
        return true;
    }
    // The values in memory stay as set when the write fails, so the next save() tries again with
    // all of them.
    showError(__FILE__, __LINE__, "ERROR", "Can't save settings, please free disk space on your storage.");
    VMR_LOG_ERROR("Can't save settings in file : \"%s\"", mFilePath.c_str());
    return false;
}

// The message is written in field-number order, so the fields before the maps, the maps
// and the fields after them serialise apart and their bytes concatenate to exactly the
// whole message's. Only the maps' part is kept between writes.
bool Settings::serialize(std::string& bytes) {
    // This part goes first because SerializeToString replaces what `bytes` held; the later parts
    // are appended. A new field numbered below the maps belongs here, one numbered above them in
    // `tail`. The deprecated quality is not written, so a later load relies on the single options.
    proto::core::Settings head;
    head.set_camera_control(getCameraControl());
    head.set_skin(getSkin());
    head.set_in_meters(getInMeters());
    head.set_room_name_displayed(getRoomNameDisplayed());
    head.set_wall_cotations_displayed(getWallCotationsDisplayed());
    head.set_snap(getSnap());
    head.set_window_x(windowX);
    head.set_window_y(windowY);
    head.set_window_width(windowWidth);
    head.set_window_height(windowHeight);
    head.set_window_maximized(windowMaximized);
    // The lowered level is written, so a level the host does not accept is not carried to the next
    // start.
    head.set_celshading(getCELShading());
    head.set_window_fullscreen(mWindowFullscreen ? 1 : 0);
    head.set_project_index_to_load_at_start(mProjectIndexToLoadAtStart);
    head.set_light_scattering(getLightScattering());
    head.set_ssao(getSSAO());
    head.set_max_shadows(getMaxShadows());
    // The cast cuts the fraction off: 72.9 is written as 72, and the default just above 60 as 60.
    head.set_fov(static_cast<std::int32_t>(getFov()));
    if (!head.SerializeToString(&bytes)) return false;

    if (!mNewStatusBytes) {
        proto::core::Settings maps;
        for (const auto& [id, status] : getObjectsNewStatus()) {
            proto::core::ObjectNewStatus* element = maps.add_objects_new_status();
            element->set_id(id);
            element->set_status(status);
        }
        for (const auto& [id, status] : getCategoriesNewStatus()) {
            proto::core::CategoryNewStatus* element = maps.add_categories_new_status();
            element->set_id(id);
            element->set_status(status);
        }
        std::string mapBytes;
        // The partial form skips the check for required fields, which a message holding only the
        // maps could not pass if the schema has any; `tail` uses it for the same reason.
        if (!maps.SerializePartialToString(&mapBytes)) return false;
        // Cached only once serialisation has succeeded, so a failure leaves the cache empty and
        // the next write builds it again.
        mNewStatusBytes = std::move(mapBytes);
    }
    bytes += *mNewStatusBytes;

    proto::core::Settings tail;
    tail.set_nb_msaa_samples(getMsaaSamples());
    tail.set_gallery_user_logged(getGalleryUserLogged() != 0);
    std::string tailBytes;
    if (!tail.SerializePartialToString(&tailBytes)) return false;
    bytes += tailBytes;
    return true;
}

// ---- Device performance ----

DevicePerformanceType Settings::getDevicePerformanceType() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // Without a facade the answer is Medium, which makes the constructor choose preset 1.
    return facade != nullptr ? performanceTypeOf(facade->getModelIdentifier())
                             : DevicePerformanceType::Medium;
}

const char* Settings::performanceTypeName(DevicePerformanceType type) {
    switch (type) {
    case DevicePerformanceType::Low:
        return "Low";
    case DevicePerformanceType::Medium:
        return "Medium";
    case DevicePerformanceType::High:
        return "High";
    // Takes in Unknown and any number cast to the type from outside the enumeration. The names are
    // string literals, so the caller never frees them.
    default:
        return "Unknown";
    }
}

} // namespace core
