#pragma once

namespace core {

// Hears of the downloadable catalogue content's state. No download ever runs in this
// build, so nothing calls these; a listener overrides what it needs.
class OnlineDatabaseListener {
public:
    virtual ~OnlineDatabaseListener() = default;
    virtual void downloadProgressionChanged(double /*progression*/) {}
    virtual void connectionOKChanged(bool /*ok*/) {}
    // `inProgress` false: the update has finished and the catalogue may be read again.
    virtual void updateInProgressChanged(bool /*inProgress*/) {}
    virtual void mustUpdateDatasChanged(bool /*mustUpdate*/) {}
};

} // namespace core
