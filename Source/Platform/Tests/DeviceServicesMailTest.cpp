/*
 * Sends mails through the device services and reads back the draft file whose path was handed to
 * composeMail, checking its headers, parts and permissions. In a parsed draft, part 0 is the
 * message body and attachments start at part 1. composedMail() expects exactly one composeMail
 * request since the last clear(), so a test that sends several mails clears before each of them.
 * The two tests at the end use no fixture: they check the static functions that choose a MIME type
 * from a name and describe the operating system.
 */
#include "Platform/Linux/DeviceServices.h"

#include "DeviceServicesTestSupport.h"

namespace {

using namespace device_services_test;

// ---- Mail ----

TEST_F(DeviceServicesOnFacade, SupportMailBodyIsTheSystemInformation) {
    // The fixture fixes the device model, language, clock and time zone, so those lines are
    // literal. The system description and version are asked of the code under test because they
    // depend on the machine and the build. LANG is fr_FR.UTF-8, and the expected fr_FR shows that
    // the encoding suffix is dropped.
    const std::string information =
        "You can type a message here to describe your problem ( english or french ) : \n"
        "\n\n\n"
        " \xEF\xA3\xBF System Informations \xEF\xA3\xBF\n"
        "\n"
        "Device model: Tablet7,1\n"
        "IOS version : " +
        DeviceServices::osDescription("/etc/os-release") +
        "\n"
        "Device language : fr_FR\n"
        "Velmora version : Tervane - v" +
        facade.getVersionName() + ":" + facade.getVersionCode() +
        "\n"
        "Date : 2024-03-05 09:05:07 +0000\n"
        "\n\n";
    EXPECT_EQ(services().systemInformation(), information);

    struct Case {
        std::vector<std::string> recipients;
        bool support;
    };
    const Case cases[] = {
        {{kSupport}, true},
        {{"friend@example.com"}, false},
        // Any recipient counts, written in any case and with blanks around it.
        {{"friend@example.com", " Support@Velmora.TEST "}, true},
    };
    // The message passed in is "hello" for every case, so a body equal to the information shows
    // that the text was replaced, not added to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipients.back());
        clear();
        ASSERT_TRUE(services().sendAttachedFileByMail("Help", c.recipients, "hello", {}));
        const Eml eml = composedMail();
        ASSERT_FALSE(eml.parts.empty());
        EXPECT_EQ(eml.parts[0].content, c.support ? information : "hello");
    }

    // Without the setting, no address is the support's, not even an empty one.
    isolated.env.clear(DeviceServices::kSupportEmailVariable);
    clear();
    // The support address was recognised earlier in this test, before the variable was cleared, so
    // the setting has to be looked up on each send and not remembered. The empty recipient guards
    // against an unset address comparing equal to it.
    ASSERT_TRUE(services().sendAttachedFileByMail("Help", {"", kSupport}, "hello", {}));
    EXPECT_EQ(composedMail().parts.at(0).content, "hello");
}

TEST_F(DeviceServicesOnFacade, MailDraftIsPrivateAndOneHeaderLinePerField) {
    // Both the subject and the recipient contain a CR LF. A break written as it stands would end
    // the header line and turn the rest of the subject into a Bcc header.
    ASSERT_TRUE(services().sendAttachedFileByMail("Plan\r\nBcc: spy@example.com", {"friend@example.com\r\n"},
                                                  "hello", {}));
    const auto composed = ui.named("composeMail");
    ASSERT_EQ(composed.size(), 1u);
    const std::string path = composed[0].arguments.at(0);
    EXPECT_EQ(fs::path(path).parent_path().string(),
              facade.getTempPath() + "/" + DeviceServices::kMailFolder);
    EXPECT_EQ(fs::path(path).extension(), ".eml");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask keeps the permission bits alone: the draft is readable and writable by its owner
    // and nobody else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(fs::path(path).parent_path().c_str(), &status), 0);
    // For the folder, only the group and other bits are checked; all of them must be clear.
    EXPECT_EQ(status.st_mode & 0077, 0u);

    const Eml eml = composedMail();
    // front() is evaluated only when the expectation fails, so it is never called on an empty
    // list.
    EXPECT_TRUE(eml.problems.empty()) << eml.problems.front();
    // The line breaks are removed and the text around them is kept, which joins "Plan" and "Bcc"
    // in one subject.
    EXPECT_EQ(eml.header("subject"), "PlanBcc: spy@example.com");
    EXPECT_EQ(eml.header("to"), "friend@example.com");
    EXPECT_EQ(eml.headers.count("bcc"), 0u);
    EXPECT_EQ(eml.header("x-unsent"), "1");
}

