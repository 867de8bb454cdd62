#pragma once
// The one way the tutorial and onboarding screens write their diagnostic lines: `text`
// as it is given (some lines are French, none is translated), then a line break, on the
// standard output, flushed at once. Not the core's logger: these lines are the screens'
// trace, not log records. Main thread.

#include <QString>

namespace tutorial {

void debugLine(const QString& text);

} // namespace tutorial
