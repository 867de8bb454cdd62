// Bringing an image in over the real core, under a virtual X server: a PNG the user picks
// becomes one more imported material, read from its staged copy, which is then deleted
// while the user's file stays.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>

#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/DatabaseManager.h"
#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/BuildViewImageImport.h"
#include "GUI/Editor/Testing/RealCoreEditor.h"
#include "GUI/EditorPanels/ImportType.h"
#include "GUI/Toolkit/FileDialog.h"

namespace build_view_image_import_real_core_test {

class EditorImageImportRealCore : public editor::testing::RealCoreEditorTest {
protected:
};

TEST_F(EditorImageImportRealCore, APickedPngBecomesOneMoreImportedMaterial) {
    // The pick needs the editor, not the camera's opening move: the test ends before the
    // move has drawn its frames.
    ASSERT_NO_FATAL_FAILURE(openNewProject("Textures", kSmallRegularWindow));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(180, 120, 60));
    const QString original = folder.filePath(QStringLiteral("bricks.png"));
    ASSERT_TRUE(picture.save(original, "PNG"));

    bindings::DatabaseManager& database = app->getDatabaseManager();
    const size_t before =
        database.getMaterialsFromCategory(bindings::DatabaseManager::kImportedMaterials).size();

    toolkit::FakeFileDialog dialog;
    screen->imageImport().setFileDialog(&dialog);
    screen->openPhotoLibrary(editorpanels::ImportType::texture);
    ASSERT_TRUE(dialog.answer({original}));
    const auto imported = [&] {
        return database.getMaterialsFromCategory(bindings::DatabaseManager::kImportedMaterials).size();
    };
    runUntil([&] { return imported() == before + 1 && screen->state.materials.size() == before + 1; }, 0.5,
             "the imported material");
    // One more turn of the event loop: a second import queued behind the first shows now.
    step();

    EXPECT_EQ(imported(), before + 1);
    EXPECT_EQ(screen->state.materials.size(), before + 1);
    EXPECT_TRUE(QFile::exists(original));
}

} // namespace build_view_image_import_real_core_test
