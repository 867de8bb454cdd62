#pragma once
// The application's colours by name: entries, and aliases that name another entry (or
// alias). An alias is resolved when it is asked for, so it follows later changes of its
// entry. The screens' shared palette is shared(); tests make their own. Main thread.

#include <QHash>
#include <QString>
#include <optional>

#include "GUI/Toolkit/Color.h"

namespace toolkit {

class Palette {
public:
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
