/*
 * Keeps a map of projects, keyed by package path, alongside the packages on disk, and answers the
 * mirror's queries from that map. A project enters the map by registration, which reads its
 * metadata back from the package; later changes look it up by path, so an unregistered path is
 * refused or throws. Changes to metadata go to the map and then into the package, while renames
 * and moves change the file first and the map after. What the mirror reports is collected in
 * public members for tests to inspect. No method takes a lock, so calls from several threads must
 * be serialised by the caller.
 */
#pragma once
// A project manager for the cloud mirror's tests and benchmark: projects are package
// files (zip) below a projects root, each with a "project.meta" entry (name, UUID, last
// modification date, on-cloud flag, one per line), a "scene.bin" entry that stands for
// the content, and a "project.proto.bmp" thumbnail. The fake reads and writes the
// metadata in the packages as the real manager does, so what a mirror on another
// machine downloads carries it. It records the cloud lists and notifications.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/CloudProjectHost.h"
#include "Platform/FileHelper.h"

namespace velmora_test {

// The defaulted comparison covers all four strings, so a test can compare a whole list of
// conflicts at once.
struct CloudConflictEntry {
    std::string uuid, deviceName, cloudDate, localDate;
    bool operator==(const CloudConflictEntry& other) const = default;
};

class FakeCloudProjectHost : public platform::CloudProjectHost {
public:
    // `now` gives this machine's wall clock in milliseconds since 1970 (local saves).
    FakeCloudProjectHost(std::string root, std::function<uint64_t()> now)
        : root_(std::move(root)), now_(std::move(now)) {
        std::filesystem::create_directories(root_);
    }

    // ---- Making and changing projects as the user would ----

    // Writes a package (metadata, scene, thumbnail) without registering it.
    static bool writePackage(const std::string& path, const platform::CloudProject& meta,
                             const std::string& scene, const std::string& thumbnail = "thumbnail") {
        // The project's folder may not exist yet, and the archive is created inside it.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The metadata goes in last and the chain stops at the first failure, so a package that
        // was new and only partly written has no "project.meta" and cannot be registered. The
        // thumbnail is stored uncompressed, unlike the other two entries.
        return platform::FileHelper::writeFileInArchive(path, "scene.bin", scene, true, false) &&
               platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", thumbnail, false, false) &&
               platform::FileHelper::writeFileInArchive(path, "project.meta", metaText(meta), true, false);
    }

    // A new project saved now, registered; its path.
    std::string createProject(const std::string& name, const std::string& folder, const std::string& uuid,
                              const std::string& scene) {
        const std::string path = packagePath(folder, name);
        // The path and the relative folder stay unset here, because they are not part of the
        // metadata; registerProject derives them from the package's location.
        platform::CloudProject meta;
        meta.name = name;
        meta.uuid = uuid;
        meta.lastModificationDate = now_();
        writePackage(path, meta, scene);
        registerProject(path);
        return path;
    }

    // A local save of new content: the scene, the thumbnail and the date change.
    void edit(const std::string& path, const std::string& scene) {
        // Throws std::out_of_range for a path that was not registered. The reference points into
        // the map, so the new date is already listed when writeMeta stores it.
        platform::CloudProject& project = projects_.at(path);
        project.lastModificationDate = now_();
        platform::FileHelper::writeFileInArchive(path, "scene.bin", scene, true, false);
        platform::FileHelper::writeFileInArchive(path, "project.proto.bmp", "thumbnail of " + scene, false,
                                                 false);
        writeMeta(project);
    }

    // Reads the package itself rather than the map, and gives an empty string when the entry
    // cannot be read.
    static std::string scene(const std::string& path) {
        std::string out;
        platform::FileHelper::readFileFromArchive(path, "scene.bin", out, false);
        return out;
    }

    void setTemplateReady(bool ready) { templateReady_ = ready; }
    void setCurrentProject(const std::string& path) { current_ = path; }
    // The open project holds an edit that its package does not.
    bool unsavedEdit = false;
    // Returns a copy, so a test can hold the state from before a mirror run and compare it with a
    // later one.
    std::optional<platform::CloudProject> projectAt(const std::string& path) const {
        auto it = projects_.find(path);
        if (it == projects_.end()) return std::nullopt;
        return it->second;
    }
    // With the root "/tmp/p", the folder "A/B" and the name "House" give "/tmp/p/A/B/House.vmra";
    // an empty folder gives "/tmp/p/House.vmra". relativeFolderOf undoes this, so the two must
    // change together.
    std::string packagePath(const std::string& folder, const std::string& name) const {
        return root_ + "/" + (folder.empty() ? "" : folder + "/") + name + ".vmra";
    }

