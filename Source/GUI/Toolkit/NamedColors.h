#pragma once
// The colour assets of the screens ("BorderColor", "TextTertiaryColor"), read from
// Data/GUI/colors.json: an object whose members are either a colour,
//   {"red": 0-255, "green": 0-255, "blue": 0-255, "alpha": 0-1 (default 1),
//    "space": "sRGB" or "displayP3" (default sRGB)}
// or the name of a palette entry, resolved through the palette when asked for.
// A file that is not such an object is refused whole, with an ERROR naming the fault.
// Main thread.

#include <QHash>
#include <QString>
#include <optional>
#include <variant>

#include "GUI/Toolkit/Color.h"

namespace toolkit {

class Palette;

class NamedColors {
public:
    static constexpr qint64 kMaxFileSize = 1 << 20;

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
