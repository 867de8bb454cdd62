/*
 * Turns the answers of the skin script into stored properties and finds image files for the
 * current skin. load() builds one query per entry of kValueSlots, SkinScriptRunner runs the
 * script, and applyScriptResult() passes each answer to storeValue() with the slot at the same
 * index. Image names go through getImagePath(), which caches what getGuiResourcePath() finds on
 * disk. The two paths meet in the background image, whose name is resolved through that cache
 * while a load stores its values, so the cache has to be emptied before another skin is loaded.
 */
#include "Core/SkinManager.h"

#include <array>
#include <chrono>
#include <vector>

#include "Core/SettingsSource.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

SkinManager* g_instance = nullptr;

using S = SkinManager;

// The position in this table ties a query to its answer, so both sides of a load must walk it in
// the same order. The order also decides which values survive a script that fails half-way. The
// array size has to match the entries: a larger one would compile and leave trailing slots with a
// null name.
const std::array<S::ValueSlot, 44> kValueSlots{{
    {"accentuationColor", &S::accentuationColor},
    {"accentuationAlphaColor", &S::accentuationAlphaColor},
    {"invalidColor", &S::invalidColor},
    {"dimensionLineColor", &S::dimensionLineColor},
    {"dimensionLineSelectedColor", &S::dimensionLineSelectedColor},
    {"dimensionFrameColor", &S::dimensionFrameColor},
    {"dimensionFrameBorderColor", &S::dimensionFrameBorderColor},
    {"dimensionFrameSelectedColor", &S::dimensionFrameSelectedColor},
    {"dimensionFrameBorderSelectedColor", &S::dimensionFrameBorderSelectedColor},
    {"dimensionTextColor", &S::dimensionTextColor},
    {"dimensionTextSelectedColor", &S::dimensionTextSelectedColor},
    {"dimensionEditIcon", &S::dimensionEditIcon},
    {"distanceLineColor", &S::distanceLineColor},
    {"distanceFrameColor", &S::distanceFrameColor},
    {"distanceTextColor", &S::distanceTextColor},
    {"wallStrokeColor", &S::wallStrokeColor},
    {"wallBelowStrokeColor", &S::wallBelowStrokeColor},
    {"wallStrokeWidth", &S::wallStrokeWidth},
    {"wallStrokeSelectedWidth", &S::wallStrokeSelectedWidth},
    {"wallFillWithHatching", &S::wallFillWithHatching},
    {"wallFillColor", &S::wallFillColor},
    {"wallBelowFillColor", &S::wallBelowFillColor},
    {"wallFillInvalidColor", &S::wallFillInvalidColor},
    {"roomNameColor", &S::roomNameColor},
    {"roomFillColor", &S::roomFillColor},
    {"roomBelowFillColor", &S::roomBelowFillColor},
    {"roomFillInvalidColor", &S::roomFillInvalidColor},
    {"objectTopViewColor", &S::objectTopViewColor},
    {"objectTopViewLineWidth", &S::objectTopViewLineWidth},
    {"objectBayTopViewColor", &S::objectBayTopViewColor},
    {"objectBayTopViewLineWidth", &S::objectBayTopViewLineWidth},
    {"snapLineColor", &S::snapLineColor},
    {"groundMaterial", &S::groundMaterial},
    {"guiFont", &S::guiFont},
    {"view2DBackgroundImage", &S::view2DBackgroundImage},
    {"view2DBackgroundRepeatImage", &S::view2DBackgroundRepeatImage},
    {"view2DBackgroundColor", &S::view2DBackgroundColor},
    {"gridDivision_0", &S::gridDivision_0},
    {"gridDivision_1", &S::gridDivision_1},
    {"gridDivision_2", &S::gridDivision_2},
    {"gridDivision_3", &S::gridDivision_3},
    {"thumbnailRatio", &S::thumbnailRatio},
    {"guiBarHeight", &S::guiBarHeight},
    {"guiMenuIconMargin", &S::guiMenuIconMargin},
}};

// Merges several lambdas into one visitor for std::visit. A property type added to ValueSlot's
// variant without a matching lambda fails to compile in kindOf and storeValue.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Screen pixels per skin point. A phone's skin is drawn for 326 dpi and a larger
// device's for 264 dpi; small screens shrink it further.
double computePointScale(platform::PlatformSpecifications* facade) {
    // The small-screen factors work on the height in inches and reach 1 exactly at their
    // thresholds, so the scale does not jump there. A phone of 326 dpi and 652 pixels is 2 inches
    // high and gets 1 * (0.5 + 2 / 6) = 0.83; another device of 132 dpi and 528 pixels is 4 inches
    // high and gets 0.5 * 4 / 6 = 0.33. Without a facade or a positive dpi the scale is 1, which
    // also avoids dividing by zero.
    if (!facade) return 1.0;
    const double dpi = facade->getDpi();
    if (dpi <= 0) return 1.0;
    const double height = facade->getScreenHeight() / dpi;
    if (facade->getDeviceType() == 1) {
        const double scale = dpi / 326.0;
        return height < 3.0 ? scale * (0.5 + height / 6.0) : scale;
    }
    const double scale = dpi / 264.0;
    return height < 6.0 ? scale * (height / 6.0) : scale;
}

