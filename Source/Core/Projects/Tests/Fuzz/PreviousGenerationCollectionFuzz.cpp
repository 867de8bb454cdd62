// Feeds arbitrary bytes, as the previous generation's stored collection, to the parser
// that inflates and reads it: a damaged or hostile stream must be refused cleanly, and
// what is accepted must be a whole collection. Half of the inputs are wrapped in a valid
// gzip stream first, so that the fuzzer reaches the message parser and not only the
// inflater's header checks; the limit is lowered so that inflating past it is reachable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>

#include "Core/Projects/PreviousGenerationImport.h"
#include "Core/projectV2.pb.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/DeflateTestSupport.h"

namespace {

constexpr std::size_t kLimit = 64 * 1024;

void check(std::string_view bytes, std::size_t limit) {
    archi_pb::VelmoraBackup backup;
    const bool parsed = core::PreviousGenerationImport::parseCollection(bytes, backup, limit);
    if (parsed && !backup.IsInitialized()) __builtin_trap();
    if (!parsed && backup.ByteSizeLong() != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ScopedLogCapture quiet;
    // The parser's own warnings of a message over the limit would flood the output.
    static const bool silenced = (google::protobuf::SetLogHandler(nullptr), true);
    (void)silenced;
    if (size == 0) return 0;
    if (data[0] & 1) {
        const std::string wrapped =
            velmora_test::deflated(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        check(wrapped, kLimit);
        // A limit at the very size of what the stream holds, and one byte under it.
        check(wrapped, size - 1);
        if (size > 1) check(wrapped, size - 2);
    } else {
        check(std::string_view(reinterpret_cast<const char*>(data), size), kLimit);
    }
    return 0;
}
