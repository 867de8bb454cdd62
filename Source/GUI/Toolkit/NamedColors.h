#pragma once
// The colour assets of the screens ("BorderColor", "TextTertiaryColor"), read from
// Data/GUI/colors.json: an object whose members are either a colour,
//   {"red": 0-255, "green": 0-255, "blue": 0-255, "alpha": 0-1 (default 1),
//    "space": "sRGB" or "displayP3" (default sRGB)}
// or the name of a palette entry, resolved through the palette when asked for.
// A file that is not such an object is refused whole, with an ERROR naming the fault.
// The toolkit's controls and the screens paint with the roles named below, through
// named(): a skin changes them in the file, and a search for a role finds every use.
// Main thread.

#include <QColor>
#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <variant>

#include "GUI/Toolkit/Color.h"

namespace toolkit {

class Palette;

class NamedColors {
public:
    static constexpr qint64 kMaxFileSize = 1 << 20;

    // The colour roles, each a member of the shipped file.
    static constexpr const char* kBackgroundPrimary = "BackgroundPrimaryColor"; // screens, cards
    static constexpr const char* kAlertBackground = "AlertBackgroundColor";     // an alert's card
    static constexpr const char* kBarBackground = "BarBackgroundColor";         // navigation and tab bars
    static constexpr const char* kBarSeparator = "BarSeparatorColor";           // the hairline of a bar
    static constexpr const char* kSeparator = "SeparatorColor";                 // between an alert's rows
    static constexpr const char* kTextPrimary = "TextPrimaryColor";
    // Placeholders, details and empty states: grey. (The asset "TextTertiaryColor" is the
    // white of titles on coloured bars and buttons.)
    static constexpr const char* kTextTertiary = "PlaceholderTextColor";
    static constexpr const char* kTint = "TintColor";                   // what the user acts on
    static constexpr const char* kIconSecondary = "IconSecondaryColor"; // symbols at rest, spinners
    static constexpr const char* kDestructive = "DestructiveColor";     // actions that delete
    static constexpr const char* kBadge = "BadgeColor";
    static constexpr const char* kBadgeText = "BadgeTextColor";
    static constexpr const char* kProgressTrack = "ProgressTrackColor";
    static constexpr const char* kHighlight = "HighlightColor";           // a pressed row
    static constexpr const char* kDimming = "DimmingColor";               // under a card or sheet
    static constexpr const char* kPopoverDimming = "PopoverDimmingColor"; // under a popover
    static constexpr std::array<const char*, 16> kRoles = {
        kBackgroundPrimary, kAlertBackground, kBarBackground, kBarSeparator,
        kSeparator,         kTextPrimary,     kTextTertiary,  kTint,
        kIconSecondary,     kDestructive,     kBadge,         kBadgeText,
        kProgressTrack,     kHighlight,       kDimming,       kPopoverDimming};

    // The shared colour of `name` as Qt paints it. A name the shared colours lack is an
    // ERROR in the log, once, and gives an invalid colour (which paints black).
    static QColor named(const char* name);

    // The shipped colours (GUI/colors.json of the resources), read at first use.
    static NamedColors& shared();

    // Replaces the colours with those of the file; false (nothing replaced) on a fault,
    // which `whyNot` then describes.
    bool load(const QString& path, QString* whyNot = nullptr);
    bool parse(const QByteArray& json, QString* whyNot = nullptr);

    // The colour of that name; a palette reference is looked up in `palette` now.
    std::optional<Color> color(const QString& name, const Palette& palette) const;
    std::optional<Color> color(const QString& name) const;
    qsizetype size() const { return entries_.size(); }

private:
    QHash<QString, std::variant<Color, QString>> entries_;
};

} // namespace toolkit
