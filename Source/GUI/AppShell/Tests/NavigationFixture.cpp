#include "GUI/AppShell/Tests/NavigationFixture.h"

#include "GUI/AppShell/Alerts.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"

#include <QApplication>

namespace shell::testing {

NamedStandIn::NamedStandIn(const QString& name) {
    setObjectName(name);
    ++alive;
}

NamedStandIn::~NamedStandIn() {
    --alive;
}

void NamedStandIn::viewDidLoad() {
    if (onLoad) onLoad(objectName());
}

void ImportingApplication::importProject(const std::string& path, bool addImportedSuffix, bool open) {
    RecordingApplication::importProject(path, addImportedSuffix, open);
    // With opensOnImport unset the earlier answer stays, so the current project is the same before
    // and after the call.
    if (opensOnImport) projectManager.answers.currentProject = opensOnImport->project();
}

namespace {

template <typename Right> void registerTarget(const ScreenTarget& target) {
    toolkit::ScreenRegistry::registerScreen(QString::fromLatin1(target.file), {},
                                            []() -> toolkit::ViewController* {
                                                switch (Targets::mode) {
                                                case Registered::RightClass:
                                                    return new Right;
                                                case Registered::OtherClass:
                                                    return new stub::Other;
                                                case Registered::Nothing:
                                                    break;
                                                }
                                                return nullptr;
                                            });
}

} // namespace

void Targets::registerOnce() {
    // The flag lasts for the whole process, so a second fixture or test that calls this adds
    // nothing.
    static bool done = false;
    if (done) return;
    done = true;
    registerTarget<community::SignViewController>(kSignScreen);
    registerTarget<account::EditViewController>(kSettingsScreen);
    registerTarget<editorpanels::MetreViewController>(kQuantitiesScreen);
    registerTarget<arexport::VMRA_AR_ViewController>(kARScreen);
    registerTarget<editor::BuildViewController>(kEditorScreen);
}

void NavigationTest::SetUp() {
    UiTestApp::SetUp();
    AppGlobals::shared().reset();
    Targets::registerOnce();
    Targets::mode = Registered::RightClass;
    // The hook is static and may hold references to locals of a finished test.
    NamedStandIn::onLoad = nullptr;
    CoreObjects core;
    auto made = std::make_unique<ImportingApplication>(calls);
    // Taken before the move below; AppGlobals owns the core from then on.
    app = made.get();
    core.app = std::move(made);
    AppGlobals::shared().adoptCore(std::move(core));
}

void NavigationTest::TearDown() {
    hideLoadingBanner();
    NamedStandIn::onLoad = nullptr;
    // The screens go before the core they point at.
    UiTestApp::TearDown();
    AppGlobals::shared().reset();
}

void NavigationTest::openHome(QSize size) {
    home = new NamedStandIn(QStringLiteral("Home"));
    navigation = new toolkit::NavigationController(home);
    window(size, navigation);
    settle();
    // Drops the lines of Home's own appearance.
    clearLog();
}

void NavigationTest::finish() {
    // A push needs the slide time and a presentation the transition time; advancing both covers
    // either.
    advance(toolkit::NavigationController::kSlideDuration);
    advance(toolkit::Presenter::kTransitionDuration);
}

toolkit::Window& NavigationTest::hostWindow() {
    toolkit::Window* key = toolkit::keyWindow();
    EXPECT_NE(key, nullptr);
    return *key;
}

void NavigationTest::clearWindows() {
    hideLoadingBanner();
    // A test may have put Home here, which goes with its window below. Call openHome before using
    // home or navigation again.
    AppGlobals::shared().currentBuildViewController = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* each = qobject_cast<toolkit::Window*>(top)) delete each;
    settle();
    clearLog();
}

} // namespace shell::testing
