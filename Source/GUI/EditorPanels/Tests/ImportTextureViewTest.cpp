// The material grid's import bar: its buttons and lines laid out from its width once the
// pool has given it a frame, its images, and both clicks reaching the browser delegate.
#include "GUI/EditorPanels/ImportTextureView.h"

#include <gtest/gtest.h>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {
namespace {

using Lines = std::vector<std::string>;
using toolkit::testing::tap;

class ImportTextureViewTest : public testing::RecordingBridge {};

TEST_F(ImportTextureViewTest, TwoHalvesAroundAOnePointSeparatorBetweenTwoLines) {
    const struct {
        int width;
        int button;
    } cases[] = {{321, 160}, {401, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Made as the pool makes it, without a frame; the grid gives it one afterwards.
        auto* bar = new ImportTextureView();
        bar->setParent(host(QSize(600, 300)));
        bar->setGeometry(0, 0, c.width, 60);
        bar->show();
        settle();
        EXPECT_EQ(bar->cameraButton()->geometry(), QRect(0, 1, c.button, 58));
        EXPECT_EQ(bar->space()->geometry(), QRect(c.button, 1, 1, 58));
        EXPECT_EQ(bar->libraryButton()->geometry(), QRect(c.button + 1, 1, c.button, 58));
        EXPECT_EQ(bar->topLine()->geometry(), QRect(0, 0, c.width, 1));
        EXPECT_EQ(bar->bottomLine()->geometry(), QRect(0, 59, c.width, 1));
        EXPECT_EQ(bar->backgroundColor(), QColor(Qt::white));
        for (toolkit::StyledView* line : {bar->topLine(), bar->space(), bar->bottomLine()})
            EXPECT_EQ(line->backgroundColor(), toolkit::Palette::darkGrey().toQColor());
        for (toolkit::Button* button : {bar->cameraButton(), bar->libraryButton()})
            EXPECT_EQ(shell::sizeImage(*button),
                      QSizeF(ImportTextureView::kImageSide, ImportTextureView::kImageSide));
        delete bar;
    }
}

TEST_F(ImportTextureViewTest, BothButtonsAskTheDelegateAndNobodyListeningIsFine) {
    auto* bar = new ImportTextureView(host(QSize(600, 300)));
    bar->setGeometry(0, 0, 321, 60);
    bar->show();
    settle();
    tap(bar->cameraButton());
    tap(bar->libraryButton());
    EXPECT_TRUE(calls().empty());

    bar->setDelegate(&browserDelegate);
    tap(bar->cameraButton());
    tap(bar->libraryButton());
    EXPECT_EQ(calls(), (Lines{"browser didTapImportCameraButton cameraButton",
                              "browser didTapImportLibraryButton libraryButton"}));
}

} // namespace
} // namespace editorpanels
