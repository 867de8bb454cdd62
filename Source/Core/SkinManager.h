#pragma once
// The look of the plan and of the in-engine interface: colours, line widths, fonts,
// background images, grid colours and bar heights. They are not compiled in: the skin
// script "GUI/skins.js" (JavaScript, run in duktape) defines one function per value, and
// the manager keeps what they return as stored properties that entities and the engine
// read (and so recompute when a new skin changes a value). It also finds the skin's
// images under "GUI/", with folder fallbacks and "@2x" variants for dense screens.
//
// The script sees three string variables, `skin` (the skin name of the settings),
// `product` ("Tervane") and `platformName` (the platform facade's), and two native
// functions: print(text), which logs "> text" at INFO, and pt(points), which gives the
// points in screen pixels, rounded up. It runs through SkinScriptRunner, in a process of
// its own under a heap limit and a deadline: a script over either is abandoned with an
// ERROR, and every value stays as it was.
//
// One instance, created by the application's start-up after the settings and the
// platform facade; it registers itself for getInstance(), listens to the settings and
// reloads the script on every skin change. The interpreter lives only during a load.
// Main thread.

#include <map>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "Core/SettingsListener.h"
#include "Core/SettingsSubscription.h"
#include "Core/SkinScriptRunner.h"
#include "Math/Vector4.h"
#include "Utilities/BasicProperty.h"

namespace core {

class SkinManager : public SettingsListener {
public:
    // The edition word handed to the script, and the edition's default skin.
    static constexpr const char* kProduct = "Tervane";
    static constexpr const char* kDefaultSkin = "TervaneDefault";

    // Change member of the skin values (nothing to do: readers recompute on their own).
    void emptySlot() {}

    // Red, green, blue, alpha, each normally from 0 to 1.
    using Color = math::Vector4<float>;
    using ColorProperty = utilities::BasicProperty<Color, SkinManager, &SkinManager::emptySlot>;
    using NumberProperty = utilities::BasicProperty<float, SkinManager, &SkinManager::emptySlot>;
    using BoolProperty = utilities::BasicProperty<bool, SkinManager, &SkinManager::emptySlot>;
    using StringProperty = utilities::BasicProperty<std::string, SkinManager, &SkinManager::emptySlot>;

    // One skin value: the script function that gives it and the property that keeps it.
    struct ValueSlot {
        const char* name;
        std::variant<ColorProperty SkinManager::*, NumberProperty SkinManager::*, BoolProperty SkinManager::*,
                     StringProperty SkinManager::*>
            member;
    };

    // Computes the point scale from the facade, registers with the settings, then loads.
    SkinManager();
    ~SkinManager() override;
    SkinManager(const SkinManager&) = delete;
    SkinManager& operator=(const SkinManager&) = delete;

    // The instance, or null before it was created and after it was destroyed.
    static SkinManager* getInstance();

    // The skin values in the order the script is asked for them.
    static std::span<const ValueSlot> getValueSlots();

    // Runs the script and stores its values in order. A missing or empty script, a
    // script that fails, or a value of the wrong type is logged at ERROR; the values
    // read before the failure keep their new values, the others what they had. A script
    // abandoned at a limit changes no value.
    void load();
    // The limits of every later load (SkinScriptRunner::Limits' defaults until set).
    static void setScriptLimits(const SkinScriptRunner::Limits& limits);
    // Empties the image path cache and loads the new skin.
    void skinChanged(SettingsSource* settings, const std::string& skin) override;

    // The full path of a skin image, its "@2x" variant first on a dense screen; "" for an
    // empty name or an image found nowhere. Answers are cached per (name, flag) until
    // clearImagePathCache(); the flag takes part only in the cache key.
    std::string getImagePath(const std::string& name, bool flag);
    void clearImagePathCache();
    // True when the screen is dense enough for the "@2x" images: the point scale times
    // the facade's screen scale is above 0.5.
    bool useRetinaImages() const;
    // Screen pixels per skin point, computed once at construction.
    double getPointScale() const { return pointScale_; }

