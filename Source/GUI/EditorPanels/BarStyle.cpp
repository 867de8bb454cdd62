/*
 * Supplies the bars' shared look and the two things they cannot do without, their icons and the
 * running core. When either is absent, the code logs a fatal message and aborts, so callers get a
 * usable result or do not return at all.
 */
#include "GUI/EditorPanels/BarStyle.h"

#include <cstdlib>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/Palette.h"
#include "Platform/Logger.h"

namespace editorpanels {

QColor BarStyle::activeBackground() {
    return toolkit::Palette::vmraMainColor().toQColor();
}

void BarStyle::apply(toolkit::StyledView& bar, toolkit::StyledView& content) {
    bar.setBackgroundColor(Qt::transparent);
    // The shadow takes the bar's shape: rounded like the content it surrounds.
    bar.setCornerRadius(kContentCornerRadius);
    shell::addStandardShadow(bar);
    content.setCornerRadius(kContentCornerRadius);
}

void requireIcon(const QString& name) {
    if (toolkit::ImageStore::shared().hasImage(name)) [[likely]]
        return;
    platform::Logger::log(platform::kLogFatal, __FILE__, __LINE__,
                          "The bar icon \"%s\" is not among the application's images",
                          name.toUtf8().constData());
    std::abort();
}

// The check comes first, so the store is asked to draw only a name it has.
QImage requiredIcon(const QString& name, QSizeF points, double dpr) {
    requireIcon(name);
    return toolkit::ImageStore::shared().image(name, points, dpr);
}

bindings::Application& coreApp() {
    bindings::Application* app = shell::AppGlobals::shared().app();
    if (app == nullptr) [[unlikely]] {
        // Logged before the abort, which ends the process without unwinding and so leaves no later
        // chance to report the cause.
        platform::Logger::log(platform::kLogFatal, __FILE__, __LINE__,
                              "An editor bar was used before the core was running");
        std::abort();
    }
    return *app;
}

} // namespace editorpanels
