// The legal pages shipped under Data/GUI/Legal/ on the real browser engine, as the web
// screen shows them when no site is set: the page loads from the data folder and its
// title is the one the screen puts in its navigation bar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <memory>

#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Web/QtWebViewHost.h"
#include "Platform/WebViewListener.h"

namespace shipped_legal_page_test {

class Owner : public platform::WebViewListener {
public:
    void onPageCommitted() override {}
    void onPageFinished(const std::string&) override {}
    bool shouldLoadUrl(const std::string&) override { return false; }
    void onScriptCall(const std::string&, const std::string&) override {}
    void onPageFailed() override {}
};

class ShippedLegalPageWebEngine : public toolkit::testing::UiTestApp {};

TEST_F(ShippedLegalPageWebEngine, TheEnglishPrivacyPageLoadsAndShowsItsTitle) {
    const QString gui = toolkit::Resources::root() + QStringLiteral("/GUI");
    const QString file = gui + QStringLiteral("/Legal/privacy-policy.html");
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    Owner owner;
    toolkit::WebPageSetup setup;
    setup.owner = &owner;
    setup.dataFolder = gui;
    toolkit::QtWebViewHost page(setup);
    page.view()->resize(400, 300);
    page.view()->show();

    QSignalSpy finished(&page, &toolkit::WebPage::loadFinished);
    page.load(QUrl::fromLocalFile(file));
    QElapsedTimer timer;
    timer.start();
    while (finished.isEmpty() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(page.title(), QStringLiteral("Velmora privacy policy"));
}

} // namespace shipped_legal_page_test
