// The parse of the previous generation's stored collection, kept apart from the import
// so that it can be exercised on its own (it needs neither the project manager nor the
// engine).
#include <zlib.h>

#include <climits>
#include <cstddef>
#include <string_view>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "Core/Projects/PreviousGenerationImport.h"
#include "Core/projectV2.pb.h"

namespace core {

bool PreviousGenerationImport::parseCollection(std::string_view bytes, archi_pb::VelmoraBackup& backup,
                                               std::size_t limit) {
    backup.Clear();
    // No bytes at all are no stream, though the inflater reports them as one that ended.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        limit > static_cast<std::size_t>(INT_MAX))
        return false;
    google::protobuf::io::ArrayInputStream array(bytes.data(), static_cast<int>(bytes.size()));
    google::protobuf::io::GzipInputStream gzip(&array, google::protobuf::io::GzipInputStream::AUTO);
    bool parsed = false;
    {
        google::protobuf::io::CodedInputStream coded(&gzip);
        coded.SetTotalBytesLimit(static_cast<int>(limit));
        parsed = backup.ParseFromCodedStream(&coded) && coded.ConsumedEntireMessage();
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
