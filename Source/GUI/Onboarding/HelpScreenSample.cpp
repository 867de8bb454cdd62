// The help screen for the screenshot harness, on the phone (compact width) and the
// desktop (regular, the window as wide as the screen): the tip list, the video list, and
// the tip list searched for "ro". The help's pictures are the shipped ones; the tutorial's
// bot stands in for a picture that is missing.
#include <functional>

#include "GUI/Onboarding/HelpViewController.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace help_screen_sample {

constexpr const char* kStandInPictureFile = "tutorial_bot.svg";

const toolkit::ImageStore& standInStore() {
    static const toolkit::ImageStore store([](const QString& fileName) {
        const toolkit::ImageStore::Resolver shipped = toolkit::ImageStore::defaultResolver();
        if (const QString path = shipped(fileName); !path.isEmpty()) return path;
        if (!fileName.endsWith(QLatin1String(".svg"))) return QString();
        // The store asks for the PNG after the SVG: a shipped PNG is left to that request.
        if (!shipped(fileName.chopped(4) + QLatin1String(".png")).isEmpty()) return QString();
        return shipped(QString::fromLatin1(kStandInPictureFile));
    });
    return store;
}

// The screen with what the sample shows set once it has appeared (every appearance starts
// on the tip list).
class HelpSample : public HelpViewController {
public:
    explicit HelpSample(std::function<void(HelpViewController&)> onAppear) : onAppear_(std::move(onAppear)) {
        setImageStore(&standInStore());
    }

protected:
    void viewDidAppear(bool animated) override {
        HelpViewController::viewDidAppear(animated);
        if (onAppear_) onAppear_(*this);
    }

private:
    std::function<void(HelpViewController&)> onAppear_;
};

void show(toolkit::Window& window, std::function<void(HelpViewController&)> onAppear = {}) {
    window.setRootViewController(new toolkit::NavigationController(new HelpSample(std::move(onAppear))));
}

constexpr int kProfiles = toolkit::ScreenRegistry::Phone | toolkit::ScreenRegistry::Desktop;

const bool kHelpScreenSamplesRegistered = [] {
    using toolkit::ScreenRegistry;
    ScreenRegistry::registerSample(
        QStringLiteral("HelpTips"), [](toolkit::Window& window) { show(window); }, kProfiles);
    ScreenRegistry::registerSample(
        QStringLiteral("HelpVideos"),
        [](toolkit::Window& window) {
            show(window, [](HelpViewController& help) { help.didTapTutorialSegment(nullptr); });
        },
        kProfiles);
    ScreenRegistry::registerSample(
        QStringLiteral("HelpSearch"),
        [](toolkit::Window& window) {
            show(window, [](HelpViewController& help) {
                help.searchController()->searchBar()->setText(QStringLiteral("ro"));
                help.filterItems(QStringLiteral("ro"));
            });
        },
        kProfiles);
    return true;
}();

} // namespace help_screen_sample

} // namespace onboarding
