// Samples of the help pages for the screenshot harness: the pages of the projects topic
// (two pages with numbered lists) and of the snapping topic (one page, no indicator),
// each pushed in a navigation bar as the help screen pushes them; the preview of a topic;
// and the theme list, empty as it is wherever it shows. The help's pictures are the shipped
// ones; the tutorial's bot stands in for a picture that is missing.
#include "GUI/Onboarding/AllThemesViewController.h"
#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Onboarding/HelpDetailViewController.h"
#include "GUI/Onboarding/HelpPreviewViewController.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace onboarding {

namespace {

constexpr const char* kStandInPictureFile = "tutorial_bot.svg";

// The shipped pictures, and the stand-in picture for a name that has none.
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

// The topic's pages as the help screen gathers them from the help tables.
tutorial::Tip tipOf(const QString& title) {
    tutorial::Tip tip;
    tip.titleId = title;
    tip.images = entriesFor(helpPageImages(), title);
    for (const QString& subtitle : entriesFor(helpPageSubtitles(), title)) tip.subtitles.append(subtitle);
    for (const QString& description : entriesFor(helpPageDescriptions(), title))
        tip.descriptions.append(description);
    if (title == toolkit::Texts::get(QStringLiteral("HELP_TABLE_HELP_PROJECTS")))
        for (const QStringList& group : projectsHelpList()) tip.list.append(group);
    return tip;
}

void showPages(toolkit::Window& window, const char* titleKey) {
    auto* page = toolkit::ScreenRegistry::instantiateAs<HelpDetailViewController>(
        QString::fromLatin1(HelpDetailViewController::kScreenName));
    const QString title = toolkit::Texts::get(QString::fromLatin1(titleKey));
    page->setTitleString(title);
    page->setTip(tipOf(title));
    page->setImageStore(&standInStore());
    window.setRootViewController(new toolkit::NavigationController(page));
}

// The preview in the middle of a plain screen, at the size it asks for.
class HelpPreviewSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        setObjectName(QStringLiteral("HelpPreviewSample"));
        setAutoFillBackground(true);
        preview_ = new HelpPreviewViewController(toolkit::Texts::get(QStringLiteral("HELP_07_SNAP_TITLE")),
                                                 &standInStore());
        addChild(preview_);
    }
    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (!preview_) return;
        preview_->resize(static_cast<int>(HelpPreviewViewController::kDefaultSide),
                         static_cast<int>(HelpPreviewViewController::kDefaultSide));
        preview_->updatePreferredContentSize();
        const QSize size = preview_->preferredContentSize().toSize();
        preview_->setGeometry(QRect(rect().center() - QPoint(size.width() / 2, size.height() / 2), size));
    }

private:
    HelpPreviewViewController* preview_ = nullptr;
};

const bool kHelpPagesSamplesRegistered = [] {
    using toolkit::ScreenRegistry;
    ScreenRegistry::registerSample(QStringLiteral("HelpPagesProjects"), [](toolkit::Window& window) {
        showPages(window, "HELP_TABLE_HELP_PROJECTS");
    });
    ScreenRegistry::registerSample(QStringLiteral("HelpPagesSnap"),
                                   [](toolkit::Window& window) { showPages(window, "HELP_07_SNAP_TITLE"); });
    ScreenRegistry::registerSample(QStringLiteral("HelpPreview"), [](toolkit::Window& window) {
        window.setRootViewController(new HelpPreviewSample());
    });
    ScreenRegistry::registerSample(QStringLiteral("AllThemes"), [](toolkit::Window& window) {
        auto* themes = ScreenRegistry::instantiateAs<AllThemesViewController>(
            QString::fromLatin1(AllThemesViewController::kScreenName));
        themes->setTitle(toolkit::Texts::get(QStringLiteral("MAIN_MENU_HELP_BUTTON")));
        window.setRootViewController(new toolkit::NavigationController(themes));
    });
    return true;
}();

} // namespace

} // namespace onboarding
