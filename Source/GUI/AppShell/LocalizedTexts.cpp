#include "GUI/AppShell/LocalizedTexts.h"

#include <string>

#include "GUI/Bindings/Localizer.h"
#include "GUI/Toolkit/Texts.h"

namespace shell {

void LocalizedTexts::install() {
    toolkit::Texts::setTranslator(&LocalizedTexts::lookUp);
}

QString LocalizedTexts::lookUp(const QString& key) {
    const std::string name = key.toStdString();
    const std::string text = bindings::Localizer::qsTr(name);
    // The Localizer answers a key without a text with the key itself.
    return text == name ? QString() : QString::fromStdString(text);
}

} // namespace shell
