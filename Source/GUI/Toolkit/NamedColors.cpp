/*
 * Reads a JSON object of named colours, where an entry is either a colour of its own or the name
 * of a palette colour. load() checks the file and hands its bytes to parse(), which builds a new
 * table aside and installs it only when every entry is accepted, so refused input leaves the
 * earlier colours in place. Lookups resolve palette names at the time of the call. named() serves
 * callers that want a QColor from the table shared() loads on first use.
 */
#include "GUI/Toolkit/NamedColors.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <cmath>

#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Resources.h"
#include "Platform/Logger.h"

namespace toolkit {

namespace {

// Always false, so a caller can give the reason and refuse in one statement; whyNot may be null.
bool fail(QString* whyNot, const QString& reason) {
    if (whyNot) *whyNot = reason;
    return false;
}

// Only an absent key takes the fallback; a JSON null or a string such as "255" is present and is
// refused. On a value out of range, out has already been written, so a caller must not use it
// after false.
bool readComponent(const QJsonObject& object, const char* key, double max, double fallback, bool required,
                   double& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() && !required) {
        out = fallback;
        return true;
    }
    if (!value.isDouble()) return false;
    out = value.toDouble();
    return std::isfinite(out) && out >= 0 && out <= max;
}

} // namespace

NamedColors& NamedColors::shared() {
    // Runs once, at the first call. If the file is missing or refused the table stays empty, and
    // the load is not tried again.
    static NamedColors colors = [] {
        NamedColors loaded;
        const QString path = Resources::path(QStringLiteral("GUI/colors.json"));
        QString whyNot;
        if (path.isEmpty())
            VMR_LOG_ERROR("named colours not found: GUI/colors.json");
        else if (!loaded.load(path, &whyNot))
            VMR_LOG_ERROR("named colours refused: %s: %s", qPrintable(path), qPrintable(whyNot));
        return loaded;
    }();
    return colors;
}

bool NamedColors::load(const QString& path, QString* whyNot) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(whyNot, file.errorString());
    if (file.size() > kMaxFileSize)
        return fail(whyNot, QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
    // The read is bounded as well, so a file that grows after the size check cannot fill the
    // memory.
    return parse(file.read(kMaxFileSize + 1), whyNot);
}

bool NamedColors::parse(const QByteArray& json, QString* whyNot) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) return fail(whyNot, error.errorString());
    if (!document.isObject()) return fail(whyNot, QStringLiteral("not a JSON object"));
    QHash<QString, std::variant<Color, QString>> entries;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.value().isString()) {
            // The palette name is not checked here; one the palette does not know only shows when
            // the colour is asked for.
            entries.insert(it.key(), it.value().toString());
            continue;
        }
        if (!it.value().isObject())
            return fail(whyNot, QStringLiteral("%1: neither a colour nor a palette name").arg(it.key()));
        const QJsonObject object = it.value().toObject();
        double r = 0, g = 0, b = 0, a = 1;
        // Red, green and blue are required; alpha may be left out and is then 1, fully opaque.
        if (!readComponent(object, "red", 255, 0, true, r) ||
            !readComponent(object, "green", 255, 0, true, g) ||
            !readComponent(object, "blue", 255, 0, true, b) ||
            !readComponent(object, "alpha", 1, 1, false, a))
            return fail(whyNot, QStringLiteral("%1: components must be 0-255 and alpha 0-1").arg(it.key()));
        // A space that is absent or not a string reads as sRGB.
        const QString space = object.value(QLatin1String("space")).toString(QStringLiteral("sRGB"));
        if (space != QLatin1String("sRGB") && space != QLatin1String("displayP3"))
            return fail(whyNot, QStringLiteral("%1: unknown colour space %2").arg(it.key(), space));
        // Components are scaled to 0-1, so 51 becomes 0.2; alpha is in that range already.
        entries.insert(it.key(),
                       Color(r / 255.0, g / 255.0, b / 255.0, a,
                             space == QLatin1String("sRGB") ? Color::Space::SRGB : Color::Space::DisplayP3));
    }
    entries_ = std::move(entries);
    return true;
}

std::optional<Color> NamedColors::color(const QString& name, const Palette& palette) const {
    auto it = entries_.constFind(name);
    if (it == entries_.constEnd()) return std::nullopt;
    if (const Color* color = std::get_if<Color>(&*it)) return *color;
    // The same name can give another colour with another palette.
    return palette.color(std::get<QString>(*it));
}

std::optional<Color> NamedColors::color(const QString& name) const {
    return color(name, Palette::shared());
}

QColor NamedColors::named(const char* name) {
    if (const std::optional<Color> found = shared().color(QLatin1String(name))) return found->toQColor();
    // Remembers the names already logged, so a missing colour asked for at every repaint gives one
    // line in the log.
    static QSet<QString> reported;
    if (!reported.contains(QLatin1String(name))) {
        reported.insert(QLatin1String(name));
        VMR_LOG_ERROR("named colour missing: %s", name);
    }
    // An invalid QColor, which callers can tell by isValid().
    return QColor();
}

} // namespace toolkit
