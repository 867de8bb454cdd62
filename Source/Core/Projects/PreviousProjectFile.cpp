#include "Core/Projects/PreviousProjectFile.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <new>
#include <string_view>

#include "Core/Projects/ParseBudget.h"
#include "Core/projectV2.pb.h"
#include "Platform/Logger.h"

namespace core {

namespace {

constexpr std::streamoff kLengthSize = 4;

// The bytes of `in` from its current position to its end, or -1 when the stream can't
// seek. The position is restored.
std::streamoff remainingBytes(std::istream& in) {
    const std::streamoff start = in.tellg();
    if (start < 0 || !in.seekg(0, std::ios::end)) return -1;
    const std::streamoff end = in.tellg();
    if (end < 0 || !in.seekg(start)) return -1;
    return end - start;
}

} // namespace

bool PreviousProjectFile::read(const std::string& path, archi_pb::Project* project) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        VMR_LOG_ERROR("Can't parse project \"%s\", open error.", path.c_str());
        return false;
    }
    return read(in, path, project);
}

bool PreviousProjectFile::read(std::istream& in, const std::string& path, archi_pb::Project* project) {
    project->Clear();
    const std::streamoff size = remainingBytes(in);
    if (size < 0) {
        VMR_LOG_ERROR("Can't parse project \"%s\", seek error.", path.c_str());
        return false;
    }
    unsigned char lengthBytes[kLengthSize];
    if (size < kLengthSize || !in.read(reinterpret_cast<char*>(lengthBytes), kLengthSize)) {
        VMR_LOG_ERROR("Can't parse project \"%s\", read error.", path.c_str());
        return false;
    }
    const std::uint32_t length =
        static_cast<std::uint32_t>(lengthBytes[0]) | static_cast<std::uint32_t>(lengthBytes[1]) << 8 |
        static_cast<std::uint32_t>(lengthBytes[2]) << 16 | static_cast<std::uint32_t>(lengthBytes[3]) << 24;
    // A length beyond the file's bytes can't be read: refuse it before allocating it. A
    // message above INT_MAX bytes can't be parsed either.
    if (static_cast<std::streamoff>(length) > size - kLengthSize || length > INT_MAX) {
        VMR_LOG_ERROR("Can't parse project \"%s\", read(%d) error.", path.c_str(), static_cast<int>(length));
        return false;
    }
    const std::unique_ptr<char[]> bytes(new (std::nothrow) char[length == 0 ? 1 : length]);
    if (!bytes) {
        VMR_LOG_ERROR("Can't parse project \"%s\", malloc(%d) error.", path.c_str(),
                      static_cast<int>(length));
        return false;
    }
    if (!in.read(bytes.get(), length)) {
        VMR_LOG_ERROR("Can't parse project \"%s\", read(%d) error.", path.c_str(), static_cast<int>(length));
        return false;
    }
    // Counted before it is built: a few megabytes of small messages would parse into
    // hundreds of megabytes.
    const ParseBudget::Count count = ParseBudget::count(std::string_view(bytes.get(), length),
                                                        archi_pb::Project::descriptor(), kMaxElements);
    if (count.outcome == ParseBudget::Outcome::kOverBudget) {
        VMR_LOG_ERROR("Can't parse project \"%s\", more than %zu elements error.", path.c_str(),
                      kMaxElements);
        return false;
    }
    // Parse without the runtime's own presence check, then apply ours: a project that
    // lacks a required field (at any depth) is refused whole.
    if (!project->ParsePartialFromArray(bytes.get(), static_cast<int>(length)) || !project->IsInitialized()) {
        project->Clear();
        VMR_LOG_ERROR("Can't parse project \"%s\", ParseFromString error.", path.c_str());
        return false;
    }
    return true;
}

} // namespace core
