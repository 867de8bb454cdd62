// The recording Application's units, colours, favourites, imports, upload and analytics.
#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "GUI/Bindings/Testing/RecordingWrappers.h"

namespace bindings::testing {

namespace {

// An absent colour takes one word in a log line and a present one takes three numbers, so what
// follows it in the line moves by two words.
std::string colorText(const std::optional<Rgb>& color) {
    if (!color) return "none";
    return RecordingCameraManager::text(color->red) + " " + RecordingCameraManager::text(color->green) + " " +
           RecordingCameraManager::text(color->blue);
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

// The forms without a unit take it from settings.answers.inMeters at each call, so a test can
// change the unit between two calls.
std::string RecordingApplication::localizeDimensions(float meters) {
    return localizeDimensions(meters, settings.answers.inMeters);
}
// Only the suffix depends on the unit. The number is not converted: 2.5 metres asked in feet keeps
// its 2.5 and gets " ft".
std::string RecordingApplication::localizeDimensions(float meters, bool inMeters) {
    return RecordingCameraManager::text(meters) + (inMeters ? " m" : " ft");
}
std::string RecordingApplication::localizeAreaSize(float squareMeters) {
    return localizeAreaSize(squareMeters, settings.answers.inMeters);
}
std::string RecordingApplication::localizeAreaSize(float squareMeters, bool inMeters) {
    return RecordingCameraManager::text(squareMeters) + (inMeters ? " m²" : " ft²");
}
std::string RecordingApplication::localizeLiquids(float liters) {
    return RecordingCameraManager::text(liters) + " L";
}
std::string RecordingApplication::localizePaintPerformance(float squareMetersPerLiter) {
    return RecordingCameraManager::text(squareMetersPerLiter) + " m²/L";
}
float RecordingApplication::evaluateDimensions(const std::string& text) {
    return evaluateDimensions(text, settings.answers.inMeters);
}
// Reads the whole text as one number, whatever the unit, with a comma taken as the decimal point.
// "2,5" gives 2.5. "2.5 m" gives NaN because parsing stops at the space, and "1,234.5" gives NaN
// because it becomes "1.234.5" and parsing stops at the second point. Empty text and a number out
// of float's range give NaN too.
float RecordingApplication::evaluateDimensions(const std::string& text, bool) {
    std::string number = text;
    for (char& c : number)
        if (c == ',') c = '.';
    float value = 0.0f;
    // from_chars ignores the locale, so the result is the same on every machine; it also takes no
    // leading space or plus sign.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::numeric_limits<float>::quiet_NaN();
    return value;
}

// Besides the log line, the colour becomes the scripted answer, so a later reading of
// answers.overlayColor sees it. Clearing it with no colour skips rememberOverlayColor, so nothing
// is remembered for that call.
void RecordingApplication::setOverlayColor(std::optional<Rgb> color) {
    note("setOverlayColor " + colorText(color));
    answers.overlayColor = color;
    if (color) rememberOverlayColor(*color);
}

// Only logged, with the colour before the two indices; `answers` is left alone, so a test scripts
// the resulting favourites itself.
void RecordingApplication::addFavoriteMaterial(const std::string& id, std::optional<Rgb> color,
                                               std::int32_t indexX, std::int32_t indexY) {
    note("addFavoriteMaterial " + id + " " + colorText(color) + " " + std::to_string(indexX) + " " +
         std::to_string(indexY));
}

void RecordingApplication::removeFavoriteMaterial(const std::string& id, std::optional<Rgb> color) {
    note("removeFavoriteMaterial " + id + " " + colorText(color));
}

// Reads no file and logs nothing. A name listed in answers.imageSizes gives a zeroed RGBA image of
// that size, and another name gives a default-made image.
platform::Image RecordingApplication::loadImage(const std::string& name) {
    const auto size = answers.imageSizes.find(name);
    if (size == answers.imageSizes.end()) return {};
    return platform::Image(size->second.first, size->second.second, platform::ImageLayout::kRGBA,
                           platform::Image::kZeroed);
}

void RecordingApplication::importProject(const std::string& path, bool addImportedSuffix, bool open) {
    note("importProject " + path + " " + flag(addImportedSuffix) + " " + flag(open));
}

// The user id comes last, so an empty one leaves the line ending in a space.
void RecordingApplication::importDownloadedProject(const std::string& path, bool addImportedSuffix, bool open,
                                                   const std::string& userId) {
    note("importDownloadedProject " + path + " " + flag(addImportedSuffix) + " " + flag(open) + " " + userId);
}

void RecordingApplication::importPlan(const std::string& path, float widthInMeters, float heightInMeters,
                                      float orientation) {
    note("importPlan " + path + " " + RecordingCameraManager::text(widthInMeters) + " " +
         RecordingCameraManager::text(heightInMeters) + " " + RecordingCameraManager::text(orientation));
}

void RecordingApplication::finishUpload(const std::string& uid, const std::string& uri) {
    // The callback is taken out before it is called, so it runs once: a second finishUpload does
    // nothing, and an upload started from inside the callback keeps its own callback.
    auto callback = std::exchange(mUploadCallback, nullptr);
    if (callback) callback(uid, uri);
}

void RecordingApplication::analyticsLogEvent(const std::string& name,
                                             const std::map<std::string, AnalyticsValue>& params) {
    std::string line = "analyticsLogEvent " + name;
    // A std::map is walked in key order, so the line does not depend on how the caller filled it.
    // Strings are quoted to tell the text "3" from the number 3: an integer count of 3 and a
    // string from of menu give count=3 from="menu".
    for (const auto& [key, value] : params) {
        line += " " + key + "=";
        if (const auto* text = std::get_if<std::string>(&value))
            line += "\"" + *text + "\"";
        else if (const auto* integer = std::get_if<std::int32_t>(&value))
            line += std::to_string(*integer);
        else if (const auto* real = std::get_if<float>(&value))
            line += RecordingCameraManager::text(*real);
        else
            line += flag(std::get<bool>(value));
    }
    note(line);
}

} // namespace bindings::testing
