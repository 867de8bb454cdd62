#pragma once
// The downloadable catalogue content's state and actions. Application owns the one
// wrapper and its relay (the listener in the core's list that forwards the core's events
// to the delegate); the relay leaves the core's list when the wrapper ends. Main thread.

#include <memory>

#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/OnlineDatabaseDelegate.h"

namespace core {
class OnlineDatabase;
}

namespace bindings {

class OnlineDatabaseRelay;

class OnlineDatabase {
public:
    explicit OnlineDatabase(core::OnlineDatabase& database);
    virtual ~OnlineDatabase();
    OnlineDatabase(const OnlineDatabase&) = delete;
    OnlineDatabase& operator=(const OnlineDatabase&) = delete;

    virtual DelegateRegistration setDelegate(OnlineDatabaseDelegate* delegate);
    OnlineDatabaseDelegate* delegate() const { return mDelegate.get(); }

    virtual bool isAvailable();
    virtual bool updateInProgress();
    // From 0 to 1.
    virtual double downloadProgression();
    virtual bool connectionOK();
    virtual bool mustUpdateDatas();
    virtual void downloadHashFile();
    virtual void finishDownloadingAssets();
    virtual void generateHashFile();
    virtual void deleteLocalDatabase();
    virtual void simulateDatabaseUpdate();

protected:
    OnlineDatabase();

private:
    friend struct CoreAccess;
    core::OnlineDatabase* mDatabase = nullptr;
    DelegateSlot<OnlineDatabaseDelegate> mDelegate;
    std::unique_ptr<OnlineDatabaseRelay> mRelay;
};

} // namespace bindings