// The kind of value a slot keeps.
SkinScriptRunner::ValueKind kindOf(const S::ValueSlot& slot) {
    // Only the type of the member pointer selects the kind; no manager is needed and no property
    // is read.
    return std::visit(Overloaded{
                          [](S::ColorProperty S::*) { return SkinScriptRunner::ValueKind::Color; },
                          [](S::NumberProperty S::*) { return SkinScriptRunner::ValueKind::Number; },
                          [](S::BoolProperty S::*) { return SkinScriptRunner::ValueKind::Bool; },
                          [](S::StringProperty S::*) { return SkinScriptRunner::ValueKind::String; },
                      },
                      slot.member);
}

// Stores the script's answer for one slot (the runner answers each slot with its kind).
void storeValue(S& manager, const S::ValueSlot& slot, const SkinScriptRunner::Value& value) {
    // Picks the field of the answer by the property's type, so the answer must be of the kind that
    // kindOf() reported for this slot.
    std::visit(
        Overloaded{
            [&](S::ColorProperty S::*member) {
                const double* c = value.color;
                (manager.*member).set(S::Color(float(c[0]), float(c[1]), float(c[2]), float(c[3])));
            },
            [&](S::NumberProperty S::*member) { (manager.*member).set(static_cast<float>(value.number)); },
            [&](S::BoolProperty S::*member) { (manager.*member).set(value.flag); },
            [&](S::StringProperty S::*member) {
                // The background is kept as the image's path.
                (manager.*member)
                    .set(member == &S::view2DBackgroundImage ? manager.getImagePath(value.text, true)
                                                             : value.text);
            },
        },
        slot.member);
}

SkinScriptRunner::Limits g_scriptLimits;

// A path under the resource folder, downloadable content first.
std::string resourcePath(const std::string& relative) {
    // Without a locator the plain resource folder is used, and without a facade either, the
    // relative path comes back as it is. The result may name a file that does not exist; callers
    // test that.
    if (platform::ResourceLocator* locator = platform::ResourceLocator::getInstance())
        return locator->getPath(relative, true);
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? facade->getResourcePath() + "/" + relative : relative;
}

} // namespace

SkinManager::SkinManager() {
    g_instance = this;
    // Has to be set before load(), which passes it to the script and, through the background
    // image, uses it to choose between plain and "@2x" files.
    pointScale_ = computePointScale(platform::PlatformSpecifications::getInstance());
    settingsSubscription_ = SettingsSubscription(SettingsSource::getInstance(), this);
    load();
}

SkinManager::~SkinManager() {
    // An instance created later has taken over the registration, and destroying an older one must
    // not clear it.
    if (g_instance == this) g_instance = nullptr;
}

SkinManager* SkinManager::getInstance() {
    return g_instance;
}

std::span<const SkinManager::ValueSlot> SkinManager::getValueSlots() {
    return kValueSlots;
}

std::string SkinManager::currentSkin() const {
    SettingsSource* settings = SettingsSource::getInstance();
    return settings ? settings->getSkin() : std::string(kDefaultSkin);
}

void SkinManager::skinChanged(SettingsSource* /*settings*/, const std::string& /*skin*/) {
    // The cache keys hold no skin name, so old entries would answer for the new skin. Clearing
    // comes before load(), because load() already looks up the background image. The skin argument
    // is unused: currentSkin() asks the registered settings, which must hold the new name by now.
    clearImagePathCache();
    load();
}

// Static, so limits can be set before an instance exists and then also govern the load made by the
// constructor.
void SkinManager::setScriptLimits(const SkinScriptRunner::Limits& limits) {
    g_scriptLimits = limits;
}

void SkinManager::load() {
    VMR_LOG_INFO("************************* START LOAD skins.js TIME ************************\n");
    const auto start = std::chrono::steady_clock::now();
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();

    SkinScriptRunner::Request request;
    if (!facade ||
        !platform::FileHelper::loadFile(facade->getResourcePath() + "/GUI/skins.js", request.script)) {
        VMR_LOG_ERROR("Can't load skins.js");
    } else {
        request.skin = currentSkin();
        request.product = kProduct;
        request.platformName = facade->getPlatformName();
        request.pointScale = pointScale_;
        // One query per slot, in table order, which applyScriptResult() relies on to match answers
        // by index alone.
        for (const ValueSlot& slot : kValueSlots) request.queries.push_back({slot.name, kindOf(slot)});
        applyScriptResult(SkinScriptRunner::run(request, g_scriptLimits));
    }

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    VMR_LOG_INFO("************************* LOAD skins.js TIME : %d ms ************************\n",
                 static_cast<int>(elapsed.count()));
}

