// The 3D export screen over the real core, under a virtual X server: a shipped project
// opened, the choices clicked, the files the core writes handed to the share sheet (the
// model and its material file), and the model read back with Assimp.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <string>
#include <utility>

#include "GUI/ARExport/Export3dView.h"
#include "GUI/ARExport/Export3dViewController.h"
#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Bindings/Testing/RealCore.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/PlatformSpecifications.h"

namespace arexport {
namespace export3d_real_core_test {

// Exports a real project through the core and checks the files that end up on disk. The fixture
// opens the project, hands the core over to the app's globals and only then builds the screen in a
// window. The tests click the panels' buttons and the export button, and a fake share sheet
// records the paths it was asked to share. These paths are compared with the export folder under
// the platform's temporary path, and the printed model is parsed again to see that it is readable.
constexpr const char* kShippedProject = "/Projects/Tervane/Studio Ardoise.vmra";

class Export3dRealCore : public bindings::testing::RealCoreTest {
protected:
    void SetUp() override {
        // The UI environment is set up before the core and torn down last, so it is there for as
        // long as the window and the core are.
        ui = std::make_unique<toolkit::testing::UiEnvironment>();
        RealCoreTest::SetUp();
        // A skip or a fatal failure in the base class only leaves the base class's function, so
        // this one has to stop by itself before it uses the core.
        if (IsSkipped() || HasFatalFailure()) return;
        app->importProject(std::string(VELMORA_DATA_DIR) + kShippedProject, false, true);
        ASSERT_TRUE(app->getProjectManager().hasCurrentProject());
        runFrames(2);

        shell::AppGlobals& globals = shell::AppGlobals::shared();
        globals.reset();
        shell::CoreObjects objects;
        objects.platformSpecifications = std::move(facade);
        // From here on the globals hold the core. The fixture's app and facade have been moved
        // from, so tests must not call through them.
        objects.app = std::move(app);
        globals.adoptCore(std::move(objects));

        screen = new Export3dViewController();
        screen->setShareSheet(&sheet);
        host = std::make_unique<toolkit::Window>();
        host->setRootViewController(new toolkit::NavigationController(screen));
        host->resize(1024, 768);
        host->show();
        ui->advance(0.01);
    }
    void TearDown() override {
        // The window goes first, so that no screen is still showing when the globals let go of the
        // core.
        host.reset();
        shell::AppGlobals::shared().reset();
        RealCoreTest::TearDown();
        ui.reset();
    }

    void tap(toolkit::Button* button) {
        toolkit::testing::tap(button);
        ui->settle();
    }
    // The files shared last.
    QStringList shared() const {
        QStringList paths;
        // With nothing shared the list stays empty, so a comparison fails cleanly instead of
        // reading the last element of an empty container.
        if (!sheet.shown.empty())
            for (const toolkit::ShareItem& item : sheet.shown.back().request.items) paths << item.path;
        return paths;
    }
    static std::string exportFolder() {
        // Ends with a slash, so that file names can be appended directly.
        return platform::PlatformSpecifications::getInstance()->getTempPath() + "/VMRA_exportObj/";
    }

    std::unique_ptr<toolkit::testing::UiEnvironment> ui;
    // Declared before the sheet, which is constructed from it: members are built in the order of
    // their declaration.
    toolkit::FakeFileDialog dialog;
    toolkit::FakeShareSheet sheet{dialog};
    Export3dViewController* screen = nullptr;
    std::unique_ptr<toolkit::Window> host;
};

TEST_F(Export3dRealCore, PrintingWithTheObjectsSharesTheModelAndItsMaterials) {
    // Printing takes two answers, and the order matters: selecting the panel turns it to the
    // objects question, and the second click answers that.
    tap(screen->print3dView()->selectedButton());
    tap(screen->print3dView()->withSelectedButton());
    tap(screen->exportButton());

    const QString obj = QString::fromStdString(exportFolder() + "export_ultimaker_cura.obj");
    // The model comes first and its material file second, and nothing else is shared.
    ASSERT_EQ(shared(),
              (QStringList{obj, QString::fromStdString(exportFolder() + "export_ultimaker_cura.mtl")}));
    for (const QString& path : shared()) EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();

    Assimp::Importer importer;
    // The importer owns the scene and frees it when it is destroyed, so it has to outlive every
    // use of the pointer.
    const aiScene* scene = importer.ReadFile(obj.toStdString(), aiProcess_Triangulate);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    EXPECT_GE(scene->mNumMeshes, 1u);
    // One material would prove little, as Assimp can supply a default one when the model's own are
    // not found.
    EXPECT_GE(scene->mNumMaterials, 2u) << "the materials come from the material file";
}

TEST_F(Export3dRealCore, BricksShareTheirOwnModel) {
    // Bricks have no objects question, so a single choice is enough to export.
    tap(screen->lego3dView()->selectedButton());
    tap(screen->exportButton());
    // Fatal, because front() must not be called on an empty list.
    ASSERT_FALSE(shared().isEmpty());
    EXPECT_EQ(shared().front(), QString::fromStdString(exportFolder() + "export_lego_studio.obj"));
    EXPECT_TRUE(QFileInfo(shared().front()).isFile());
}

} // namespace export3d_real_core_test
} // namespace arexport
