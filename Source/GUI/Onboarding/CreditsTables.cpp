/*
 * Supplies the credits' texts as function-local static lists, each converted from its literals on
 * the first call and returned by const reference from then on. Titles and names are tied together
 * only by position, entry i with entry i, so a role has to be added, removed or moved in both
 * lists of its section at once.
 */
#include "GUI/Onboarding/CreditsTables.h"

namespace onboarding {

namespace {

// The rows are read as UTF-8 because the library lines contain a long dash, which a Latin-1
// reading would turn into three wrong characters.
QStringList creditTexts(std::initializer_list<const char*> rows) {
    QStringList made;
    for (const char* row : rows) made.append(QString::fromUtf8(row));
    return made;
}

} // namespace

const QStringList& creditsSectionTitles() {
    // The length of this list is the table's section count, so a further title also needs its rows
    // in the controller, which knows only sections 0 and 1.
    static const QStringList titles =
        creditTexts({"Made by the Velmora project", "Built with open-source software and fonts"});
    return titles;
}

const QStringList& publisherCreditTitles() {
    static const QStringList titles = creditTexts({
        "Project lead",
        "Product design",
        "Architecture and model",
        "3D engine",
        "Rendering",
        "Editor and tools",
        "User interface",
        "Tutorial and onboarding",
        "Catalogue and materials",
        "Community client",
        "Export and augmented reality",
        "Platform and packaging",
        "Quality and testing",
        "Continuous integration",
        "Documentation",
        "Localisation",
        "Accessibility",
        "Artwork and icons",
        "Community and support",
    });
    return titles;
}

const QStringList& publisherCreditNames() {
    // Index 4, for example, credits "Rendering" to two teams on two lines. A comma lost between
    // entries would join two literals into one and shift each later name against its title.
    static const QStringList names = creditTexts({
        "The Velmora maintainers",
        "The Velmora design team",
        "The Velmora core team",
        "The Velmora engine team",
        "The Velmora engine team\nThe Velmora contributors",
        "The Velmora core team\nThe Velmora interface team",
        "The Velmora interface team",
        "The Velmora interface team\nThe Velmora design team",
        "The Velmora content team",
        "The Velmora community team",
        "The Velmora engine team\nThe Velmora interface team",
        "The Velmora maintainers\nThe Velmora contributors",
        "The Velmora maintainers\nThe Velmora contributors\nOur testers",
        "The Velmora maintainers",
        "The Velmora contributors",
        "The Velmora translators (English, French)",
        "The Velmora interface team\nThe Velmora contributors",
        "The Velmora design team",
        "The Velmora community team\nThe Velmora contributors",
    });
    return names;
}

const QStringList& studioCreditTitles() {
    static const QStringList titles = creditTexts({
        "Interface",
        "Graphics",
        "Text",
        "Unicode and fonts",
        "Data",
        "Archives",
        "Images",
        "Network",
        "Scripts and models",
        "Runtime",
    });
    return titles;
}

const QStringList& studioCreditNames() {
    // The dash between name and licence is typed into each line, not taken from
    // kCreditLicenceSeparator, so changing that constant means changing these rows too.
    static const QStringList names = creditTexts({
        "Qt 6 — LGPL-3.0-only\nlibsecret — LGPL-2.1-or-later\nGLib — LGPL-2.1-or-later",
        "Mesa EGL and OpenGL ES — MIT\nlibGLU — SGI-B-2.0",
        "FreeType — FTL OR GPL-2.0-or-later\nHarfBuzz — MIT-Modern-Variant\nfontconfig — HPND-sell-variant",
        "ICU — Unicode-DFS-2016\nDejaVu fonts — Bitstream-Vera",
        "Protocol Buffers — BSD-3-Clause\nSQLite — blessing\nBoost — BSL-1.0",
        "zlib — Zlib\nlibzip — BSD-3-Clause",
        "libpng — libpng-2.0\nlibjpeg-turbo — IJG AND BSD-3-Clause AND Zlib\nlibwebp — BSD-3-Clause",
        "libcurl — curl\nnlohmann/json — MIT\nOpenSSL — Apache-2.0",
        "Duktape — MIT\nAssimp — BSD-3-Clause",
        "GNU C Library — LGPL-2.1-or-later\nGCC runtime libraries — GPL-3.0-or-later WITH GCC-exception-3.1",
    });
    return names;
}

} // namespace onboarding
