/*
 * Builds the fonts and measures text with them. system() has the faces registered before it asks
 * for the family by name. width() reads the metrics of one unwrapped line, while lineCount() and
 * fittedHeight() both run layOut(), so count and height come from the same wrapping. The only
 * state kept is the outcome of the registration.
 */
#include "GUI/Toolkit/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Where Debian's fonts-dejavu-core and fonts-dejavu-extra put the faces.
constexpr const char* kFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFaces[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};

struct Lines {
    int count = 0;
    double height = 0;
};

Lines layOut(const QString& text, const QFont& font, double width) {
    Lines lines;
    if (text.isEmpty()) return lines;
    QString paragraphText = text;
    // A QTextLayout lays out one paragraph, so newlines become line separators, which break the
    // line inside it: "a\nb" in a wide width counts 2.
    paragraphText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(paragraphText, font);
    QTextOption option;
    // A word wider than the width is broken inside rather than left to stick out.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read and the next line is created.
        line.setLineWidth(width);
        ++lines.count;
        lines.height += line.height();
    }
    layout.endLayout();
    return lines;
}

} // namespace

bool Fonts::registerFaces() {
    // The static runs once, so a failed or partial registration is remembered and not tried again.
    static const bool registered = [] {
        int added = 0;
        for (const char* face : kFaces)
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(kFolder) + QLatin1String(face)) >= 0)
                ++added;
        if (added != static_cast<int>(std::size(kFaces)))
            VMR_LOG_WARNING("DejaVu Sans faces missing in %s (%d of %d found); text may measure differently",
                            kFolder, added, static_cast<int>(std::size(kFaces)));
        return added == static_cast<int>(std::size(kFaces));
    }();
    return registered;
}

QFont Fonts::system(double points, Weight weight, bool italic) {
    registerFaces();
    QFont font(QString::fromLatin1(kFamily));
    // Pixel sizes are whole and must be above zero: 12.6 gives 13, and 0.3 rounds to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    font.setWeight(weight == Weight::Semibold || weight == Weight::Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

double Fonts::width(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

int Fonts::lineCount(const QString& text, const QFont& font, double width) {
    return layOut(text, font, width).count;
}

double Fonts::fittedHeight(const QString& text, const QFont& font, double width) {
    return layOut(text, font, width).height;
}

} // namespace toolkit
