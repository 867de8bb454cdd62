// Linked into every fuzz target: the message library's own complaints (a line per bad
// string field or missing required field, millions of them over a run) are dropped from
// the start, even once a logger that would route them is made.
#include "Platform/ProtobufLog.h"

namespace {

struct QuietMessageLibrary {
    QuietMessageLibrary() { platform::ProtobufLog::silence(); }
};

const QuietMessageLibrary g_quiet;

} // namespace
