/*
 * Keeps colours in two tables, one of colours and one of aliases that lead to another name, and
 * looks a name up by following aliases until a colour is found. The entry functions return fixed
 * values; shared() copies them into a palette on first use, under the names in kEntries, and adds
 * the aliases of kAliases. The theme colours go back through that palette at each call, with the
 * fixed entry as fallback. Separately, random() turns a hue into a colour and name() matches a
 * colour against a short list.
 */
#include "GUI/Toolkit/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>

namespace toolkit {

namespace {

Color p3(int red, int green, int blue, double alpha = 1.0) {
    return Color::fromRgb8(red, green, blue, alpha, Color::Space::DisplayP3);
}

using Entry = std::pair<const char*, Color (*)()>;

// A new entry function is unknown to lookups by name until it has a row here. The size must match
// the rows: a larger one leaves null pointers that shared() would call. The theme colour functions
// must stay out, because they call shared() and would re-enter it while its palette is being
// built.
const std::array<Entry, 24> kEntries = {{
    {"homeBlue", &Palette::homeBlue},
    {"lightBlue", &Palette::lightBlue},
    {"darkBlue", &Palette::darkBlue},
    {"greyBlue", &Palette::greyBlue},
    {"homeGreen", &Palette::homeGreen},
    {"darkGreen", &Palette::darkGreen},
    {"outdoorGreen", &Palette::outdoorGreen},
    {"lightGreen", &Palette::lightGreen},
    {"homeGrey", &Palette::homeGrey},
    {"darkGrey", &Palette::darkGrey},
    {"mediumGrey", &Palette::mediumGrey},
    {"lightGrey", &Palette::lightGrey},
    {"darkMediumGrey", &Palette::darkMediumGrey},
    {"lightOrange", &Palette::lightOrange},
    {"homeOrange", &Palette::homeOrange},
    {"darkOrange", &Palette::darkOrange},
    {"homeRed", &Palette::homeRed},
    {"darkRed", &Palette::darkRed},
    {"homeYellow", &Palette::homeYellow},
    {"vrSoftPurpleColor", &Palette::vrSoftPurpleColor},
    {"vrSolidPurpleColor", &Palette::vrSolidPurpleColor},
    {"vrTextPurpleColor", &Palette::vrTextPurpleColor},
    {"vrInvalidColor", &Palette::vrInvalidColor},
    {"vrWarningColor", &Palette::vrWarningColor},
}};

struct Alias {
    const char* name;
    const char* target;
    Color (*fallback)();
};

// The order matters: vmraMainColor(), vmraSecondColor() and vmraThirdColor() pick their row by
// index.
const std::array<Alias, 3> kAliases = {{
    {Palette::kMainColor, "homeBlue", &Palette::homeBlue},
    {Palette::kSecondColor, "homeGreen", &Palette::homeGreen},
    {Palette::kThirdColor, "lightBlue", &Palette::lightBlue},
}};

// The alias as the shared palette resolves it now; the colour of the entry it names at
// start when a change of the shared palette left it unresolvable, so a theme colour is
// never missing.
Color resolved(const Alias& alias) {
    return Palette::shared().color(QLatin1String(alias.name)).value_or(alias.fallback());
}

// Hue (0..1, else clamped; not a number is 0) at full saturation and brightness, in sRGB.
Color fromHue(double hue) {
    // The test for not a number comes first because std::clamp would let it through, and
    // converting it to int below is undefined.
    const double h6 = (std::isnan(hue) ? 0.0 : std::clamp(hue, 0.0, 1.0)) * 6.0;
    const double sector = std::floor(h6);
    const double f = h6 - sector;
    // Each sixth of the circle moves one component while the others stay at 0 or 1. Hue 0.25 gives
    // 1.5, so sector 1 with f 0.5: (0.5, 1, 0). Hue 1 gives sector 6, which the remainder folds
    // back to 0, the same red as hue 0.
    switch (static_cast<int>(sector) % 6) {
    case 0:
        return Color(1, f, 0);
    case 1:
        return Color(1 - f, 1, 0);
    case 2:
        return Color(0, 1, f);
    case 3:
        return Color(0, 1 - f, 1);
    case 4:
        return Color(f, 0, 1);
    default:
        return Color(1, 0, 1 - f);
    }
}

} // namespace

// Stays the same when the shared palette's "homeBlue" is replaced; that change shows in lookups by
// name and in the theme colour that aliases it.
Color Palette::homeBlue() {
    return p3(60, 118, 232);
}
Color Palette::lightBlue() {
    return p3(236, 242, 254);
}
Color Palette::darkBlue() {
    return Color::fromRgb8(0, 75, 181);
}
Color Palette::greyBlue() {
    return p3(183, 212, 243);
}
Color Palette::homeGreen() {
    return p3(92, 173, 136);
}
Color Palette::darkGreen() {
    return p3(34, 110, 100);
}
Color Palette::outdoorGreen() {
    return p3(66, 120, 75);
}
Color Palette::lightGreen() {
    return p3(217, 229, 224);
}
Color Palette::homeGrey() {
    return p3(204, 204, 204);
}
Color Palette::darkGrey() {
    return p3(91, 91, 91);
}
Color Palette::mediumGrey() {
    return p3(145, 145, 145);
}
Color Palette::lightGrey() {
    return p3(245, 245, 245);
}
Color Palette::darkMediumGrey() {
    return p3(50, 50, 50, 0.75);
}
Color Palette::lightOrange() {
    return p3(255, 244, 235);
}
Color Palette::homeOrange() {
    return p3(226, 113, 29);
}
Color Palette::darkOrange() {
    return p3(225, 163, 117);
}
Color Palette::homeRed() {
    return p3(255, 0, 0);
}
Color Palette::darkRed() {
    return p3(139, 0, 0);
}
Color Palette::homeYellow() {
    return p3(248, 230, 163);
}
Color Palette::vrSoftPurpleColor() {
    return p3(149, 29, 107);
}
Color Palette::vrSolidPurpleColor() {
    return p3(42, 3, 116);
}
Color Palette::vrTextPurpleColor() {
    return p3(142, 85, 155);
}
Color Palette::vrInvalidColor() {
    return p3(237, 106, 94);
}
Color Palette::vrWarningColor() {
    return p3(245, 191, 79);
}

Color Palette::vmraMainColor() {
    return resolved(kAliases[0]);
}
Color Palette::vmraSecondColor() {
    return resolved(kAliases[1]);
}
Color Palette::vmraThirdColor() {
    return resolved(kAliases[2]);
}

Color Palette::random() {
    // Seeded once, on the first call, and then shared by later calls without a lock.
    static std::mt19937 generator{std::random_device{}()};
    // Up to 1 included.
    std::uniform_real_distribution<double> uniform(0.0, std::nextafter(1.0, 2.0));
    return random([&] { return uniform(generator); });
}

Color Palette::random(const std::function<double()>& hue) {
    // The callback may return any number, since fromHue clamps it, but an empty std::function
    // throws here.
    return fromHue(hue());
}

std::optional<QString> Palette::name(const Color& color) {
    // In this order: the first equal colour names it.
    static const std::array<std::pair<Color, const char*>, 15> kNamed = {{
        {StandardColors::black, "black"},
        {StandardColors::darkGray, "darkGray"},
        {StandardColors::lightGray, "lightGray"},
        {StandardColors::white, "white"},
        {StandardColors::gray, "gray"},
        {StandardColors::red, "red"},
        {StandardColors::green, "green"},
        {StandardColors::blue, "blue"},
        {StandardColors::cyan, "cyan"},
        {StandardColors::yellow, "yellow"},
        {StandardColors::magenta, "magenta"},
        {StandardColors::orange, "orange"},
        {StandardColors::purple, "purple"},
        {StandardColors::brown, "brown"},
        {homeBlue(), "homeBlue"},
    }};
    for (const auto& [named, text] : kNamed)
        if (named == color) return QString::fromLatin1(text);
    return std::nullopt;
}

Palette& Palette::shared() {
    // Built on the first call and kept for the life of the process. Callers get a reference to it,
    // so their changes are seen by everyone.
    static Palette palette = [] {
        Palette filled;
        for (const auto& [name, entry] : kEntries) filled.setColor(QLatin1String(name), entry());
        for (const Alias& alias : kAliases)
            filled.setAlias(QLatin1String(alias.name), QLatin1String(alias.target));
        return filled;
    }();
    return palette;
}

void Palette::setColor(const QString& name, const Color& color) {
    // A name lives in one table at a time. Setting a colour on an alias cuts its link and leaves
    // the former target untouched.
    aliases_.remove(name);
    colors_.insert(name, color);
}

void Palette::setAlias(const QString& alias, const QString& target) {
    // Without this the old colour would hide the alias, since color() looks among the colours
    // first. The target is not checked: a missing one, or a loop, shows up as no colour at lookup.
    colors_.remove(alias);
    aliases_.insert(alias, target);
}

std::optional<Color> Palette::color(const QString& name) const {
    QString current = name;
    // Each step follows one alias; more steps than aliases means a loop.
    for (qsizetype steps = 0; steps <= aliases_.size(); ++steps) {
        auto entry = colors_.constFind(current);
        if (entry != colors_.constEnd()) return *entry;
        auto alias = aliases_.constFind(current);
        if (alias == aliases_.constEnd()) return std::nullopt;
        current = *alias;
    }
    return std::nullopt;
}

} // namespace toolkit
