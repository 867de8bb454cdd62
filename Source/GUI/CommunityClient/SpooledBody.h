#pragma once
// A request body too large to hold in memory, written to a private file for the network
// manager to read from: mode 0600, in a folder that PrivateFolder::ensure checked, named
// after this process ("body-<pid>-<random>.part"). The file holds the user's data, so it
// is removed as soon as it is not needed: by remove(), at destruction, and, for a file
// that a process ended before it could remove, by removeStale() at the next start.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace community {

class MultipartForm;
struct ClientServices;

class SpooledBody {
public:
    // The form written to a new file in `folder`; null (with an ERROR line, the file
    // gone) when the folder cannot be trusted or the file cannot be written whole.
    static std::unique_ptr<SpooledBody> write(const std::string& folder, MultipartForm& form);

    // The folder of `services`: its transferFolder when set, else "community-transfers"
    // under the platform facade's caches folder; "" without either.
    static std::string folderOf(const ClientServices& services);

    // Removes from `folder` the body files of processes that no longer run.
    static void removeStale(const std::string& folder);

    ~SpooledBody();
    SpooledBody(const SpooledBody&) = delete;
    SpooledBody& operator=(const SpooledBody&) = delete;

    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }
    // Deletes the file now (once).
    void remove();

private:
    SpooledBody(std::string path, uint64_t size) : path_(std::move(path)), size_(size) {}
    std::string path_;
    uint64_t size_;
    bool removed_ = false;
};

} // namespace community
