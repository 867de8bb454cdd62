#pragma once
// The files of one record in the cloud folder: "record.json" (CloudRecordJson), the
// asset it names ("asset-<change tag>.vmra"), the lock (CloudRecordLock), and whatever
// an interrupted save left behind.
//
// A save writes a new asset under a name no reader holds, then replaces record.json
// atomically, then removes the older assets; so a reader that finds the asset named by
// the record.json it read gone (a save ended in between) reads record.json again.
// Every file is opened without following symbolic links; files are created 0600.
//
// Stateless apart from its path; any thread. The caller holds the record's lock for
// every change.

#include <functional>
#include <string>

#include "Platform/CloudRecord.h"
#include "Platform/CloudRecordJson.h"
#include "Platform/CloudResult.h"

namespace platform {

class CloudRecordFolder {
public:
    // `path` is the record's folder, already checked to lie inside the cloud folder.
    CloudRecordFolder(std::string path, std::string recordType, std::string recordName);

    // The stored record with its asset's bytes. "unknown item" when there is no
    // record.json; "I/O error" when it cannot be read or does not parse, or when the
    // asset does not match what record.json announces.
    CloudResult<CloudRecord> read() const;
    // The same, except that when `wantsAsset` refuses the record (as read without its
    // asset) the asset's bytes are not read and `assetLeftOut` is set: the record then
    // comes without its asset field.
    CloudResult<CloudRecord> read(const std::function<bool(const CloudRecord&)>* wantsAsset,
                                  bool& assetLeftOut) const;
    // record.json alone, parsed (the asset's bytes not read); errors as read().
    CloudResult<CloudRecordJson::Parsed> readRecordFile() const;

    // Writes `bytes` as the asset of change tag `tag`, flushed to the disk with its folder
    // entry; `progress` runs between chunks (the caller refreshes its lock there).
    CloudStatus writeAsset(const std::string& tag, std::string_view bytes,
                           const std::function<void()>& progress) const;
    // Replaces record.json with `record`'s through the atomic file writer.
    CloudStatus writeRecordFile(const CloudRecord& record) const;
    // Deletes record.json (the record is gone from then on) and flushes the folder.
    CloudStatus removeRecordFile() const;
    // Removes every file except record.json, the lock and `keepAsset` (may be empty):
    // older assets, stray temporaries, leftovers of dead lock holders.
    void removeLeftovers(const std::string& keepAsset) const;
    void removeFile(const std::string& name) const;

    const std::string& path() const { return path_; }
    std::string recordFilePath() const { return path_ + "/" + CloudRecordJson::kFileName; }

    // Makes a folder's entries durable (after creating, renaming or removing in it).
    static void syncFolder(const std::string& folder);

private:
    std::string path_;
    std::string recordType_;
    std::string recordName_;
};

} // namespace platform