    // ---- What the mirror reported ----
    std::vector<CloudConflictEntry> conflicts;
    std::vector<std::string> deleted;
    int dataChangedNotifications = 0;
    std::vector<std::string> registrations; // every path registerProject was asked for
    std::vector<std::string> reloadedCurrent;

    // ---- CloudProjectHost ----

    std::vector<platform::CloudProject> projects() const override {
        std::vector<platform::CloudProject> out;
        for (const auto& entry : projects_) out.push_back(entry.second);
        return out;
    }
    std::size_t projectCount() const override { return projects_.size(); }
    // If two packages carry the same UUID, the one whose path sorts first is returned, since the
    // map is ordered by path.
    std::optional<platform::CloudProject> projectByUUID(const std::string& uuid) const override {
        for (const auto& entry : projects_)
            if (entry.second.uuid == uuid) return entry.second;
        return std::nullopt;
    }
    bool isTemplateReady() const override { return templateReady_; }
    std::string projectsRoot() const override { return root_; }

    void addCloudConflict(const std::string& uuid, const std::string& deviceName,
                          const std::string& cloudDate, const std::string& localDate) override {
        // As the project manager: a listed project's entry takes the newer values.
        const CloudConflictEntry entry{uuid, deviceName, cloudDate, localDate};
        for (CloudConflictEntry& listed : conflicts)
            if (listed.uuid == uuid) {
                listed = entry;
                return;
            }
        conflicts.push_back(entry);
    }
    void addCloudDeletedProject(const std::string& uuid) override {
        // A UUID reported again is not added twice, so the list's size counts distinct projects.
        if (std::find(deleted.begin(), deleted.end(), uuid) == deleted.end()) deleted.push_back(uuid);
    }
    void notifyCloudDataChanged() override { ++dataChangedNotifications; }

    // Gives the name stored in the metadata, which can differ from the file name, and does not
    // register the package.
    std::optional<std::string> packageProjectName(const std::string& packagePath) override {
        std::optional<platform::CloudProject> meta = readMeta(packagePath);
        if (!meta) return std::nullopt;
        return meta->name;
    }

    // Changes `name` in place to the name that was free, so the caller gets both that name and the
    // path built from it.
    std::string makeValidProjectName(const std::string& folder, std::string& name) override {
        // Path separators are among the replaced characters, so "a/b" becomes "a_b" and cannot add
        // a folder level.
        for (char& c : name)
            if (std::string_view("\\/:*?<>|\"").find(c) != std::string_view::npos) c = '_';
        // Counts bytes: a name of 200 is kept whole, one of 201 is cut to 150.
        if (name.size() > 200) name.resize(150);
        // Each counter is appended to this copy, not to the previous attempt: if "House" and
        // "House ( 1 )" exist, the next try is "House ( 2 )".
        const std::string requested = name;
        for (int counter = 1; std::filesystem::exists(packagePath(folder, name)); ++counter)
            name = requested + " ( " + std::to_string(counter) + " )";
        return packagePath(folder, name);
    }

    std::optional<platform::CloudProject> registerProject(const std::string& path) override {
        // Recorded before the metadata is read, so attempts that fail are listed too.
        registrations.push_back(path);
        std::optional<platform::CloudProject> meta = readMeta(path);
        if (!meta) return std::nullopt;
        meta->path = path;
        // The listed name follows the file, not the metadata: "House.vmra" is listed as "House"
        // whatever its "project.meta" says. The package is not rewritten here.
        meta->name = std::filesystem::path(path).stem().string();
        meta->relativeFolder = relativeFolderOf(path);
        // Registering a path again replaces its listed entry with what the package holds now.
        projects_[path] = *meta;
        return meta;
    }

    std::optional<std::string> renameProject(const std::string& path, const std::string& requested) override {
        auto it = projects_.find(path);
        if (it == projects_.end()) return std::nullopt;
        std::string name = requested;
        const std::string target = makeValidProjectName(it->second.relativeFolder, name);
        if (!platform::FileHelper::rename(path, target)) return std::nullopt;
        // The copy must come before the erase, which invalidates the iterator. The entry is put
        // back under the new path because a map key cannot be changed in place.
        platform::CloudProject project = it->second;
        projects_.erase(it);
        project.path = target;
        project.name = name;
        // The open project follows its file; otherwise hasUnsavedChanges and reloadIfCurrent would
        // no longer recognise it.
        if (current_ == path) current_ = target;
        // The metadata contains the name, so it has to be rewritten. writeMeta writes to
        // project.path, which must already be the new one.
        writeMeta(project);
        projects_[target] = project;
        return target;
    }

