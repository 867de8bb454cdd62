/*
 * Turns each project-manager message into one log line through note(), which puts the delegate's
 * name in front. Given the same CallLog as the recording manager, the messages appear between the
 * operations in the order they happened. It keeps no state of its own beyond the log reference and
 * the name.
 */
#pragma once
// A project-manager delegate that writes every message it gets into a CallLog, as
// "<name> <message>" ("menu projectAdded"). Open to subclassing.

#include <string>
#include <utility>

#include "GUI/Bindings/ProjectManagerDelegate.h"
#include "GUI/Bindings/Testing/CallLog.h"

namespace bindings::testing {

class RecordingProjectManagerDelegate : public ProjectManagerDelegate {
public:
    // The name tells several delegates on one log apart. With the default, a line reads "projects
    // delegate projectAdded".
    RecordingProjectManagerDelegate(CallLog& log, std::string name = "projects delegate")
        : mLog(log), mName(std::move(name)) {}

    void projectAdded() override { note("projectAdded"); }
    void projectRemoved() override { note("projectRemoved"); }
    void projectRenamed() override { note("projectRenamed"); }
    void directoryAdded() override { note("directoryAdded"); }
    void directoryRemoved() override { note("directoryRemoved"); }
    void directoryRenamed() override { note("directoryRenamed"); }
    void currentProjectHasChanged() override { note("currentProjectHasChanged"); }
    void dataChangedIndex() override { note("dataChangedIndex"); }
    void forceUpdateProjectList() override { note("forceUpdateProjectList"); }
    void cloudDeleteProjectsUpdated() override { note("cloudDeleteProjectsUpdated"); }
    void cloudConflictProjectsUpdated() override { note("cloudConflictProjectsUpdated"); }
    void cloudConflictDeviceNamesUpdated() override { note("cloudConflictDeviceNamesUpdated"); }
    void cloudConflictLocalDatesUpdated() override { note("cloudConflictLocalDatesUpdated"); }
    void cloudConflictCloudDatesUpdated() override { note("cloudConflictCloudDatesUpdated"); }

protected:
    // The single way into the log for all the messages; a subclass can use it for lines with the
    // same prefix.
    void note(const std::string& message) { mLog.add(mName + " " + message); }

private:
    // Not owned: the log must outlive the delegate.
    CallLog& mLog;
    std::string mName;
};

} // namespace bindings::testing
