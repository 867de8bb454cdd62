#include "Core/Localization.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "Core/SettingsSource.h"
#include "Platform/FileHelper.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/CSV.h"
#include "Utilities/StringHelper.h"

namespace core {

namespace {

Localization* g_instance = nullptr;

constexpr double kMetersPerFoot = 0.3048;
constexpr double kMetersPerInch = 0.0254;
constexpr double kSquareMetersPerSquareFoot = 0.09290304;
constexpr double kGallonsPerLiter = 0.26417;
// U+00A0 in UTF-8.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

using utilities::StringHelper;

// The column of `language` in the header row: its first occurrence, else the last "en",
// else -1.
int32_t chooseColumn(const utilities::CSVRow& header, const std::string& language) {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == language) return static_cast<int32_t>(i);
    for (size_t i = header.size(); i-- > 0;)
        if (header[i] == "en") return static_cast<int32_t>(i);
    return -1;
}

// A whole number as text; a negative zero is written as 0.
std::string wholeNumber(double value) {
    return StringHelper::format("%.0f", value + 0.0);
}

// Feet and inches, the inches rounded to the nearest whole number (halves away from
// zero); "" when the length cannot be rounded.
std::string imperialLength(double meters) {
    if (!std::isfinite(meters)) return {};
    const double totalFeet = meters / kMetersPerFoot;
    double feet = std::floor(totalFeet);
    double inches = std::round((totalFeet - feet) * 12.0);
    if (inches == 12.0) {
        feet += 1.0;
        inches = 0.0;
    }
    if (feet == 0.0) return wholeNumber(inches) + "''";
    if (inches == 0.0) return wholeNumber(feet) + "'";
    return wholeNumber(feet) + "' " + wholeNumber(inches) + "''";
}

// The nearest whole number of square feet (halves away from zero); "" when the area
// cannot be rounded. Rounding down, as lengths do with their feet, would show 9.69
// square feet as 9.
std::string imperialArea(double squareMeters) {
    const double squareFeet = squareMeters / kSquareMetersPerSquareFoot;
    if (!std::isfinite(squareFeet)) return {};
    return wholeNumber(std::round(squareFeet)) + " ft²";
}

// ---- Reading a typed length ----

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A cursor over the typed text.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ == text_.size(); }
    void skipBlanks() {
        while (!atEnd() && isBlank(text_[position_])) ++position_;
    }
    // The run of digits at the cursor ("" when there is none).
    std::string_view digits() {
        const size_t start = position_;
        while (!atEnd() && isDigit(text_[position_])) ++position_;
        return text_.substr(start, position_ - start);
    }
    // The run of apostrophes at the cursor; its length.
    size_t apostrophes() {
        const size_t start = position_;
        while (!atEnd() && text_[position_] == '\'') ++position_;
        return position_ - start;
    }
    bool take(char c) {
        if (atEnd() || text_[position_] != c) return false;
        ++position_;
        return true;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

// The decimal number written in `text` (digits, an optional '.' and digits); NaN when
// it does not fit a double.
double toNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// Blanks, digits, optionally ',' or '.' and digits, blanks, an optional "m", blanks.
double parseMetric(std::string_view text) {
    constexpr double kNotALength = std::numeric_limits<double>::quiet_NaN();
    Scanner scan(text);
    scan.skipBlanks();
    std::string number(scan.digits());
    if (number.empty()) return kNotALength;
    if (scan.take(',') || scan.take('.')) {
        const std::string_view fraction = scan.digits();
        if (fraction.empty()) return kNotALength;
        number += '.';
        number += fraction;
    }
    scan.skipBlanks();
    scan.take('m');
    scan.skipBlanks();
    return scan.atEnd() ? toNumber(number) : kNotALength;
}

// The marks that may follow a number of an imperial length.
enum class Mark { None, Feet, Inches, Invalid };

Mark readMark(Scanner& scan) {
    if (scan.take('"')) return Mark::Inches;
    switch (scan.apostrophes()) {
    case 0:
        return Mark::None;
    case 1:
        return Mark::Feet;
    case 2:
        return Mark::Inches;
    default:
        return Mark::Invalid;
    }
}

// At most two numbers, blanks allowed anywhere between the pieces: "F", "F'", "I''",
// "I\"", "F I", "F' I", "F I''", "F' I''" (F feet, I inches); a lone number followed by
// '' or " is inches. A run of digits is always one number, so "12''" is twelve
// inches and never 1' 2''. NaN for anything else, an empty text included.
double parseImperial(std::string_view text) {
    constexpr double kNotALength = std::numeric_limits<double>::quiet_NaN();
    Scanner scan(text);
    scan.skipBlanks();
    const std::string first(scan.digits());
    if (first.empty()) return kNotALength;
    scan.skipBlanks();
    const Mark firstMark = readMark(scan);
    scan.skipBlanks();
    if (firstMark == Mark::Invalid) return kNotALength;
    if (firstMark == Mark::Inches) return scan.atEnd() ? toNumber(first) * kMetersPerInch : kNotALength;

    const double feet = toNumber(first) * kMetersPerFoot;
    if (scan.atEnd()) return feet;
    const std::string second(scan.digits());
    if (second.empty()) return kNotALength;
    scan.skipBlanks();
    const Mark secondMark = readMark(scan);
    scan.skipBlanks();
    if (secondMark == Mark::Feet || secondMark == Mark::Invalid || !scan.atEnd()) return kNotALength;
    return feet + toNumber(second) * kMetersPerInch;
}

} // namespace

