/*
 * Looks up the contextual menu's width and builds the style values for the screens that share
 * them. The width is searched for afresh at each call, from the language code in the texts table.
 * The style is built once, from named colour assets, and then handed out by reference; its per-tag
 * colours sit in arrays indexed by the tag type.
 */
#include "GUI/Community/SharedInterfaceValues.h"

#include <QString>
#include <array>
#include <utility>

#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Texts.h"
#include "Platform/Assert.h"

namespace community {

namespace {

constexpr toolkit::TextKey kLanguageCode{"lang_id"};
constexpr double kOtherLanguageWidth = 300;

// The widths by language code, in the order they are compared.
constexpr std::array<std::pair<const char*, double>, 16> kMenuWidths = {{
    {"en", 220},
    {"fr", 200},
    {"de", 300},
    {"it", 200},
    {"ja", 250},
    {"pt", 220},
    {"ru", 300},
    {"es", 230},
    {"ko", 200},
    {"nl", 230},
    {"zh-Hans", 180},
    {"sv", 200},
    {"nb", 210},
    {"fi", 250},
    {"tr", 230},
    {"zh-Hant", 180},
}};

// Latin-1 asset name in, Qt colour out; a name that isn't found fails the assertion and gives an
// invalid QColor.
QColor asset(const char* name) {
    const std::optional<toolkit::Color> color =
        toolkit::NamedColors::shared().color(QString::fromLatin1(name));
    VMR_ASSERT(color.has_value(), QColor(), "the colour asset %s is missing", name);
    return color->toQColor();
}

// The value is used unchecked as an index into arrays of four, so the order of TagType must match
// the colour lists in sharedStyle().
int styleIndex(std::optional<TagType> type) {
    return static_cast<int>(type.value_or(TagType::keyword));
}

} // namespace

double contextualMenuFullWidth() {
    const QString code = toolkit::Texts::get(kLanguageCode);
    // Case counts and nothing is shortened: "zh" alone matches neither Chinese row and gets 300.
    for (const auto& [language, width] : kMenuWidths)
        if (code == QLatin1String(language)) return width;
    return kOtherLanguageWidth;
}

QColor SharedStyle::homeColor(std::optional<TagType> type) const {
    return homeColors[styleIndex(type)];
}

QColor SharedStyle::fadeColor(std::optional<TagType> type) const {
    return fadeColors[styleIndex(type)];
}

const SharedStyle& sharedStyle() {
    // A function-local static: the lambda runs at the first call only, so colours changed
    // afterwards aren't picked up.
    static const SharedStyle style = [] {
        SharedStyle made;
        made.shadowColor = asset("ShadowColor");
        made.shadowOffset = QSizeF(0, 5);
        made.borderColor = asset("BorderColor");
        made.borderAlternateColor = asset("BorderAlternateColor");
        // keyword, category, award, filter
        const char* homes[] = {"HomeOrangeColor", "HomeBlueColor", "HomeGreenColor", "HomeBlueColor"};
        const char* fades[] = {"HomeOrangeFadeColor", "HomeBlueFadeColor", "HomeGreenFadeColor",
                               "HomeBlueFadeColor"};
        for (int i = 0; i < 4; ++i) {
            made.homeColors[i] = asset(homes[i]);
            made.fadeColors[i] = asset(fades[i]);
        }
        made.defaultSort = kDefaultProjectSorting;
        return made;
    }();
    return style;
}

} // namespace community
