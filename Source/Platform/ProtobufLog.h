#pragma once
// Brings the message library's own complaints (protobuf writes one line to stderr per
// string field that is not UTF-8, per message missing a required field, ...) into our
// logger, so that a damaged file read again and again cannot flood the console outside
// the log, nor the log itself.
//
//   install()    the library's lines go to the logger at WARNING ("protobuf: <text>"); a
//                fatal one, which the library follows with an abort, at ERROR.
//   ParseScope   while one lives on a thread, that thread's lines are only counted; when
//                it ends, one WARNING sums them up for the file it names.
//   silence()    the library's lines are dropped from then on, a later install()
//                notwithstanding (fuzz targets, whose inputs make them by the million).
//
// At most kMaxLines lines reach the logger through here in a process; the one after the
// last says that the rest are dropped. install() and silence() are for start-up (the
// library's handler is process-wide and not thread-safe to change); the lines and the
// scopes may come from any thread.

#include <cstddef>
#include <string>

namespace platform {

class ProtobufLog {
public:
    static constexpr std::size_t kMaxLines = 100;

    static void install();
    static void silence();

    // Gathers the library's lines of this thread while a message named `what` (a file
    // name, a record) is parsed. Scopes nest: the innermost one gathers.
    class ParseScope {
    public:
        explicit ParseScope(std::string what);
        ~ParseScope();
        ParseScope(const ParseScope&) = delete;
        ParseScope& operator=(const ParseScope&) = delete;

        // The library's lines gathered so far.
        std::size_t count() const { return count_; }

    private:
        friend class ProtobufLog;
        std::string what_;
        std::size_t count_ = 0;
        std::string first_;
        ParseScope* outer_;
    };

    // What the installed handler does with one line of the library (`fatal`: the library
    // aborts after it).
    static void handleLine(bool fatal, const std::string& text);

    // For tests: forgets how many lines were written, so that the cap counts anew, and
    // lets install() route the lines again after silence().
    static void resetForTests();
};

} // namespace platform