    std::optional<std::string> moveProject(const std::string& path, const std::string& folder) override {
        auto it = projects_.find(path);
        if (it == projects_.end()) return std::nullopt;
        const std::string target = packagePath(folder, it->second.name);
        // Moving to the folder it is already in succeeds without touching the file.
        if (target == path) return path;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        if (!platform::FileHelper::rename(path, target)) return std::nullopt;
        platform::CloudProject project = it->second;
        projects_.erase(it);
        project.path = target;
        // The folder is not part of the metadata, so a move, unlike a rename, leaves the package's
        // content as it is.
        project.relativeFolder = folder;
        if (current_ == path) current_ = target;
        projects_[target] = project;
        return target;
    }

    bool saveCloudMetaData(const std::string& path, const platform::CloudMetaDataChange& change) override {
        auto it = projects_.find(path);
        if (it == projects_.end()) return false;
        // Only the fields set in the change are applied, but the package's metadata entry is then
        // rewritten whole from the listed project.
        if (change.onCloud) it->second.onCloud = *change.onCloud;
        if (change.uuid) it->second.uuid = *change.uuid;
        if (change.lastModificationDate) it->second.lastModificationDate = *change.lastModificationDate;
        return writeMeta(it->second);
    }

    bool reloadMetaData(const std::string& path) override {
        auto it = projects_.find(path);
        if (it == projects_.end()) return false;
        std::optional<platform::CloudProject> meta = readMeta(path);
        // Returns before the first assignment, so an unreadable package leaves the listed values
        // as they were.
        if (!meta) return false;
        // Here the name does come from the metadata, unlike in registerProject. The path and the
        // relative folder are kept.
        it->second.name = meta->name;
        it->second.uuid = meta->uuid;
        it->second.lastModificationDate = meta->lastModificationDate;
        it->second.onCloud = meta->onCloud;
        return true;
    }

    bool hasUnsavedChanges(const std::string& path) const override { return unsavedEdit && path == current_; }
    // Only records the request; nothing is read again.
    void reloadIfCurrent(const std::string& path) override {
        if (path == current_) reloadedCurrent.push_back(path);
    }

private:
    // One value per line in the order readMeta expects, for example "House", "u1", "1700000000000"
    // and "1". A line break inside a name would shift the lines after it.
    static std::string metaText(const platform::CloudProject& meta) {
        return meta.name + "\n" + meta.uuid + "\n" + std::to_string(meta.lastModificationDate) + "\n" +
               (meta.onCloud ? "1" : "0") + "\n";
    }
    static std::optional<platform::CloudProject> readMeta(const std::string& path) {
        std::string text;
        if (!platform::FileHelper::readFileFromArchive(path, "project.meta", text, false))
            return std::nullopt;
        std::istringstream lines(text);
        platform::CloudProject meta;
        std::string date, onCloud;
        // All four lines must be there; metadata cut short counts as unreadable instead of giving
        // default values.
        if (!std::getline(lines, meta.name) || !std::getline(lines, meta.uuid) ||
            !std::getline(lines, date) || !std::getline(lines, onCloud))
            return std::nullopt;
        try {
            // std::stoull throws when the line does not start with a number or the number is too
            // large; both end as unreadable metadata.
            meta.lastModificationDate = std::stoull(date);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        meta.onCloud = onCloud == "1";
        return meta;
    }
    bool writeMeta(const platform::CloudProject& project) {
        return platform::FileHelper::writeFileInArchive(project.path, "project.meta", metaText(project), true,
                                                        false);
    }
    std::string relativeFolderOf(const std::string& path) const {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        // Compares lengths only, so the path must start with the root as it was given. With the
        // root "/tmp/p" (6 characters), "/tmp/p/A/B" gives "A/B" from position 7, and a package
        // directly in the root gives an empty folder.
        return folder.size() > root_.size() ? folder.substr(root_.size() + 1) : std::string();
    }

    std::string root_;
    std::function<uint64_t()> now_;
    // Each key equals the path field of its project; code that changes one must change the other.
    std::map<std::string, platform::CloudProject> projects_;
    bool templateReady_ = true;
    std::string current_;
};

} // namespace velmora_test
