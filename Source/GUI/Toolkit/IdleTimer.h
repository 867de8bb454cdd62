#pragma once
// Whether the screen may dim and lock while the application is idle (a long computation
// or an AR session asks it not to). A desktop's screensaver is the session's to manage:
// the wish is kept and logged (INFO) when it changes, and nothing else happens. Main
// thread.

namespace toolkit {

class IdleTimer {
public:
    static bool isDisabled();
    static void setDisabled(bool disabled);
};

} // namespace toolkit