TEST_F(DeviceServicesOnFacade, FolderAttachmentsByTypeWithMissingPathsSkipped) {
    const std::string folder = root() + "/export";
    // The explicit lengths keep the NUL bytes, at which a string built from the literal alone
    // would stop. With CR LF, NUL and 0xFF inside, the content comes back equal only if it is
    // carried as binary.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\xff pixels", 9);
    const std::string project = std::string("PK\x03\x04\0\0", 6) + "project";
    writeFile(folder + "/a.png", png);
    writeFile(folder + "/b.txt", "notes");
    writeFile(folder + "/c.vmra", project);

    // The missing path comes first, so the test also shows that it neither fails the send nor
    // stops the paths after it.
    ASSERT_TRUE(services().sendAttachedFileByMail("Plan", {"friend@example.com"}, "hello",
                                                  {root() + "/missing.png", folder}));
    const Eml eml = composedMail();
    // The body, a.png and c.vmra. b.txt is left out because its name gives no MIME type.
    ASSERT_EQ(eml.parts.size(), 3u);
    EXPECT_EQ(eml.parts[1].headers.at("content-type"), "image/png; name=\"a.png\"");
    EXPECT_EQ(eml.parts[1].content, png);
    EXPECT_EQ(eml.parts[2].headers.at("content-type"), "application/octet-stream; name=\"c.vmra\"");
    EXPECT_EQ(eml.parts[2].content, project);
}

TEST_F(DeviceServicesOnFacade, AttachmentsAreTheFolderOwnRegularFilesOnly) {
    const std::string folder = root() + "/export";
    // Three entries must stay out although their names end in .png: a file one level down, a
    // folder and a pipe.
    writeFile(folder + "/sub/deep.png", "deep");
    fs::create_directories(folder + "/folder.png");
    ASSERT_EQ(::mkfifo((folder + "/pipe.png").c_str(), 0600), 0);
    writeFile(folder + "/shot.jpg", "jpeg");
    writeFile(root() + "/plan.pdf", "pdf");
    writeFile(root() + "/notes.txt", "notes");

    platform::ScopedLogCapture capture;
    ASSERT_TRUE(services().sendAttachedFileByMail("Plan", {"friend@example.com"}, "",
                                                  {folder, root() + "/plan.pdf", root() + "/notes.txt"}));
    const Eml eml = composedMail();
    // The body, shot.jpg from the folder and plan.pdf given by its own path. notes.txt is dropped
    // even when named directly, so the type rule holds for single files as well as for folder
    // contents.
    ASSERT_EQ(eml.parts.size(), 3u);
    // An empty message still produces a body part, which keeps the attachments starting at 1.
    EXPECT_EQ(eml.parts[0].content, "");
    EXPECT_EQ(eml.parts[1].headers.at("content-type"), "image/jpeg; name=\"shot.jpg\"");
    EXPECT_EQ(eml.parts[1].content, "jpeg");
    EXPECT_EQ(eml.parts[2].headers.at("content-type"), "application/pdf; name=\"plan.pdf\"");
    // The pipe is refused, not read (which would block) and not left unexplained.
    ASSERT_EQ(capture.at(platform::kLogError).size(), 1u);
    // There is exactly one error, so the nested file, the folder and the text file are passed over
    // without one.
    EXPECT_EQ(capture.at(platform::kLogError)[0].text,
              "not attached to the mail: " + folder + "/pipe.png: not a regular file");
}

