/*
 * Formats floats for log lines through a default stream: six significant digits, so 1234567 gives
 * "1.23457e+06".
 */
#include "GUI/Bindings/Testing/RecordingDelegates.h"

#include <sstream>

namespace bindings::testing {

std::string RecordingApplicationDelegate::number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace bindings::testing
