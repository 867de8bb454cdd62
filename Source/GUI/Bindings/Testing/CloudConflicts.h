#pragma once
// For end-to-end tests of the cloud prompts over the real core: the state the cloud mirror
// leaves behind when it meets a project changed both here and on another machine, without
// a second machine or a record store to meet it on.

#include <string>

#include "GUI/Bindings/Application.h"

namespace bindings::testing {

// The package at `cloudCopy` becomes the cloud copy of project `uuid` that waits for the
// user's choice (copied to where the facade's cloud mirror keeps such copies, so that the
// mirror extracts its thumbnail and takes it as it does a fetched one); then the core's
// project manager registers the conflict with the other machine's name and the two date
// texts, as the mirror does, and its listener hears the four updates. False, with nothing
// registered, without a core or a facade, or when the copy cannot be made.
bool registerCloudConflict(Application& app, const std::string& uuid, const std::string& cloudCopy,
                           const std::string& deviceName, const std::string& localDate,
                           const std::string& cloudDate);

} // namespace bindings::testing