TEST_F(DeviceServicesOnFacade, PreviousProjectsAttachedOnlyWhenTheFirstRecipientIsSupport) {
    using Array = platform::DefaultsValue::Array;
    using Bytes = platform::DefaultsValue::Bytes;
    // The project bytes sit at index 2, so an array of two elements has nothing to attach. The
    // letters P and B tell which collection was used.
    const Array current{1, 2, Bytes{'P'}};
    const Array backup{1, 2, Bytes{'B'}};
    const Array tooShort{1, 2};
    struct Case {
        const char* name;
        std::vector<std::string> recipients;
        std::optional<Array> projects, projectsBackup;
        const char* attached; // null: nothing attached
    };
    const Case cases[] = {
        {"current collection", {kSupport}, current, backup, "P"},
        {"backup when no current", {kSupport}, std::nullopt, backup, "B"},
        {"backup when current is too short", {kSupport, "x@example.com"}, tooShort, backup, "B"},
        {"neither", {kSupport}, tooShort, std::nullopt, nullptr},
        {"support second", {"friend@example.com", kSupport}, current, backup, nullptr},
    };
    platform::UserDefaults& defaults = facade.getUserDefaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // The defaults outlive each pass, so both keys are removed first; a case with no value
        // then really runs without that key.
        defaults.remove("project_mgr");
        defaults.remove("project_mgr_backup");
        if (c.projects) defaults.set("project_mgr", *c.projects);
        if (c.projectsBackup) defaults.set("project_mgr_backup", *c.projectsBackup);
        ASSERT_TRUE(services().sendAttachedFileByMail("Help", c.recipients, "", {}));
        const Eml eml = composedMail();
        // One part is the body alone; two means the body and the project data.
        ASSERT_EQ(eml.parts.size(), c.attached ? 2u : 1u);
        if (!c.attached) continue;
        EXPECT_EQ(eml.parts[1].headers.at("content-type"),
                  "application/octet-stream; name=\"v2-projects.data\"");
        EXPECT_EQ(eml.parts[1].content, c.attached);
    }
}

TEST_F(DeviceServicesOnFacade, NoMailClientGivesOnePopupAndNoDraft) {
    ui.mailAvailable = false;
    writeFile(root() + "/a.png", "png");
    EXPECT_FALSE(services().sendAttachedFileByMail("Help", {kSupport}, "hello", {root() + "/a.png"}));

    const auto popups = ui.named("showPopup");
    ASSERT_EQ(popups.size(), 1u);
    // The title is the product name from the test hooks, and the angle brackets show that the
    // message went through localize().
    EXPECT_EQ(popups[0].arguments, (std::vector<std::string>{"Velmora Test", "<MAIL_ERROR_NOT_CONFIGURED>"}));
    EXPECT_TRUE(ui.named("composeMail").empty());
    for (const auto& entry : fs::recursive_directory_iterator(root()))
        EXPECT_NE(entry.path().extension(), ".eml") << entry.path();
}

TEST(DeviceServices, MimeTypeFromTheName) {
    // An empty type is what keeps a file from being attached. The match depends on case and exact
    // spelling, so A.PNG and a.jpeg have none, and it is not limited to the end of the name, as
    // a.png.jpg shows.
    const std::pair<const char*, const char*> cases[] = {
        {"a.png", "image/png"},
        {"a.jpg", "image/jpeg"},
        {"plan.pdf", "application/pdf"},
        {"house.vmra", "application/octet-stream"},
        {"a.png.jpg", "image/png"}, // the first match wins
        {"a.jpeg", ""},
        {"A.PNG", ""},
        {"notes.txt", ""},
        {"", ""},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(DeviceServices::mimeTypeForName(name), type) << name;
}

TEST(DeviceServices, OsDescriptionFromOsRelease) {
    velmora_test::TempFolder folder;
    // PRETTY_NAME is preferred over NAME. Without it, NAME and VERSION are joined by a space, or
    // NAME stands alone. The outer quotes, single or double, are removed, while double quotes
    // inside single ones stay. A null expectation means the file gives no name and the fallback is
    // used.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Alpine\nVERSION='3.19 \"edge\"'\n", "Alpine 3.19 \"edge\""},
        {"NAME=Arch\n", "Arch"},
        {"# comment only\n", nullptr},
    };
    for (const auto& [content, expected] : cases) {
        writeFile(folder / "os-release", content);
        const std::string description = DeviceServices::osDescription(folder / "os-release");
        if (expected) {
            EXPECT_EQ(description, expected);
        } else {
            // rfind with position 0 tests for a prefix. What follows "Linux " depends on the
            // machine, so it is not compared.
            EXPECT_EQ(description.rfind("Linux ", 0), 0u) << description;
        }
    }
    // A missing file and, below, a folder in place of the file lead to the same fallback as a file
    // without names.
    EXPECT_EQ(DeviceServices::osDescription(folder / "missing").rfind("Linux ", 0), 0u);
    EXPECT_EQ(DeviceServices::osDescription(folder.path()).rfind("Linux ", 0), 0u);
}

} // namespace
