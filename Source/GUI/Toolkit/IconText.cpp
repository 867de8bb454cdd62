/*
 * Builds the text around a placeholder token, which apply() has the label replace with the symbol
 * and plainText() turns into a single character.
 */
#include "GUI/Toolkit/IconText.h"

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Fonts.h"

namespace toolkit {

IconText iconText(const QString& systemImageName, const QString& text, bool iconFirst,
                  const QColor& tintColor, std::optional<SymbolConfiguration> configuration) {
    const QString token = QString::fromLatin1(IconText::kSymbolToken);
    IconText made;
    // For the text "Save" with the icon first this gives "%@symbol@% Save", otherwise "Save
    // %@symbol@%".
    made.text = iconFirst ? token + QLatin1Char(' ') + text : text + QLatin1Char(' ') + token;
    made.symbol = systemImageName;
    made.tint = tintColor;
    made.configuration = configuration;
    return made;
}

QString IconText::plainText() const {
    QString plain = text;
    plain.replace(QString::fromLatin1(kSymbolToken), QString(QChar(0xFFFC)));
    return plain;
}

void IconText::apply(AttributedLabel& label) const {
    // Without a configuration the label keeps the font it has.
    if (configuration) label.setFont(Fonts::system(configuration->pointSize));
    label.setTextColor(tint);
    label.setInlineImageTint(tint);
    label.setText(text, QString::fromLatin1(kSymbolToken), symbol);
}

} // namespace toolkit
