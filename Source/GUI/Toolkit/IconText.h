#pragma once
// A symbol and a text on one line, for a label: the symbol, one blank and the text, or the
// text, one blank and the symbol; both drawn in one colour. iconText() makes the content
// and apply() puts it on an AttributedLabel (its text, its inline symbol, the colour of
// both). The optional configuration sizes the symbol in points; without one it is as high
// as a line of the label's font. A plain value; main thread.

#include <QColor>
#include <QString>
#include <optional>

namespace toolkit {

class AttributedLabel;

struct SymbolConfiguration {
    // The label's font size for the text and the symbol, in points.
    double pointSize = 17;
};

struct IconText {
    // Stands for the symbol in `text`.
    static constexpr const char* kSymbolToken = "%@symbol@%";

    QString text; // with kSymbolToken where the symbol stands
    QString symbol;
    QColor tint;
    std::optional<SymbolConfiguration> configuration;

    // The text as the label reads it back (the symbol as U+FFFC).
    QString plainText() const;
    void apply(AttributedLabel& label) const;
};

IconText iconText(const QString& systemImageName, const QString& text, bool iconFirst,
                  const QColor& tintColor, std::optional<SymbolConfiguration> configuration = std::nullopt);

} // namespace toolkit
