#pragma once
// Points the screens' text entry (toolkit::Texts) at the bridge's Localizer, so that the
// screens and the core read one table, in one language, through one lookup. The shell
// installs it once at start-up, after the core has loaded its texts; it owns the
// translator from then on. Main thread.

#include <QString>

namespace shell {

class LocalizedTexts {
public:
    static void install();
    // The Localizer's text of `key`, empty when the table has none (Texts then shows the
    // key).
    static QString lookUp(const QString& key);
};

} // namespace shell
