#pragma once
// The application's colours by name.
//
// The entries (homeBlue(), darkGrey(), ...) are the shades the screens ask for by name,
// in Display P3 except darkBlue (sRGB), each component an 8-bit value divided by 255. The
// three theme colours (vmraMainColor(), vmraSecondColor(), vmraThirdColor()) are aliases
// of entries, looked up through the shared palette at each call, so a change of the
// shared palette reaches every screen that paints with a theme colour.
//
// A palette object holds entries and aliases that name another entry (or alias); an
// alias is resolved when it is asked for, so it follows later changes of its entry. The
// shared() palette starts with every entry and the three aliases; tests make their own
// (a new palette is empty). Main thread.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "GUI/Toolkit/Color.h"

namespace toolkit {

class Palette {
public:
    static constexpr const char* kMainColor = "vmraMainColor";
    static constexpr const char* kSecondColor = "vmraSecondColor";
    static constexpr const char* kThirdColor = "vmraThirdColor";

    static Color homeBlue();
    static Color lightBlue();
    static Color darkBlue();
    static Color greyBlue();
    static Color homeGreen();
    static Color darkGreen();
    static Color outdoorGreen();
    static Color lightGreen();
    static Color homeGrey();
    static Color darkGrey();
    static Color mediumGrey();
    static Color lightGrey();
    static Color darkMediumGrey();
    static Color lightOrange();
    static Color homeOrange();
    static Color darkOrange();
    static Color homeRed();
    static Color darkRed();
    static Color homeYellow();
    static Color vrSoftPurpleColor();
    static Color vrSolidPurpleColor();
    static Color vrTextPurpleColor();
    static Color vrInvalidColor();
    static Color vrWarningColor();

    // homeBlue, homeGreen and lightBlue unless the shared palette now says otherwise.
    static Color vmraMainColor();
    static Color vmraSecondColor();
    static Color vmraThirdColor();

    // A fully saturated, fully bright, opaque sRGB colour of a hue drawn uniformly from
    // [0, 1]; `hue` draws it in place of the process's generator.
    static Color random();
    static Color random(const std::function<double()>& hue);

    // "black", "darkGray", "lightGray", "white", "gray", "red", "green", "blue", "cyan",
    // "yellow", "magenta", "orange", "purple", "brown" for the standard colours and
    // "homeBlue" for that entry, by Color's equality (space and components); else none.
    static std::optional<QString> name(const Color& color);

    // Every entry, by the name of its function, with the three aliases.
    static Palette& shared();

    void setColor(const QString& name, const Color& color);
    // `alias` names `target` from now on (an entry of the same name is dropped).
    void setAlias(const QString& alias, const QString& target);
    // The entry, or the alias resolved now; none for an unknown name or an alias loop.
    std::optional<Color> color(const QString& name) const;
    bool contains(const QString& name) const { return color(name).has_value(); }

private:
    QHash<QString, Color> colors_;
    QHash<QString, QString> aliases_;
};

} // namespace toolkit