    // "icon.png" gives "icon@2x.png"; a name without '.' or with several, and one
    // whose part before the '.' already holds "@2x", is returned unchanged.
    static std::string addRetinaSuffix(const std::string& name);
    // The first existing of: the name itself as a path, then under the resource folder
    // "/GUI/<F>/<input>/<device>/name", "/GUI/<F>/<input>/name", "/GUI/<F>/name" for
    // the folders F = the skin, "TervaneDefault", "Common", and last "/name"; "" when
    // none exists. <input> is "Touch" or "Desktop", <device> "Phone", "Tablet" or
    // "Desktop" (the facade's names).
    std::string getGuiResourcePath(const std::string& name) const;

    // ---- The skin values, named like their script functions ----
    ColorProperty accentuationColor{this, kWhite};
    ColorProperty accentuationAlphaColor{this, kWhite};
    ColorProperty invalidColor{this, kWhite};
    ColorProperty dimensionLineColor{this, kWhite};
    ColorProperty dimensionLineSelectedColor{this, kWhite};
    ColorProperty dimensionFrameColor{this, kWhite};
    ColorProperty dimensionFrameBorderColor{this, kWhite};
    ColorProperty dimensionFrameSelectedColor{this, kWhite};
    ColorProperty dimensionFrameBorderSelectedColor{this, kWhite};
    ColorProperty dimensionTextColor{this, kWhite};
    ColorProperty dimensionTextSelectedColor{this, kWhite};
    StringProperty dimensionEditIcon{this};
    ColorProperty distanceLineColor{this, kWhite};
    ColorProperty distanceFrameColor{this, kWhite};
    ColorProperty distanceTextColor{this, kWhite};
    ColorProperty wallStrokeColor{this, kWhite};
    ColorProperty wallBelowStrokeColor{this, kWhite};
    NumberProperty wallStrokeWidth{this, 1.0f};
    NumberProperty wallStrokeSelectedWidth{this, 1.0f};
    BoolProperty wallFillWithHatching{this, false};
    ColorProperty wallFillColor{this, kWhite};
    ColorProperty wallBelowFillColor{this, kWhite};
    ColorProperty wallFillInvalidColor{this, kWhite};
    ColorProperty roomNameColor{this, kWhite};
    ColorProperty roomFillColor{this, kWhite};
    ColorProperty roomBelowFillColor{this, kWhite};
    ColorProperty roomFillInvalidColor{this, kWhite};
    ColorProperty objectTopViewColor{this, kWhite};
    NumberProperty objectTopViewLineWidth{this, 1.0f};
    ColorProperty objectBayTopViewColor{this, kWhite};
    NumberProperty objectBayTopViewLineWidth{this, 1.0f};
    ColorProperty snapLineColor{this, kWhite};
    StringProperty groundMaterial{this};
    StringProperty guiFont{this};
    // The resolved path of the image the script names (getImagePath, flag set).
    StringProperty view2DBackgroundImage{this};
    BoolProperty view2DBackgroundRepeatImage{this, false};
    ColorProperty view2DBackgroundColor{this, kWhite};
    ColorProperty gridDivision_0{this, kWhite};
    ColorProperty gridDivision_1{this, kWhite};
    ColorProperty gridDivision_2{this, kWhite};
    ColorProperty gridDivision_3{this, kWhite};
    NumberProperty thumbnailRatio{this, 4.0f / 3.0f};
    NumberProperty guiBarHeight{this, 0.0f};
    NumberProperty guiMenuIconMargin{this, 0.0f};

private:
    static constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // The skin name of the settings, or the default skin when none are registered.
    std::string currentSkin() const;
    // Logs what the script printed and why it stopped, and stores the values it gave.
    void applyScriptResult(const SkinScriptRunner::Result& result);

    double pointScale_ = 1.0;
    std::map<std::pair<std::string, bool>, std::string> imagePathCache_;
    // Its place among the listeners of the settings registered when it was made.
    SettingsSubscription settingsSubscription_;
};

} // namespace core
