#pragma once
// The texts the screens show, by key: the one entry through which a screen reads the
// texts table. The application points it at its localisation (the shell installs the
// translator at start-up, built on the bridge's Localizer); until then, and for keys
// without a text, the key itself is shown.
//
// A screen declares each of its keys once, as a named TextKey constant whose name says
// where the text stands, and puts values in with QString::arg, never by concatenation,
// so that a translation can move them. Where a count changes the words, plural() picks
// among the key's count forms. The toolkit's own keys begin with "TOOLKIT_".
//
// The translator is process-wide with a single owner: the shell (the tests' UiEnvironment
// in tests) sets it and clears it. Main thread.

#include <QString>
#include <functional>

namespace toolkit {

// A key of the texts table, as a screen names it: `constexpr TextKey kDoneText{"TOOLKIT_DONE"};`
class TextKey {
public:
    constexpr explicit TextKey(const char* key) : key_(key) {}
    constexpr const char* name() const { return key_; }
    QString toString() const { return QString::fromLatin1(key_); }

private:
    const char* key_;
};

class Texts {
public:
    // The text of a key, or an empty text when the table has none.
    using Translator = std::function<QString(const QString& key)>;

    // The suffixes of a key's count forms: KEY_ZERO (optional), KEY_ONE, KEY_OTHER.
    static constexpr const char* kZeroSuffix = "_ZERO";
    static constexpr const char* kOneSuffix = "_ONE";
    static constexpr const char* kOtherSuffix = "_OTHER";

    static void setTranslator(Translator translator);

    static QString get(TextKey key);
    // For keys that arrive with data (a catalogue names its own); a screen's own texts
    // are TextKey constants.
    static QString get(const QString& key);
    // The count form of `key` for `count`: KEY_ZERO for 0 when the table has it, KEY_ONE
    // for 1 and KEY_OTHER otherwise, with %1 (where the text has it) replaced by the count.
    // Further values follow with arg(): %2, %3...
    static QString plural(TextKey key, qint64 count);
};

} // namespace toolkit
