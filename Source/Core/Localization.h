#pragma once
// User-visible texts and unit texts. A text is named by a key ("LOADING_PROJECT_ERROR");
// the table "localization.csv" (';'-separated, first row the language codes of its
// columns, first column the keys) gives each key its text in every language we ship.
// The same object writes lengths, sizes, areas, liquid volumes and paint coverage in
// metric or imperial units, and reads back a length typed by the user.
//
// One instance, created by the application's start-up after the resource locator; it
// registers itself for getInstance(). Main thread.
//
// Lengths are in metres, areas in square metres, volumes in litres. Imperial texts use
// ' for feet and '' (two apostrophes) for inches: 5' 7''.

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Vector3.h"

namespace core {

class Localization {
public:
    Localization();
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The instance, or null before it was created and after it was destroyed.
    static Localization* getInstance();

    // Replaces the table with the one at `folder` + "/localization.csv" (or, when that
    // file does not exist, the resource folder's "/localization.csv"), reading the
    // column of `language`, else the last "en" column. A missing table leaves every key
    // untranslated, silently.
    void load(const std::string& folder, const std::string& language);

    // The text of the first row whose key equals `key` (case-sensitive); the key itself
    // when no row has it or its text is empty.
    std::string localize(const std::string& key) const;

    // The unit setting of the application (true: metres); true when no settings are
    // registered yet and the platform is metric or unknown.
    bool isInMeters() const;

    // "2.50 m", or 5' 7'' in imperial; "" for NaN and for an imperial length that
    // cannot be rounded (infinite).
    std::string localizeDimensions(bool inMeters, float meters) const;
    // "1.20 m x 0.60 m x 0.75 m", or the three imperial lengths joined by " x "; "" when
    // one of them is NaN or cannot be shown.
    std::string localizeSizes(const math::Vector3<float>& size, bool inMeters) const;
    // "12.5 m²", or the nearest whole number of square feet, "135 ft²"; "" for an
    // imperial area that cannot be rounded.
    std::string localizeAreaSize(bool inMeters, float squareMeters) const;
    // "4.00 L / 1.06 US gal".
    std::string localizeLiquids(float liters) const;
    // "10.00 m² (108 ft²) / L (0.26 US gal)"; "" when the area cannot be rounded.
    std::string localizePaintPerformance(float squareMetersPerLiter) const;

    // A length typed by the user, in metres; NaN when the text is not a length.
    // Metric: a number with '.' or ',' as decimal separator and an optional "m" ("2,5",
    // " 2.5 m "). Imperial: feet and inches, "5' 7''", "5 7", "6" (feet), "6''" or
    // "6\"" (inches).
    float evaluateDimensions(const std::string& text, bool inMeters) const;

    // A text with its blanks before "!", "?" and ";" and before "3D" made non-breaking
    // (U+00A0), so that a line never breaks there. A text without blank is unchanged.
    static std::string fixTypography(const std::string& text);

    // The chosen column of the loaded table; -1 when none fits (or nothing is loaded).
    int32_t getColumn() const { return column_; }
    const std::vector<std::string>& getKeys() const { return keys_; }

private:
    std::vector<std::string> keys_;
    // Same length as keys_: the chosen column's text of each row, fixed up.
    std::vector<std::string> texts_;
    int32_t column_ = -1;
};

} // namespace core
