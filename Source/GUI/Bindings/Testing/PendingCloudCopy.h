#pragma once
// For end-to-end tests of the projects screen's conflict prompt over the real core: a
// cloud copy of a project, written on another machine, left pending for the user's choice
// exactly as the cloud mirror leaves one when its update meets a conflict, so that taking
// it (getCloudVersion) puts that package in place and keeping the local one uploads it.

#include <chrono>
#include <string>

#include "GUI/Bindings/Application.h"

namespace bindings::testing {

// registerCloudConflict (CloudConflicts.h), plus what the mirror keeps beside the copy:
// the cloud copy's date and its folder in the projects tree ("" the root); the two date
// texts are what the prompt shows. False, with
// nothing registered, where registerCloudConflict fails.
bool registerPendingCloudCopy(Application& app, const std::string& uuid, const std::string& cloudCopy,
                              const std::string& deviceName, std::chrono::system_clock::time_point cloudDate,
                              const std::string& relativeFolder, const std::string& localDateText,
                              const std::string& cloudDateText);

} // namespace bindings::testing
