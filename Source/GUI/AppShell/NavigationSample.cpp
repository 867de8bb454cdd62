// The screenshot harness's sample of the shared bar operations: a screen in a navigation
// stack whose bar is configured, then given the main gradient, with a close button, a
// text button, an image button on the second colour, the select button and the settings
// gear, and the search field in its common look.
#include <QPalette>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace navigation_sample {

// A screen painted in the background colour, for the bars to stand on.
class Page : public toolkit::ViewController {
public:
    explicit Page(std::function<void(Page&)> dress) : dress_(std::move(dress)) {}

protected:
    void viewDidLoad() override {
        view()->setAutoFillBackground(true);
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        view()->setPalette(palette);
        if (dress_) dress_(*this);
    }

private:
    std::function<void(Page&)> dress_;
};

QColor white() {
    return toolkit::StandardColors::white.toQColor();
}
QColor mainColor() {
    return toolkit::Palette::vmraMainColor().toQColor();
}

// Three bars, one above the other, each the top of its own navigation stack.
class BarDemoScreen : public toolkit::ViewController {
public:
    BarDemoScreen() { setObjectName(QStringLiteral("BarDemo")); }

protected:
    void viewDidLoad() override {
        auto* column = new QVBoxLayout(view());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        // The gradient bar: the close symbol and the select button.
        addBar(column, [](Page& page) {
            configureNavigationBar(page, QStringLiteral("Projects"), mainColor(), white(), false);
            applyGradientBackground(*page.navigationController()->navigationBar(), mainColor(),
                                    toolkit::Palette::darkBlue().toQColor());
            setDismissButton(page, white(), {});
            setSelectEditButton(page);
        });
        // An image button on the second colour and a text button.
        addBar(column, [](Page& page) {
            configureNavigationBar(page, QStringLiteral("Plan"), mainColor(), white(), false);
            addBarButton(page, QStringLiteral("header_blue_back_icon"), white(), {}, false, false, true);
            addBarButton(page, QStringLiteral("Validate"), white(), {}, true, true, false);
        });
        // A large title, a text close button, the settings gear and the search field.
        addBar(column, [this](Page& page) {
            configureNavigationBar(page, QStringLiteral("Profile"), toolkit::Palette::darkBlue().toQColor(),
                                   white(), true);
            setDismissButton(page, white(), QStringLiteral("Close"));
            addSettingsBarButton(page);
            search_ = new toolkit::SearchController(this);
            page.navigationItem().setSearchController(search_);
            applyAppStyle(*search_);
        });
        column->addStretch(1);
    }

private:
    void addBar(QVBoxLayout* column, std::function<void(Page&)> dress) {
        auto* holder = new QWidget(view());
        holder->setMinimumHeight(kBarHolderHeight);
        column->addWidget(holder);
        auto* fill = new QVBoxLayout(holder);
        fill->setContentsMargins(0, 0, 0, 0);
        auto* page = new Page(std::move(dress));
        auto* stack = new toolkit::NavigationController(page);
        addChild(stack, holder);
        fill->addWidget(stack);
        page->loadViewIfNeeded();
    }

    static constexpr int kBarHolderHeight = 170;
    toolkit::SearchController* search_ = nullptr;
};

const toolkit::ScreenRegistry::SampleRegistration kBarSample(QStringLiteral("NavigationBarDemo"),
                                                             [](toolkit::Window& window) {
                                                                 auto* screen = new BarDemoScreen;
                                                                 window.setRootViewController(screen);
                                                                 screen->loadViewIfNeeded();
                                                             });

} // namespace navigation_sample

} // namespace shell
