// The 3D export screen: what the choices allow, what reaches the core and the share
// sheet, and the alerts of each failure, all through real clicks on the panels' buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "GUI/ARExport/Tests/Export3dFixture.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/ScreenRegistry.h"

namespace arexport {
namespace export3d_view_controller_test {

using Texts = toolkit::Texts;

// Drives the screen by clicks over a recording bridge and compares three records: the calls that
// reached the bridge, the requests the share sheet was shown with, and the alerts. Reading the
// call log also empties it, so a test reads it once to drop what the choices logged and again
// after the export. The core's answers are paths set by the test, and they name files written into
// a temporary folder. An empty answer plays a failed export. Each show() builds a new screen with
// nothing chosen.
class Export3dScreen : public testing::Export3dFixture {
protected:
    // An OBJ file (and, when asked, its material file beside it) as the core writes them.
    QString writeExport(const QString& name, bool withMaterial) {
        const QString obj = folder.filePath(name + QStringLiteral(".obj"));
        // The model names its material file even when that file is not written. Tests that leave
        // it out thereby show that the sheet gets the model alone, and not a path to a file that
        // does not exist.
        writeFile(obj, "mtllib " + name.toStdString() + ".mtl\nv 0 0 0\n");
        if (withMaterial)
            writeFile(folder.filePath(name + QStringLiteral(".mtl")), "newmtl wall\nKd 1 1 1\n");
        return obj;
    }
    static void writeFile(const QString& path, const std::string& text) {
        QFile file(path);
        // Ends only this helper when the file cannot be opened: the test is marked as failed, but
        // the caller continues.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // The paths of the files shared last.
    QStringList sharedPaths() const {
        QStringList paths;
        // The last request can only be read when there is one; with none the result is an empty
        // list.
        if (sheet.shown.empty()) return paths;
        for (const toolkit::ShareItem& item : sheet.shown.back().request.items) paths << item.path;
        return paths;
    }

    // Removed with its files when the fixture is destroyed, after each test.
    QTemporaryDir folder;
};

TEST_F(Export3dScreen, IsRegisteredAndStartsWithNothingChosen) {
    // The screen can be made from its name alone. This instance is never put into a window, so the
    // test deletes it itself.
    toolkit::ViewController* made = toolkit::ScreenRegistry::instantiateAs<Export3dViewController>(
        QStringLiteral("Export3dViewController"));
    ASSERT_NE(made, nullptr);
    delete made;

    show();
    EXPECT_FALSE(screen->software().has_value());
    EXPECT_FALSE(screen->objects().has_value());
    EXPECT_EQ(screen->navigationItem().title(), Texts::get(Export3dViewController::kNavigationTitleText));
    ASSERT_EQ(screen->navigationItem().leftItems().size(), 1);
    EXPECT_EQ(screen->navigationItem().leftItems().front()->title(),
              Texts::get(Export3dViewController::kCancelText));
    for (Export3dView* panel : {screen->print3dView(), screen->lego3dView()}) {
        EXPECT_FALSE(panel->isSelected());
        EXPECT_TRUE(panel->exportView()->isVisible());
        EXPECT_FALSE(panel->objectView()->isVisible());
    }
    // Both panels have the disclaimer label, but only the brick panel shows it.
    EXPECT_FALSE(screen->print3dView()->legoDisclaimerLabel()->isVisible());
    EXPECT_TRUE(screen->lego3dView()->legoDisclaimerLabel()->isVisible());
}

TEST_F(Export3dScreen, ExportingBeforeTheChoiceIsCompleteOnlyAsksForIt) {
    struct Case {
        const char* name;
        std::function<void(Export3dScreen&)> steps;
    };
    const std::vector<Case> cases{
        {"nothing chosen", [](Export3dScreen&) {}},
        {"printing without the objects question answered", [](Export3dScreen& t) { t.choosePrinting(); }},
        {"printing, with, bricks, printing again",
         [](Export3dScreen& t) {
             // Bricks drop the answer given for printing. The objects go from with to without when
             // bricks are chosen, and to no value when printing is chosen again, so the question
             // has to be answered anew.
             t.choosePrinting();
             t.chooseWith();
             t.chooseBricks();
             t.choosePrinting();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show();
        c.steps(*this);
        EXPECT_FALSE(screen->objects().has_value());
        EXPECT_FALSE(marked(screen->print3dView()->withSelectedButton()));
        EXPECT_FALSE(marked(screen->print3dView()->withoutSelectedButton()));
        // Throws away what was logged while choosing, so that the check below sees only what the
        // export button caused.
        calls();
        exportNow();
        EXPECT_EQ(takeErrorMessage(), Texts::get(Export3dViewController::kNothingChosenText));
        // Not even the analytics event is sent: an incomplete choice is turned down before the
        // bridge is reached.
        EXPECT_TRUE(calls().empty());
        EXPECT_TRUE(sheet.shown.empty());
    }
}

TEST_F(Export3dScreen, EachChoiceExportsThroughItsOwnBridgeOperation) {
    struct Case {
        const char* name;
        std::function<void(Export3dScreen&)> steps;
        std::vector<std::string> calls;
        ExportSoftware software;
        ExportObjects objects;
    };
    const std::vector<Case> cases{
        {"printing with the objects",
         [](Export3dScreen& t) {
             t.choosePrinting();
             t.chooseWith();
         },
         {"analyticsLogEvent Export_Obj_button_clicked", "exportPrint3dObj true"},
         ExportSoftware::print3d,
         ExportObjects::with},
        {"printing without the objects",
         [](Export3dScreen& t) {
             t.choosePrinting();
             t.chooseWithout();
         },
         {"analyticsLogEvent Export_Obj_button_clicked", "exportPrint3dObj false"},
         ExportSoftware::print3d,
         ExportObjects::without},
        {"printing, then bricks",
         [](Export3dScreen& t) {
             // The with answer does not survive the change to bricks: the objects become without,
             // and the export takes the brick operation, which has no argument and no analytics
             // event before it.
             t.choosePrinting();
             t.chooseWith();
             t.chooseBricks();
         },
         {"exportLegoObj"},
         ExportSoftware::lego3d,
         ExportObjects::without},
    };
    // One file serves as the answer of both operations, since the logged calls already tell which
    // was used. It has no material file, so exactly one path is expected on the sheet.
    const QString written = writeExport(QStringLiteral("export_ultimaker_cura"), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the failing half of the case before has cleared both
        // answers.
        core().answers.exportedPrint3dObj = written.toStdString();
        core().answers.exportedLegoObj = written.toStdString();
        // The sheet belongs to the fixture and keeps its requests from one screen to the next, so
        // they are cleared for each case.
        sheet.shown.clear();
        show();
        c.steps(*this);
        EXPECT_EQ(screen->software(), c.software);
        EXPECT_EQ(screen->objects(), c.objects);
        calls();
        // Exports with the log just emptied, so the comparison that follows covers the order of
        // the calls as well as their arguments.
        exportNow();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(sharedPaths(), QStringList{written});
        EXPECT_TRUE(alerts().alerts().isEmpty());

        // A failed export: the same calls, the analytics included, and the alert, no sheet.
        core().answers.exportedPrint3dObj.clear();
        core().answers.exportedLegoObj.clear();
        // Closes the sheet that the successful export opened, so that the second export starts
        // with none on the screen.
        sheet.dismiss();
        sheet.shown.clear();
        exportNow();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(takeErrorMessage(), Texts::get(Export3dViewController::kCannotExportText));
        EXPECT_TRUE(sheet.shown.empty());
        // An export changes none of the choices.
        EXPECT_EQ(screen->software(), c.software);
        EXPECT_EQ(screen->objects(), c.objects);
    }
}

// The OBJ file names its material file: shared alone, a copy saved elsewhere lost every
// colour and material of the export.
TEST_F(Export3dScreen, TheMaterialFileGoesToTheSheetWithTheModel) {
    const QString obj = writeExport(QStringLiteral("export_lego_studio"), true);
    core().answers.exportedLegoObj = obj.toStdString();
    show();
    chooseBricks();
    exportNow();
    // Exactly one sheet for the two files: they travel as items of the same request. Fatal,
    // because the checks below read the last request.
    ASSERT_EQ(sheet.shown.size(), 1u);
    EXPECT_EQ(sharedPaths(), (QStringList{obj, folder.filePath(QStringLiteral("export_lego_studio.mtl"))}));
    // The sheet is attached to the button that was clicked.
    EXPECT_EQ(sheet.shown.back().request.anchor.data(), screen->exportButton());
    EXPECT_TRUE(sheet.shown.back().offered.contains(QString::fromLatin1(toolkit::ShareSheet::kSaveCopy)));
}

TEST_F(Export3dScreen, OnlyAFailedShareIsReported) {
    const QString obj = writeExport(QStringLiteral("export_ultimaker_cura"), false);
    core().answers.exportedPrint3dObj = obj.toStdString();
    show();
    choosePrinting();
    chooseWithout();

    exportNow();
    // Closing the sheet without picking anything is the user's decision and not a failure, so no
    // alert may follow.
    ASSERT_TRUE(sheet.dismiss());
    settle();
    EXPECT_TRUE(alerts().alerts().isEmpty());

    exportNow();
    // The sheet is already open here; the flag decides how the choice made on the next line ends.
    sheet.openSucceeds = false;
    ASSERT_TRUE(sheet.select(QString::fromLatin1(toolkit::ShareSheet::kOpenDefault)));
    settle();
    // The alert joins the screen's own text and the reason given by the sheet with a colon. The
    // reason holds the file's name without its folder.
    EXPECT_EQ(takeErrorMessage(), Texts::get(Export3dViewController::kCannotShareText) +
                                      QStringLiteral(": no application opened export_ultimaker_cura.obj"));

    exportNow();
    sheet.openSucceeds = true;
    ASSERT_TRUE(sheet.select(QString::fromLatin1(toolkit::ShareSheet::kOpenDefault)));
    settle();
    // Taking the error message above also cleared the recorded alerts, so an empty list here
    // speaks for this last share alone.
    EXPECT_TRUE(alerts().alerts().isEmpty());
}

TEST_F(Export3dScreen, ThePanelsFollowTheChoices) {
    show();
    choosePrinting();
    EXPECT_TRUE(screen->print3dView()->isSelected());
    EXPECT_FALSE(screen->lego3dView()->isSelected());
    // Choosing printing turns its panel over at once: the export face gives way to the objects
    // question.
    EXPECT_FALSE(screen->print3dView()->exportView()->isVisible());
    EXPECT_TRUE(screen->print3dView()->objectView()->isVisible());
    chooseWithout();
    EXPECT_TRUE(marked(screen->print3dView()->withoutSelectedButton()));

    chooseBricks();
    // Choosing the other kind undoes everything the first choice did to its panel: the selection,
    // the turned face and the mark on the without button.
    EXPECT_FALSE(screen->print3dView()->isSelected());
    EXPECT_TRUE(screen->lego3dView()->isSelected());
    EXPECT_TRUE(screen->print3dView()->exportView()->isVisible());
    EXPECT_FALSE(screen->print3dView()->objectView()->isVisible());
    EXPECT_FALSE(marked(screen->print3dView()->withoutSelectedButton()));
    EXPECT_TRUE(marked(screen->lego3dView()->selectedButton()));
    EXPECT_FALSE(marked(screen->print3dView()->selectedButton()));
}

} // namespace export3d_view_controller_test
} // namespace arexport
