/*
 * Answers a rating request with one log line and keeps no state.
 */
#include "GUI/Toolkit/ReviewPrompt.h"

#include "Platform/Logger.h"

namespace toolkit {

void ReviewPrompt::request() {
    VMR_LOG_INFO("Review prompt requested; there is no store to rate in on this platform");
}

} // namespace toolkit