// Three outcomes return before anything is stored; a finished or failed run stores the answers it
// has. If a script fails after ten answers, slots 0 to 9, up to dimensionTextColor, take their new
// values, while dimensionTextSelectedColor and the rest keep their old ones. What the script
// printed is logged first, whatever the outcome.
void SkinManager::applyScriptResult(const SkinScriptRunner::Result& result) {
    for (const std::string& line : result.printed) VMR_LOG_INFO("> %s\n", line.c_str());
    switch (result.outcome) {
    case SkinScriptRunner::Outcome::NotRun:
        VMR_LOG_ERROR("skins.js: %s", result.error.c_str());
        return;
    case SkinScriptRunner::Outcome::OverTime:
        VMR_LOG_ERROR("skins.js: still running after %lld ms, abandoned; the skin values stay as they were",
                      static_cast<long long>(g_scriptLimits.deadline.count()));
        return;
    case SkinScriptRunner::Outcome::OverHeap:
        VMR_LOG_ERROR(
            "skins.js: needs more than %zu bytes of memory, abandoned; the skin values stay as they were",
            g_scriptLimits.heapBytes);
        return;
    case SkinScriptRunner::Outcome::Finished:
    case SkinScriptRunner::Outcome::Failed:
        break;
    }
    // The answers come in slot order: those before a failure are kept.
    for (std::size_t i = 0; i < result.values.size() && i < kValueSlots.size(); ++i)
        storeValue(*this, kValueSlots[i], result.values[i]);
    // The script's text goes in as an argument, not as the format, so a percent sign in it is
    // printed literally.
    if (result.outcome == SkinScriptRunner::Outcome::Failed) VMR_LOG_ERROR("%s\n", result.error.c_str());
}

// ---- Images ----

std::string SkinManager::getImagePath(const std::string& name, bool flag) {
    if (name.empty()) return {};
    const auto key = std::make_pair(name, flag);
    // An image found nowhere is cached too, as an empty path, so a file that appears later is not
    // seen until the cache is cleared.
    if (auto cached = imagePathCache_.find(key); cached != imagePathCache_.end()) return cached->second;

    std::string path;
    // The "@2x" name is searched through all the folders before the plain name is tried at all, so
    // a "@2x" file in "Common" wins over a plain one in the current skin. A name that
    // addRetinaSuffix() left unchanged skips this first search, which would only repeat the
    // second.
    if (useRetinaImages()) {
        const std::string retina = addRetinaSuffix(name);
        if (retina != name) path = getGuiResourcePath(retina);
    }
    if (path.empty()) path = getGuiResourcePath(name);
    imagePathCache_.emplace(key, path);
    return path;
}

void SkinManager::clearImagePathCache() {
    imagePathCache_.clear();
}

bool SkinManager::useRetinaImages() const {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    // The comparison is strict: a point scale of 0.5 on a screen scale of 1 still takes the plain
    // images. Without a facade the answer is false.
    return facade && pointScale_ * facade->getScreenScale() > 0.5;
}

std::string SkinManager::addRetinaSuffix(const std::string& name) {
    const std::vector<std::string> parts = utilities::StringHelper::split(name, ".");
    // The whole string is split, folders included, so "set.v2/icon.png" gives three parts and gets
    // no suffix.
    if (parts.size() != 2 || parts[0].find("@2x") != std::string::npos) return name;
    return parts[0] + "@2x." + parts[1];
}

std::string SkinManager::getGuiResourcePath(const std::string& name) const {
    if (name.empty()) return {};
    if (platform::FileHelper::exists(name)) return name;

    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string input = facade ? facade->getInputTypeName() : std::string();
    const std::string device = facade ? facade->getDeviceTypeName() : std::string();
    // The folder is the outer loop, so a general image of the current skin is preferred to a
    // device-specific one of the default skin. For skin "Dark" on a touch phone, "/GUI/Dark/a.png"
    // is tried third, before "/GUI/TervaneDefault/Touch/Phone/a.png". When the current skin is the
    // default one, its three places are simply tried twice.
    for (const std::string& folder : {currentSkin(), std::string(kDefaultSkin), std::string("Common")}) {
        const std::string base = "/GUI/" + folder + "/";
        for (const std::string& relative :
             {base + input + "/" + device + "/" + name, base + input + "/" + name, base + name}) {
            const std::string path = resourcePath(relative);
            if (platform::FileHelper::exists(path)) return path;
        }
    }
    const std::string path = resourcePath("/" + name);
    return platform::FileHelper::exists(path) ? path : std::string();
}

} // namespace core
