#include "Core/SkinManager.h"

#include <duktape.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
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

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Screen pixels per skin point. A phone's skin is drawn for 326 dpi and a larger
// device's for 264 dpi; small screens shrink it further.
double computePointScale(platform::PlatformSpecifications* facade) {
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

// ---- The interpreter ----
// Duktape reports script errors with longjmp. Every call that may raise one runs
// inside duk_safe_call, in a function that owns no C++ object, so the jump skips no
// destructor. The natives below are called by the interpreter inside such calls.

// print(text): the text as a log line at INFO.
duk_ret_t nativePrint(duk_context* ctx) {
    const char* text = duk_safe_to_string(ctx, 0);
    VMR_LOG_INFO("> %s\n", text);
    return 0;
}

// pt(points): the points in screen pixels, rounded up to a whole number.
duk_ret_t nativePt(duk_context* ctx) {
    const double points = duk_to_number(ctx, 0);
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    const double scale = *static_cast<const double*>(functions.udata);
    duk_push_number(ctx, std::ceil(points * scale));
    return 1;
}

// Only reached for an error outside every protected call, which the loader never makes.
void onFatalScriptError(void*, const char* message) {
    VMR_LOG(platform::kLogFatal, "skins.js: fatal interpreter error: %s", message ? message : "");
    std::abort();
}

struct DuktapeHeapDeleter {
    void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
};
using DuktapeHeap = std::unique_ptr<duk_context, DuktapeHeapDeleter>;

struct ScriptGlobals {
    const char* skin;
    const char* product;
    const char* platformName;
};

duk_ret_t installGlobals(duk_context* ctx, void* udata) {
    const auto* globals = static_cast<const ScriptGlobals*>(udata);
    duk_push_c_function(ctx, nativePrint, 1);
    duk_put_global_string(ctx, "print");
    duk_push_c_function(ctx, nativePt, 1);
    duk_put_global_string(ctx, "pt");
    duk_push_string(ctx, globals->skin);
    duk_put_global_string(ctx, "skin");
    duk_push_string(ctx, globals->product);
    duk_put_global_string(ctx, "product");
    duk_push_string(ctx, globals->platformName);
    duk_put_global_string(ctx, "platformName");
    return 0;
}

struct ScriptText {
    const char* text;
    size_t size;
};

duk_ret_t runScript(duk_context* ctx, void* udata) {
    const auto* script = static_cast<const ScriptText*>(udata);
    duk_push_string(ctx, "skins.js");
    duk_compile_lstring_filename(ctx, 0, script->text, script->size);
    duk_call(ctx, 0);
    return 0;
}

enum class ValueKind { Color, Number, Bool, String };

struct Evaluation {
    const char* call; // "name()"
    ValueKind kind;
    double color[4];
};

// Evaluates the call and checks the kind of its result, which it leaves on the stack
// (a colour's four numbers go to Evaluation::color).
duk_ret_t evaluateChecked(duk_context* ctx, void* udata) {
    auto* evaluation = static_cast<Evaluation*>(udata);
    const char* call = evaluation->call;
    duk_eval_string(ctx, call);
    switch (evaluation->kind) {
    case ValueKind::Number:
        if (!duk_is_number(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s is not a number", call);
        break;
    case ValueKind::Bool:
        if (!duk_is_boolean(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s is not a bool", call);
        break;
    case ValueKind::String:
        if (!duk_is_string(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s is not a string", call);
        break;
    case ValueKind::Color:
        if (!duk_is_object(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s has no child at index 0", call);
        for (duk_uarridx_t i = 0; i < 4; ++i) {
            if (!duk_get_prop_index(ctx, -1, i))
                duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s has no child at index %u", call, unsigned(i));
            if (!duk_is_number(ctx, -1))
                duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s child at index %u is not a number", call, unsigned(i));
            evaluation->color[i] = duk_get_number(ctx, -1);
            duk_pop(ctx);
        }
        break;
    }
    return 1;
}

// Runs `function` protected. On failure the error's description goes to `error` and
// the stack is as before; on success the function's one result is on top.
bool runProtected(duk_context* ctx, duk_safe_call_function function, void* udata, std::string& error) {
    if (duk_safe_call(ctx, function, udata, 0, 1) == DUK_EXEC_SUCCESS) return true;
    error = duk_safe_to_string(ctx, -1);
    duk_pop(ctx);
    return false;
}

// The script value readers: each calls the script function `name` without arguments
// and checks its result; false with the error's description in `error`.
bool evaluate(duk_context* ctx, const std::string& name, Evaluation& evaluation, std::string& error) {
    const std::string call = name + "()";
    evaluation.call = call.c_str();
    return runProtected(ctx, evaluateChecked, &evaluation, error);
}

bool evaluateColor(duk_context* ctx, const std::string& name, S::Color& out, std::string& error) {
    Evaluation evaluation{nullptr, ValueKind::Color, {}};
    if (!evaluate(ctx, name, evaluation, error)) return false;
    duk_pop(ctx);
    const double* c = evaluation.color;
    out = S::Color(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    return true;
}

bool evaluateNumber(duk_context* ctx, const std::string& name, float& out, std::string& error) {
    Evaluation evaluation{nullptr, ValueKind::Number, {}};
    if (!evaluate(ctx, name, evaluation, error)) return false;
    out = static_cast<float>(duk_get_number(ctx, -1));
    duk_pop(ctx);
    return true;
}

bool evaluateBool(duk_context* ctx, const std::string& name, bool& out, std::string& error) {
    Evaluation evaluation{nullptr, ValueKind::Bool, {}};
    if (!evaluate(ctx, name, evaluation, error)) return false;
    out = duk_get_boolean(ctx, -1) != 0;
    duk_pop(ctx);
    return true;
}

bool evaluateString(duk_context* ctx, const std::string& name, std::string& out, std::string& error) {
    Evaluation evaluation{nullptr, ValueKind::String, {}};
    if (!evaluate(ctx, name, evaluation, error)) return false;
    duk_size_t size = 0;
    const char* text = duk_get_lstring(ctx, -1, &size);
    out.assign(text ? text : "", text ? size : 0);
    duk_pop(ctx);
    return true;
}

// Reads the value of one slot from the script and stores it; false with the error's
// description in `error`, the value then untouched.
bool readValue(S& manager, duk_context* ctx, const S::ValueSlot& slot, std::string& error) {
    const std::string name = slot.name;
    return std::visit(Overloaded{
                          [&](S::ColorProperty S::*member) {
                              S::Color value;
                              if (!evaluateColor(ctx, name, value, error)) return false;
                              (manager.*member).set(value);
                              return true;
                          },
                          [&](S::NumberProperty S::*member) {
                              float value = 0;
                              if (!evaluateNumber(ctx, name, value, error)) return false;
                              (manager.*member).set(value);
                              return true;
                          },
                          [&](S::BoolProperty S::*member) {
                              bool value = false;
                              if (!evaluateBool(ctx, name, value, error)) return false;
                              (manager.*member).set(value);
                              return true;
                          },
                          [&](S::StringProperty S::*member) {
                              std::string value;
                              if (!evaluateString(ctx, name, value, error)) return false;
                              // The background is kept as the image's path.
                              if (member == &S::view2DBackgroundImage)
                                  value = manager.getImagePath(value, true);
                              (manager.*member).set(std::move(value));
                              return true;
                          },
                      },
                      slot.member);
}

// A path under the resource folder, downloadable content first.
std::string resourcePath(const std::string& relative) {
    if (platform::ResourceLocator* locator = platform::ResourceLocator::getInstance())
        return locator->getPath(relative, true);
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? facade->getResourcePath() + "/" + relative : relative;
}

} // namespace

SkinManager::SkinManager() {
    g_instance = this;
    pointScale_ = computePointScale(platform::PlatformSpecifications::getInstance());
    settingsSubscription_ = SettingsSubscription(SettingsSource::getInstance(), this);
    load();
}

SkinManager::~SkinManager() {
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
    clearImagePathCache();
    load();
}

void SkinManager::load() {
    VMR_LOG_INFO("************************* START LOAD skins.js TIME ************************\n");
    const auto start = std::chrono::steady_clock::now();
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();

    DuktapeHeap heap(duk_create_heap(nullptr, nullptr, nullptr, &pointScale_, onFatalScriptError));
    duk_context* ctx = heap.get();
    const std::string skin = currentSkin();
    const std::string platformName = facade ? facade->getPlatformName() : std::string();
    ScriptGlobals globals{skin.c_str(), kProduct, platformName.c_str()};
    std::string error;
    std::string script;
    if (!ctx) {
        VMR_LOG_ERROR("skins.js: no script interpreter could be created");
    } else if (!runProtected(ctx, installGlobals, &globals, error)) {
        VMR_LOG_ERROR("%s\n", error.c_str());
    } else if (!facade ||
               !platform::FileHelper::loadFile(facade->getResourcePath() + "/GUI/skins.js", script)) {
        VMR_LOG_ERROR("Can't load skins.js");
    } else {
        ScriptText text{script.data(), script.size()};
        bool ok = runProtected(ctx, runScript, &text, error);
        if (ok) duk_pop(ctx);
        for (size_t i = 0; ok && i < kValueSlots.size(); ++i)
            ok = readValue(*this, ctx, kValueSlots[i], error);
        if (!ok) VMR_LOG_ERROR("%s\n", error.c_str());
    }

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    VMR_LOG_INFO("************************* LOAD skins.js TIME : %d ms ************************\n",
                 static_cast<int>(elapsed.count()));
}

// ---- Images ----

std::string SkinManager::getImagePath(const std::string& name, bool flag) {
    if (name.empty()) return {};
    const auto key = std::make_pair(name, flag);
    if (auto cached = imagePathCache_.find(key); cached != imagePathCache_.end()) return cached->second;

    std::string path;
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
    return facade && pointScale_ * facade->getScreenScale() > 0.5;
}

std::string SkinManager::addRetinaSuffix(const std::string& name) {
    const std::vector<std::string> parts = utilities::StringHelper::split(name, ".");
    if (parts.size() != 2 || parts[0].find("@2x") != std::string::npos) return name;
    return parts[0] + "@2x." + parts[1];
}

std::string SkinManager::getGuiResourcePath(const std::string& name) const {
    if (name.empty()) return {};
    if (platform::FileHelper::exists(name)) return name;

    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    const std::string input = facade ? facade->getInputTypeName() : std::string();
    const std::string device = facade ? facade->getDeviceTypeName() : std::string();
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
