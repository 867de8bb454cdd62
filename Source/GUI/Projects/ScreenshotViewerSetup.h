#pragma once
// What the screenshot library hands the full-screen viewer when it opens it: the project,
// the paths of its screenshots, the library's title, the item to show first and the
// delegate the viewer reports to (dragged away, closed after a deletion). The viewer's
// screen implements it; the library opens nothing when the screen registered under the
// viewer's name does not. Main thread.

#include <QString>
#include <vector>

#include "GUI/Bindings/Project.h"
#include "GUI/Toolkit/IndexPath.h"

namespace projects {

class ScreenshotDelegate;

class ScreenshotViewerSetup {
public:
    virtual ~ScreenshotViewerSetup() = default;
    virtual void setupViewer(const bindings::Project& project, const std::vector<QString>& screenshots,
                             const QString& title, const toolkit::IndexPath& indexPath,
                             ScreenshotDelegate* delegate) = 0;
};

} // namespace projects
