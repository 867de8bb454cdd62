#pragma once
// The user's preferences kept by the core: the camera control style, the skin, the units,
// what the plan shows (room names, wall dimensions), snapping, the rendering options
// (light scattering, ambient occlusion, shadows, cel shading, field of view, multisampling)
// with the graphical quality computed from them, the catalogue's "new" marks, and a few
// values only carried from file to file (window geometry, the project to open at start).
//
// Each preference is a property, so computed properties that read one follow it. A setter
// that changes a value stores it, tells a copy of the listener list and rewrites the whole
// settings file; an equal value does nothing. The file is written only once the
// application's start-up has finished (SettingsHost::isInitialized).
//
// One per process, made by the application at start-up: the constructor registers it as
// the SettingsSource and the CatalogueSettings of the core, and the destructor unregisters
// it. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Catalogue/CatalogueSettings.h"
#include "Core/SettingsSource.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"
#include "Utilities/Property.h"

namespace core {

class SettingsHost;
class SettingsListener;

// How capable the device is; chooses the default graphical preset.
enum class DevicePerformanceType { Unknown = 0, Low = 1, Medium = 2, High = 3 };

class Settings : public SettingsSource, public CatalogueSettings, public utilities::PropertyOwner {
public:
    // The skin a stored name falls back to, and the word every skin name of this edition
    // holds.
    static constexpr const char* kDefaultSkin = "TervaneThemeMilli";
    static constexpr const char* kEditionWord = "Tervane";
    // The settings file's name in the backup folder.
    static constexpr const char* kFileName = "/settings.proto";
    // A settings file larger than this is refused as unreadable.
    static constexpr std::uint64_t kMaxFileSize = 16u * 1024u * 1024u;
    // The ranges of values read from the file; one outside is left at its default, with
    // one WARNING for the file. The field of view in whole degrees; the window's position
    // and size in screen pixels (a size at least 1).
    static constexpr std::int32_t kMinFov = 10;
    static constexpr std::int32_t kMaxFov = 120;
    static constexpr std::int32_t kMaxMsaaSamples = 16;
    static constexpr std::int32_t kMaxWindowExtent = 32767;
    // The trophies counted by the graphics options.
    static constexpr const char* kPresetTrophy = "perfectionniste";
    static constexpr const char* kCelShadingTrophy = "innovateur";

    // Applies the device's graphical preset and cel-shading level 0, without trophies.
    // `host` may be null: nothing is then ever written and only level 0 of cel shading
    // is accepted.
    explicit Settings(SettingsHost* host);
    ~Settings() override;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The settings made last and not yet destroyed, or null.
    static Settings* getInstance() { return sInstance; }

    // Appends (no duplicate test); removing takes out the first occurrence only.
    void addListener(SettingsListener* listener) override;
    void removeListener(SettingsListener* listener) override;

    // Reads the settings file at `path` and keeps the path for later writes. False when
    // there is no file (a first launch) or it cannot be read (with an error pop-up);
    // true when it was read, whether or not it parsed. A file that does not parse changes
    // nothing; a value out of its range (see kMinFov) is not applied.
    bool loadFile(const std::string& path);
    // Rewrites the whole file (through a temporary, so a crash keeps the old or the new
    // one). True without writing before the start-up has finished; false, with an error
    // pop-up, when it could not be written.
    bool save();

    std::string getCameraControl() override { return cameraControl.get(); }
    // Not written at once: the value reaches the file with the next write.
    void setCameraControl(const std::string& control);
    std::string getSkin() override { return skin.get(); }
    // A name without the edition word becomes kDefaultSkin.
    void setSkin(const std::string& name);
    bool getInMeters() override { return inMeters.get(); }
    void setInMeters(bool value);
    bool getRoomNameDisplayed() override { return roomNameDisplayed.get(); }
    void setRoomNameDisplayed(bool value);
    bool getWallCotationsDisplayed() override { return wallCotationsDisplayed.get(); }
    void setWallCotationsDisplayed(bool value);
    bool getSnap() override { return snap.get(); }
    void setSnap(bool value) override;
    // The selection tool's multi-selection flag (off without a tool manager).
    bool getMultiSelection();
    // Sets the selection tool's flag, has it clear its selection, then tells the live
    // listener list, whether or not the flag changed. Not stored.
    void setMultiSelection(bool value);

    int getGraphicalQuality() { return graphicalQuality.get(); }
    // Light scattering and ambient occlusion off; quality 1: the light registry's maximum
    // of shadows and 4 samples, else no shadow and 2 samples. Always tells the listeners
    // the quality; the trophy kPresetTrophy when asked.
    void applyGraphicalPreset(int quality, bool reportTrophy);
    // The stored level lowered to the highest level the application accepts (0 at worst).
    int getCELShading() override;
    // Stores any level; kCelShadingTrophy counts one when asked and the level changed.
    void setCELShading(int level, bool reportTrophy);
    bool getLightScattering() override { return lightScattering.get(); }
    void setLightScattering(bool value);
    bool getSSAO() override { return ssao.get(); }
    void setSSAO(bool value);
    int getMaxShadows() override { return maxShadows.get(); }
    void setMaxShadows(int value);
    float getFov() override { return fov.get(); }
    void setFov(float degrees);
    int getMsaaSamples() override { return msaaSamples.get(); }
    void setMsaaSamples(int samples);
    int getGalleryUserLogged() { return galleryUserLogged.get(); }
    void setGalleryUserLogged(int logged);

