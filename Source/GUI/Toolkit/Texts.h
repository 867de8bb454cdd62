#pragma once
// The texts the toolkit shows, by key: the application points it at its localisation
// (the shell sets the translator at start-up); until then, and for keys without a
// text, the key itself is shown. The toolkit's own keys begin with "TOOLKIT_".
// Main thread.

#include <QString>
#include <functional>

namespace toolkit {

class Texts {
public:
    using Translator = std::function<QString(const QString& key)>;

    static void setTranslator(Translator translator);
    static QString get(const QString& key);
};

} // namespace toolkit
