// The platform facade's pickers, sharing and mail answered with the toolkit's dialogs,
// share sheet and mail composer (fakes here): the core sees copies of what was picked,
// never the user's own files, in the order picked; sharing reaches the sheet; a contact
// pick ends at once with none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <memory>

#include "GUI/AppShell/QtUiServices.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/MailComposer.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "Platform/ApplicationHooks.h"
#include "Platform/Linux/DeviceServices.h"
#include "Platform/Linux/PlatformSpecificationsLinux.h"

namespace ui_services_pickers_test {

// Hooks that also note whether each file handed over existed at that moment.
class Hooks : public platform::HeadlessApplicationHooks {
public:
    // The check comes before the call is recorded and while the path is being handed over, since
    // the copy need not outlive the call.
    void filePicked(const std::string& path) override {
        existed.push_back(QFileInfo::exists(QString::fromStdString(path)));
        HeadlessApplicationHooks::filePicked(path);
    }
    void importPickedProject(const std::string& path) override {
        QFile file(QString::fromStdString(path));
        // Contents are read during the call for the same reason. A file that cannot be opened
        // leaves a marker, so it is not mistaken for an empty one.
        contents.push_back(file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                                          : std::string("<gone>"));
        HeadlessApplicationHooks::importPickedProject(path);
    }
    std::vector<bool> existed;
    std::vector<std::string> contents;
};

class QtUiServicesPickers : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        // The calls under test run from the facade to the services and from there to the fake
        // dialog, sheet or composer; picks come back through the hooks. Each link is set here,
        // before a test asks for anything.
        facade = std::make_unique<platform::PlatformSpecificationsLinux>();
        facade->setUiServices(&services);
        facade->getDeviceServices()->setApplicationHooks(&hooks);
        services.setFileDialog(&dialog);
        services.setShareSheet(&sheet);
        // Made here and not as a plain member because its folder is known only once the base class
        // is set up.
        mail = std::make_unique<toolkit::FakeMailComposer>(environment().folder() + QStringLiteral("/mail"));
        services.setMailComposer(mail.get());
        // Stands for the user's own files; a path below it that reaches the core as a pick would
        // be an original and not a copy.
        user = environment().folder() + QStringLiteral("/user");
        QDir().mkpath(user);
    }
    void TearDown() override {
        // The facade is cut off from the hooks and the services before it is destroyed, and the
        // environment with its folder goes last.
        facade->getDeviceServices()->setApplicationHooks(nullptr);
        facade->setUiServices(nullptr);
        facade.reset();
        UiTestApp::TearDown();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(user + QLatin1Char('/') + name);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    shell::QtUiServices services;
    Hooks hooks;
    toolkit::FakeFileDialog dialog;
    // The sheet is built on the dialog, so the dialog has to be declared before it.
    toolkit::FakeShareSheet sheet{dialog};
    std::unique_ptr<toolkit::FakeMailComposer> mail;
    std::unique_ptr<platform::PlatformSpecificationsLinux> facade;
    QString user;
};

TEST_F(QtUiServicesPickers, APickedImageReachesTheCoreAsACopyAndTheOriginalStays) {
    QImage picture(8, 6, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 30, 90));
    const QString original = user + QStringLiteral("/plan.png");
    ASSERT_TRUE(picture.save(original));

    facade->pickImage();
    // The pick only opens a request; the core hears nothing until the test answers it.
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_TRUE(dialog.requests[0].extensions.contains(QStringLiteral("png")));
    ASSERT_TRUE(dialog.answer({original}));

    ASSERT_EQ(hooks.calls.size(), 1u);
    EXPECT_EQ(hooks.calls[0].operation, "filePicked");
    const QString copy = QString::fromStdString(hooks.calls[0].arguments.at(0));
    EXPECT_NE(copy, original);
    EXPECT_TRUE(hooks.existed.at(0));
    // Loading the copy and finding 8 by 6 shows that it is a readable picture and not just a file
    // of that name.
    EXPECT_EQ(QImage(copy).size(), picture.size());
    EXPECT_TRUE(QFileInfo::exists(original));

    // A cancel, and a file that is no image, reach the core as a cancel.
    facade->pickImage();
    ASSERT_TRUE(dialog.cancel());
    facade->pickImage();
    // The name ends in png but the bytes are text, so the content decides and not the extension.
    ASSERT_TRUE(dialog.answer({writeFile(QStringLiteral("notes.png"), "not a picture")}));
    // Three picks, three calls: the core gets an answer to each pick, even to one that brought
    // nothing.
    ASSERT_EQ(hooks.calls.size(), 3u);
    EXPECT_EQ(hooks.calls[1].arguments, std::vector<std::string>{""});
    EXPECT_EQ(hooks.calls[2].arguments, std::vector<std::string>{""});
}

