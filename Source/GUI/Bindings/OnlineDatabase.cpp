/*
 * Passes the screens' questions and actions straight to the core's database, while events come
 * back the other way, through a relay registered as the core's listener. The relay is built on the
 * mDelegate slot, so setDelegate can change the receiver without registering again with the core.
 */
#include "GUI/Bindings/OnlineDatabase.h"

#include "Core/Application/OnlineDatabase.h"
#include "GUI/Bindings/Internal/OnlineDatabaseRelay.h"

namespace bindings {

OnlineDatabase::OnlineDatabase() = default;

// mDelegate is declared before mRelay, so the slot exists when the relay is built on it and
// outlasts it at the end.
OnlineDatabase::OnlineDatabase(core::OnlineDatabase& database)
    : mDatabase(&database), mRelay(std::make_unique<OnlineDatabaseRelay>(mDelegate)) {
    mDatabase->addListener(mRelay.get());
}

OnlineDatabase::~OnlineDatabase() {
    // Runs before the members are destroyed, so the core never keeps a pointer to a deleted relay.
    // The core database must therefore outlive this wrapper; one made by the protected constructor
    // has nothing to remove.
    if (mDatabase && mRelay) mDatabase->removeListener(mRelay.get());
}

DelegateRegistration OnlineDatabase::setDelegate(OnlineDatabaseDelegate* delegate) {
    return mDelegate.set(delegate);
}

bool OnlineDatabase::isAvailable() {
    return mDatabase->isEnabled();
}
bool OnlineDatabase::updateInProgress() {
    return mDatabase->updateInProgress();
}
double OnlineDatabase::downloadProgression() {
    return mDatabase->downloadProgression();
}
bool OnlineDatabase::connectionOK() {
    return mDatabase->connectionOK();
}
bool OnlineDatabase::mustUpdateDatas() {
    return mDatabase->mustUpdateDatas();
}
void OnlineDatabase::downloadHashFile() {
    mDatabase->downloadHashFile();
}
void OnlineDatabase::finishDownloadingAssets() {
    mDatabase->finishDownloadingAssets();
}
void OnlineDatabase::generateHashFile() {
    mDatabase->generateHashFile();
}
void OnlineDatabase::deleteLocalDatabase() {
    mDatabase->deleteLocalDatabase();
}
void OnlineDatabase::simulateDatabaseUpdate() {
    mDatabase->simulateDatabaseUpdate();
}

} // namespace bindings
