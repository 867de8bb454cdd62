#include "GUI/Toolkit/Palette.h"

namespace toolkit {

Palette& Palette::shared() {
    static Palette palette;
    return palette;
}

void Palette::setColor(const QString& name, const Color& color) {
    aliases_.remove(name);
    colors_.insert(name, color);
}

void Palette::setAlias(const QString& alias, const QString& target) {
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
