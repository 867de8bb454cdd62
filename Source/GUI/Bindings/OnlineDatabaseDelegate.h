#pragma once
// What the online content database tells a screen; every message optional, none carries
// a value (the screen reads it back through OnlineDatabase). No content service runs in
// this build, so none is sent today; the screens treat the silence as "no update".

namespace bindings {

class OnlineDatabaseDelegate {
public:
    virtual ~OnlineDatabaseDelegate() = default;
    virtual void downloadProgressionChanged() {}
    virtual void connectionOKChanged() {}
    virtual void updateInProgressChanged() {}
    virtual void mustUpdateDatasChanged() {}
};

} // namespace bindings