TEST_F(QtUiServicesPickers, TwoPickedDocumentsAreImportedInOrderFromCopies) {
    const QString first = writeFile(QStringLiteral("first.vmra"), "first package");
    const QString second = writeFile(QStringLiteral("second.vmra"), "second package");
    facade->getDeviceServices()->showImportView();
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].mode, toolkit::FileDialog::Mode::OpenFiles);
    // The list is exact, so the import dialog offers this one extension and no other.
    EXPECT_EQ(dialog.requests[0].extensions, QStringList{QStringLiteral("vmra")});
    EXPECT_TRUE(hooks.calls.empty()) << "nothing before the dialog answers";
    ASSERT_TRUE(dialog.answer({first, second}));

    ASSERT_EQ(hooks.calls.size(), 2u);
    // Comparing contents in sequence proves both the order and that each copy holds the bytes of
    // its own original.
    EXPECT_EQ(hooks.contents, (std::vector<std::string>{"first package", "second package"}));
    for (const auto& call : hooks.calls) {
        EXPECT_EQ(call.operation, "importPickedProject");
        // A copy may lie anywhere but in the user's folder.
        EXPECT_FALSE(QString::fromStdString(call.arguments.at(0)).startsWith(user));
    }
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(QtUiServicesPickers, TheCoresSharesReachTheSheetAsFilesOrLinks) {
    const QString shot = writeFile(QStringLiteral("shot.png"), "png");
    // The same call takes paths and web addresses, and the string decides the kind of item: a
    // local path becomes a file, an https address a link.
    facade->shareFiles({shot.toStdString()}, 1);
    ASSERT_EQ(sheet.shown.size(), 1u);
    ASSERT_EQ(sheet.shown[0].request.items.size(), 1);
    EXPECT_EQ(sheet.shown[0].request.items[0].kind, toolkit::ShareItem::Kind::File);
    EXPECT_EQ(sheet.shown[0].request.items[0].path, shot);
    // The first sheet is closed before the next share. The fake keeps both in shown, so the second
    // is found at index 1.
    ASSERT_TRUE(sheet.dismiss());

    facade->shareFiles({"https://velmora.example/p/42"}, 0);
    ASSERT_EQ(sheet.shown.size(), 2u);
    EXPECT_EQ(sheet.shown[1].request.items[0].kind, toolkit::ShareItem::Kind::Link);
    EXPECT_EQ(sheet.shown[1].request.items[0].url, QUrl(QStringLiteral("https://velmora.example/p/42")));
}

TEST_F(QtUiServicesPickers, MailGoesToTheComposerAndAContactPickEndsAtOnceWithNone) {
    toolkit::FakeMailComposer& composer = *mail;
    // Flipping the composer's answer shows that the services ask it each time and keep no earlier
    // result.
    composer.canSend = false;
    EXPECT_FALSE(services.canSendMail());
    composer.canSend = true;
    EXPECT_TRUE(services.canSendMail());
    const QString draft = writeFile(QStringLiteral("draft.eml"), "Subject: Plan\r\n\r\nhello");
    services.composeMail(draft.toStdString());
    ASSERT_EQ(composer.drafts.size(), 1u);
    // Unlike a picked file, the draft is passed on under its own path, without a copy.
    EXPECT_EQ(composer.drafts[0].path, draft);

    // No dialog is answered here: the call itself already reports the selection, with no arguments
    // for no contact.
    facade->getDeviceServices()->accessDeviceContacts();
    ASSERT_EQ(hooks.calls.size(), 1u);
    EXPECT_EQ(hooks.calls[0].operation, "contactSelected");
    EXPECT_TRUE(hooks.calls[0].arguments.empty());
}

} // namespace ui_services_pickers_test