Localization::Localization() {
    g_instance = this;
}

Localization::~Localization() {
    if (g_instance == this) g_instance = nullptr;
}

Localization* Localization::getInstance() {
    return g_instance;
}

void Localization::load(const std::string& folder, const std::string& language) {
    keys_.clear();
    texts_.clear();
    column_ = -1;

    std::string path = folder + "/localization.csv";
    if (!platform::FileHelper::exists(path)) {
        if (platform::ResourceLocator* locator = platform::ResourceLocator::getInstance())
            path = locator->getPath("/localization.csv", false);
    }
    std::string content;
    if (!platform::FileHelper::loadFile(path, content)) return;

    size_t position = 0;
    column_ = chooseColumn(utilities::splitCSVLine(utilities::readCSVLine(content, position), ';'), language);
    while (position < content.size()) {
        const std::string line = utilities::readCSVLine(content, position);
        if (line.empty()) continue;
        utilities::CSVRow fields = utilities::splitCSVLine(line, ';');
        keys_.push_back(std::move(fields[0]));
        // A row without the chosen column (or a table without any usable column) has
        // no text, so its key stays untranslated.
        const bool hasText = column_ >= 0 && static_cast<size_t>(column_) < fields.size();
        texts_.push_back(hasText ? fixTypography(fields[column_]) : std::string());
    }
}

std::string Localization::localize(const std::string& key) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return texts_[i].empty() ? key : texts_[i];
    }
    return key;
}

bool Localization::isInMeters() const {
    if (SettingsSource* settings = SettingsSource::getInstance()) return settings->getInMeters();
    // The settings start from the platform's measurement system.
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade ? facade->usesMetricSystem() : true;
}

std::string Localization::fixTypography(const std::string& text) {
    if (text.find(' ') == std::string::npos) return text;
    const std::string nbsp = kNoBreakSpace;
    std::string out = StringHelper::replaceAll(text, " !", nbsp + "!");
    out = StringHelper::replaceAll(out, " ?", nbsp + "?");
    out = StringHelper::replaceAll(out, " ;", nbsp + ";");
    out = StringHelper::replaceAll(out, "Velmora 3D", "Velmora" + nbsp + "3D");
    return StringHelper::replaceAll(out, " 3D", nbsp + "3D");
}

std::string Localization::localizeDimensions(bool inMeters, float meters) const {
    if (std::isnan(meters)) return {};
    if (inMeters) return StringHelper::format("%.2f m", static_cast<double>(meters));
    return imperialLength(meters);
}

std::string Localization::localizeSizes(const math::Vector3<float>& size, bool inMeters) const {
    if (std::isnan(size.x) || std::isnan(size.y) || std::isnan(size.z)) return {};
    if (inMeters)
        return StringHelper::format("%.2f m x %.2f m x %.2f m", static_cast<double>(size.x),
                                    static_cast<double>(size.y), static_cast<double>(size.z));
    const std::string x = imperialLength(size.x);
    const std::string y = imperialLength(size.y);
    const std::string z = imperialLength(size.z);
    if (x.empty() || y.empty() || z.empty()) return {};
    return x + " x " + y + " x " + z;
}

std::string Localization::localizeAreaSize(bool inMeters, float squareMeters) const {
    if (inMeters) return StringHelper::format("%.1f m²", static_cast<double>(squareMeters));
    return imperialArea(squareMeters);
}

std::string Localization::localizeLiquids(float liters) const {
    return StringHelper::format("%.2f L / %.2f US gal", static_cast<double>(liters),
                                liters * kGallonsPerLiter);
}

std::string Localization::localizePaintPerformance(float squareMetersPerLiter) const {
    const std::string area = imperialArea(squareMetersPerLiter);
    if (area.empty()) return {};
    return StringHelper::format("%.2f m² (", static_cast<double>(squareMetersPerLiter)) + area +
           StringHelper::format(") / L (%.2f US gal)", kGallonsPerLiter);
}

float Localization::evaluateDimensions(const std::string& text, bool inMeters) const {
    const double meters = inMeters ? parseMetric(text) : parseImperial(text);
    // A number too large for a float is no length either.
    if (!std::isfinite(static_cast<float>(meters))) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(meters);
}

} // namespace core