    // True when no settings file existed at start-up; never stored.
    bool isFirstLaunch() override { return mFirstLaunch; }
    void setIsFirstLaunch(bool value) { mFirstLaunch = value; }
    bool getWindowFullscreen() const { return mWindowFullscreen; }
    bool isWindowFullscreen() override { return mWindowFullscreen; }
    int getProjectIndexToLoadAtStart() const { return mProjectIndexToLoadAtStart; }
    // Stores the index, then writes the file.
    void setProjectIndexToLoadAtStart(int index);
    // Stores the renderer's name; on a Low device the low preset is applied again.
    void setRendererName(const std::string& name);
    const std::string& getRendererName() const { return mRendererName; }
    const std::string& getFilePath() const { return mFilePath; }

    // The "new" marks of catalogue objects and categories, by id. A replacement that
    // differs marks the readers dirty; it tells no listener and writes nothing.
    using StatusMap = std::map<std::string, bool>;
    const bool* getObjectNewStatus(const std::string& id);
    const bool* getCategoryNewStatus(const std::string& id);
    const StatusMap& getObjectsNewStatus() { return objectsNewStatus.get(); }
    const StatusMap& getCategoriesNewStatus() { return categoriesNewStatus.get(); }
    void setObjectsNewStatus(const StatusMap& statuses);
    void setCategoriesNewStatus(const StatusMap& statuses);
    bool hasObjectsNewStatus() { return !objectsNewStatus.get().empty(); }

    // ---- CatalogueSettings ----
    StatusMap getNewStatus(NewStatusMap map) override;
    std::optional<bool> findNewStatus(NewStatusMap map, const std::string& id) override;
    void setNewStatus(NewStatusMap map, const StatusMap& statuses) override;

    // The device's type from the platform facade's model identifier; Medium without a
    // facade.
    static DevicePerformanceType getDevicePerformanceType();
    // The type of one model identifier: the listed Low and High models, Medium for any
    // other.
    static DevicePerformanceType performanceTypeOf(const std::string& model);
    // "Unknown", "Low", "Medium" or "High".
    static const char* performanceTypeName(DevicePerformanceType type);

    // Window geometry, carried from file to file.
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    std::int32_t windowWidth = 1024;
    std::int32_t windowHeight = 600;
    bool windowMaximized = false;

private:
    int graphicalQualityBinding();
    void graphicalQualitySlot();
    // The setter rule: an equal value does nothing and answers false; otherwise the value
    // is stored and every listener of a copy of the list hears `notify`.
    template <typename Prop, typename Value, typename Notify>
    bool change(Prop& property, const Value& value, Notify notify);
    template <typename Notify> void notifyAll(Notify notify);
    // Any change of either map drops their cached wire bytes.
    void onNewStatusChanged() { mNewStatusBytes.reset(); }
    // The whole file's bytes; false when the message could not be serialised.
    bool serialize(std::string& bytes);

    static inline Settings* sInstance = nullptr;

    SettingsHost* mHost;
    std::vector<SettingsListener*> mListeners;
    std::string mFilePath;
    bool mFirstLaunch = true;
    bool mWindowFullscreen = false;
    int mProjectIndexToLoadAtStart = 0;
    std::string mRendererName;
    // Both maps as they stand in the file (fields 26 and 27), kept between writes: the
    // maps change far less often than the other preferences and are most of the file.
    std::optional<std::string> mNewStatusBytes;

public:
    // ---- Properties ----
    utilities::BasicProperty<std::string, Settings, &Settings::emptySlot> cameraControl{this, ""};
    utilities::BasicProperty<std::string, Settings, &Settings::emptySlot> skin{this, ""};
    utilities::BasicProperty<bool, Settings, &Settings::emptySlot> inMeters{this, true};
    utilities::BasicProperty<bool, Settings, &Settings::emptySlot> roomNameDisplayed{this, false};
    utilities::BasicProperty<bool, Settings, &Settings::emptySlot> wallCotationsDisplayed{this, true};
    utilities::BasicProperty<bool, Settings, &Settings::emptySlot> snap{this, true};
    utilities::BasicProperty<int, Settings, &Settings::emptySlot> celShading{this, 0};
    utilities::BasicProperty<bool, Settings, &Settings::emptySlot> lightScattering{this, false};
    utilities::BasicProperty<bool, Settings, &Settings::emptySlot> ssao{this, false};
    utilities::BasicProperty<int, Settings, &Settings::emptySlot> maxShadows{this, 0};
    // One float step above 60 degrees (bits 0x42700001), so a stored 60 reads as a change.
    utilities::BasicProperty<float, Settings, &Settings::emptySlot> fov{this, 60.0000038f};
    utilities::BasicProperty<int, Settings, &Settings::emptySlot> msaaSamples{this, 0};
    utilities::BasicProperty<int, Settings, &Settings::emptySlot> galleryUserLogged{this, 0};
    utilities::Property<int, Settings, &Settings::graphicalQualityBinding, &Settings::graphicalQualitySlot>
        graphicalQuality{this};
    utilities::BasicProperty<StatusMap, Settings, &Settings::onNewStatusChanged> objectsNewStatus{this, {}};
    utilities::BasicProperty<StatusMap, Settings, &Settings::onNewStatusChanged> categoriesNewStatus{this,
                                                                                                     {}};
};

} // namespace core
