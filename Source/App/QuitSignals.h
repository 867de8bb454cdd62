#pragma once
// Ends the application's event loop when the process is asked to stop (SIGTERM, SIGINT),
// so that it quits as a closed window does: the life cycle resigns and goes to the
// background, then the core goes. The signal handler only writes a byte into a pipe; the
// loop reads it on the main thread. Install once, after the application object exists.

class QObject;

namespace app {

// False when the pipe or the handlers could not be set (the signals then end the process
// as they do by default).
bool installQuitSignals(QObject* owner);

} // namespace app
