// The parse of the previous generation's stored collection, kept apart from the import
// so that it can be exercised on its own (it needs neither the project manager nor the
// engine).
//
// The cap on inflated bytes alone does not bound memory: an empty nested message costs
// two bytes on the wire and some sixty in memory, so a collection of empty control points
// under the cap would take gigabytes. A first pass over the stream therefore counts what
// the parse would make (every message, every element of a repeated field: ParseBudget)
// against kMaxCollectionElements before anything is built.
#include <zlib.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "Core/Projects/ParseBudget.h"
#include "Core/Projects/PreviousGenerationImport.h"
#include "Core/projectV2.pb.h"

namespace core {

namespace {

using google::protobuf::io::CodedInputStream;

// Inflates the bytes and counts what their parse would build; false past the budget.
bool withinElementBudget(std::string_view bytes, std::size_t limit) {
    google::protobuf::io::ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()));
    google::protobuf::io::GzipInputStream gzip(&array, google::protobuf::io::GzipInputStream::AUTO);
    CodedInputStream coded(&gzip);
    coded.SetTotalBytesLimit(static_cast<int>(limit));
    return ParseBudget::count(coded, archi_pb::VelmoraBackup::descriptor(),
                              PreviousGenerationImport::kMaxCollectionElements)
               .outcome == ParseBudget::Outcome::kWithin;
}

} // namespace

bool PreviousGenerationImport::parseCollection(std::string_view bytes, archi_pb::VelmoraBackup& backup,
                                               std::size_t limit) {
    backup.Clear();
    // No bytes at all are no stream, though the inflater reports them as one that ended.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        limit > static_cast<std::size_t>(INT_MAX))
        return false;
    if (!withinElementBudget(bytes, limit)) return false;
    google::protobuf::io::ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()));
    google::protobuf::io::GzipInputStream gzip(&array, google::protobuf::io::GzipInputStream::AUTO);
    bool parsed = false;
    {
        CodedInputStream coded(&gzip);
        coded.SetTotalBytesLimit(static_cast<int>(limit));
        // Without the checked parse's error text, which names every missing field: for a
        // hostile collection that text alone would be larger than the collection.
        parsed = backup.ParsePartialFromCodedStream(&coded) && coded.ConsumedEntireMessage() &&
                 backup.IsInitialized();
    }
    // The inflater ends its input like a file's end, whether the stream finished or broke
    // off: only a stream that reached its proper end counts, else a damaged collection
    // would pass as the part of it that came before the damage.
    if (!parsed || gzip.ZlibErrorCode() != Z_STREAM_END) {
        backup.Clear();
        return false;
    }
    return true;
}

} // namespace core
