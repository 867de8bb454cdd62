#pragma once
// The online database's listener of the bridge: each core event becomes the message of
// the same name to the wrapper's delegate of the moment. Owned by the OnlineDatabase
// wrapper, which takes it out of the core's list before it ends.

#include "Core/Application/OnlineDatabaseListener.h"
#include "GUI/Bindings/DelegateRegistration.h"
#include "GUI/Bindings/OnlineDatabaseDelegate.h"

namespace bindings {

class OnlineDatabaseRelay : public core::OnlineDatabaseListener {
public:
    explicit OnlineDatabaseRelay(const DelegateSlot<OnlineDatabaseDelegate>& delegate)
        : mDelegate(delegate) {}

    void downloadProgressionChanged(double) override {
        if (OnlineDatabaseDelegate* d = mDelegate.get()) d->downloadProgressionChanged();
    }
    void connectionOKChanged(bool) override {
        if (OnlineDatabaseDelegate* d = mDelegate.get()) d->connectionOKChanged();
    }
    void updateInProgressChanged(bool) override {
        if (OnlineDatabaseDelegate* d = mDelegate.get()) d->updateInProgressChanged();
    }
    void mustUpdateDatasChanged(bool) override {
        if (OnlineDatabaseDelegate* d = mDelegate.get()) d->mustUpdateDatasChanged();
    }

private:
    const DelegateSlot<OnlineDatabaseDelegate>& mDelegate;
};

} // namespace bindings
