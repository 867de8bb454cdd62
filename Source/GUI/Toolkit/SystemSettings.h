#pragma once
// Opening the system's settings page of the application (where a mobile system lets the
// user grant the camera again). A desktop has no such page: the request is logged (INFO)
// and the completion runs at once with false. Main thread.

#include <functional>

namespace toolkit {

class SystemSettings {
public:
    static void open(std::function<void(bool opened)> completion = {});
};

} // namespace toolkit
