/*
 * Formats recorded floats with a default stream: at most six significant digits, trailing zeros
 * dropped.
 */
#include "GUI/Bindings/Testing/RecordingContextualMenu.h"

#include <sstream>

namespace bindings::testing {

std::string RecordingContextualMenuInterface::text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace bindings::testing
