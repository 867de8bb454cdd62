#pragma once
// The core's entry point for downloadable catalogue content. This build has no download
// machinery: every query answers that downloads are disabled and nothing is to be done,
// and every action is empty, so the catalogue always comes from the shipped resources.
// The application creates it first of all at start-up and keeps it for the process.

#include <memory>
#include <string>
#include <vector>

#include "Core/Application/OnlineDatabaseListener.h"
#include "Platform/NetworkManager.h"

namespace core {

class OnlineDatabase {
public:
    // Becomes the process-wide instance and appends the application (when one exists) as
    // its first listener. The network client is kept for the downloads and never used.
    explicit OnlineDatabase(std::unique_ptr<platform::NetworkManager> network);
    virtual ~OnlineDatabase();
    OnlineDatabase(const OnlineDatabase&) = delete;
    OnlineDatabase& operator=(const OnlineDatabase&) = delete;

    static OnlineDatabase* getInstance() { return sInstance; }

    bool isEnabled() const { return false; }
    bool connectionOK() const { return true; }
    bool mustUpdateDatas() const { return false; }
    bool updateInProgress() const { return false; }
    double downloadProgression() const { return 0.0; }

    void downloadHashFile() {}
    void generateHashFile() {}
    void finishDownloadingAssets() {}
    void simulateDatabaseUpdate() {}
    // Deletes nothing: there is no downloaded copy; says so in the log.
    void deleteLocalDatabase();

    // Appended in registration order; removal leaves a null entry in its place.
    void addListener(OnlineDatabaseListener* listener);
    void removeListener(OnlineDatabaseListener* listener);
    const std::vector<OnlineDatabaseListener*>& listeners() const { return mListeners; }

    const std::string& masterFileName() const { return mMasterFileName; }
    const std::string& assetsFileName() const { return mAssetsFileName; }
    platform::NetworkManager* network() const { return mNetwork.get(); }

private:
    static inline OnlineDatabase* sInstance = nullptr;

    std::vector<OnlineDatabaseListener*> mListeners;
    std::string mMasterFileName = "master.json";
    std::string mAssetsFileName = "assets-" + std::string() + ".json";
    std::unique_ptr<platform::NetworkManager> mNetwork;
};

} // namespace core
