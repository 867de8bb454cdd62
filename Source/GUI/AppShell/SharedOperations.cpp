/*
 * Turns codes, tags and counts into display or search texts, and builds or animates small pieces
 * of a screen. The text functions return new strings and touch no widget. The view functions give
 * what they create to a parent widget, which owns it; the animated ones hand their work to the
 * shared Animator and return before it ends.
 */
#include "GUI/AppShell/SharedOperations.h"

#include <QBoxLayout>
#include <QLocale>
#include <QPointer>
#include <string>

#include "GUI/Toolkit/Animator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Color.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"
#include "Utilities/SearchFold.h"

namespace shell {

namespace {

// The regional indicator symbol A is 'a' + this.
constexpr char32_t kFlagIndicatorOffset = 127365;
constexpr double kCenteredLabelPadSize = 30;
const QRect kSectionHeaderFrame(16, 0, 300, 35);
constexpr double kSectionHeaderFontSize = 20;

// `value` with one decimal in `locale`, its decimal zero left out, and `suffix`.
QString oneDecimal(const QLocale& locale, double value, const QString& suffix) {
    QString text = locale.toString(value, 'f', 1);
    // With one decimal, the point followed by 0 can only be the end of the number: "10.0" becomes
    // "10", while "10.5" is untouched.
    text.remove(locale.decimalPoint() + QLatin1Char('0'));
    return text + suffix;
}

} // namespace

std::optional<QString> flagEmoji(const QString& countryCode) {
    const QString code = countryCode.toLower();
    if (code.size() != 2) return std::nullopt;
    char32_t symbols[2];
    for (int i = 0; i < 2; ++i) {
        const char16_t letter = code.at(i).unicode();
        if (letter < u'a' || letter > u'z') return std::nullopt;
        // For "fr", 'f' is 102 and gives 127467 (U+1F1EB), 'r' is 114 and gives 127479 (U+1F1F7);
        // the two together are drawn as the flag.
        symbols[i] = letter + kFlagIndicatorOffset;
    }
    return QString::fromUcs4(symbols, 2);
}

QString prefixBeforeNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString searchKey(const QString& text) {
    // The bytes stay in a named variable because the string_view below only points into them.
    const QByteArray utf8 = prefixBeforeNul(text).toUtf8();
    return QString::fromStdString(utilities::foldForSearch(std::string_view(utf8.constData(), utf8.size())));
}

QString compactCountString(double value) {
    // Without group separators a huge count stays compact: 1234567890 gives "1234.6M", not
    // "1,234.6M".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value >= 1000 && value <= 999999) {
        // 999950 and up would read "1000k": they are a million already.
        if (QString::number(value / 1000, 'f', 1).toDouble() < 1000)
            return oneDecimal(locale, value / 1000, QStringLiteral("k"));
        // For 999960 the thousands round to 1000.0, so the test above fails and 0.99996 million is
        // written as "1M".
        return oneDecimal(locale, value / 1000000, QStringLiteral("M"));
    }
    if (value > 999999) return oneDecimal(locale, value / 1000000, QStringLiteral("M"));
    // Negative values end here as well, whatever their size: -1500 gives "-1500".
    return locale.toString(value, 'f', 0);
}

toolkit::AttributedLabel* addHeaderLabel(const QString& title, const QColor& color, QWidget& to) {
    auto* label = new toolkit::AttributedLabel(title, &to);
    label->setObjectName(QStringLiteral("headerLabel"));
    label->setGeometry(kSectionHeaderFrame);
    label->setFont(toolkit::Fonts::bold(kSectionHeaderFontSize));
    label->setTextColor(color);
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    label->show();
    return label;
}

void addCenteredLabels(const QStringList& texts, QBoxLayout& stack, double fontSize) {
    const bool pad = toolkit::DeviceProfile::current().idiom() == toolkit::DeviceProfile::Idiom::Pad;
    const QFont font = toolkit::Fonts::system(pad ? kCenteredLabelPadSize : fontSize);
    for (const QString& text : texts) {
        auto* label = new toolkit::AttributedLabel(text, stack.parentWidget());
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setTextColor(toolkit::Palette::darkGrey().toQColor());
        label->setNumberOfLines(0);
        // No alignment of its own: the label takes the stack's whole width.
        stack.addWidget(label);
    }
}

void animateLayout(QWidget& screen, double duration, toolkit::Curve curve,
                   std::function<void(bool)> completion) {
    // Stays empty when the caller gave no completion, so the Animator gets no wrapper around an
    // empty function, which would throw when called.
    std::function<void()> done;
    if (completion) done = [completion = std::move(completion)] { completion(true); };
    toolkit::Animator::shared().animateLayout(&screen, duration, std::move(done), curve);
}

QWidget* flash(QWidget& screen, const QColor& color) {
    auto* view = new toolkit::StyledView(&screen);
    view->setObjectName(QStringLiteral("flash"));
    view->setBackgroundColor(color);
    toolkit::pinEdges(view, &screen);
    // Above its siblings, or views already on the screen could hide the flash.
    view->raise();
    view->show();
    toolkit::Animator::Timing timing;
    timing.duration = kFlashDuration;
    QPointer<QWidget> guard(view);
    // The flag is ignored, so the view goes whether or not the fade finished. The guard covers a
    // screen destroyed in the meantime with its flash, and deleteLater() avoids deleting the view
    // inside its own animation's callback.
    toolkit::Animator::shared().animate(view, "alpha", 0.0, timing, [guard](bool) {
        if (guard) guard->deleteLater();
    });
    return view;
}

} // namespace shell
