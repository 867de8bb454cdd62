#pragma once
// Where an image named by the screens is: a file of the application's resources, or else
// an image of the skin (its double-resolution variant first on a dense screen). The shell
// installs resolve() as the toolkit image store's resolver; the category records and the
// application's named images go through it too.
//
// It reads the process's resource locator and skin manager at each call rather than being
// handed them: the shell installs it before the start-up has made either, and both then
// live to the end of the process. Main thread.

#include <string>

namespace bindings {

class ImagePaths {
public:
    // The resource file `name` when it exists, else the skin's image of that name; "" when
    // neither has it, before the start-up, and for a name that would leave the resource
    // folder (absolute, or with a ".." component).
    static std::string resolve(const std::string& name);
};

} // namespace bindings
