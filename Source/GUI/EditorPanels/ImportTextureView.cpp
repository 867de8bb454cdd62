/*
 * Builds the bar's buttons and lines once in the constructor, with no layout object, and places
 * them by arithmetic in layoutSubviews, which has to run again whenever the size changes. Sizes
 * are rounded to whole points first, so neighbours share exact edges. A click looks up the
 * delegate at that moment, so the delegate can be set or changed after construction, and a click
 * without one does nothing.
 */
#include "GUI/EditorPanels/ImportTextureView.h"

#include <QAbstractButton>
#include <algorithm>
#include <cmath>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

namespace {

toolkit::Button* makeImportButton(QWidget* parent, const char* name, const char* image) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString::fromLatin1(name));
    button->setBackgroundColor(Qt::transparent);
    button->setContentInsets(QMarginsF());
    button->setImage(QString::fromLatin1(image));
    shell::setSizeImage(*button, QSizeF(ImportTextureView::kImageSide, ImportTextureView::kImageSide));
    return button;
}

toolkit::StyledView* makeImportBarLine(QWidget* parent, const char* name) {
    auto* line = new toolkit::StyledView(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setBackgroundColor(toolkit::Palette::darkGrey().toQColor());
    return line;
}

// Halves round away from zero: 159.5 becomes 160.
int importBarPoints(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

ImportTextureView::ImportTextureView(QWidget* parent) : toolkit::CollectionReusableView(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(Qt::white);
    cameraButton_ = makeImportButton(this, "cameraButton", kCameraImage);
    libraryButton_ = makeImportButton(this, "libraryButton", kLibraryImage);
    topLine_ = makeImportBarLine(this, "topLine");
    space_ = makeImportBarLine(this, "space");
    bottomLine_ = makeImportBarLine(this, "bottomLine");
    connect(cameraButton_, &QAbstractButton::clicked, this, &ImportTextureView::cameraButtonTouched);
    connect(libraryButton_, &QAbstractButton::clicked, this, &ImportTextureView::libraryButtonTouched);
    layoutSubviews();
}

// Each piece starts where the one before it ends. For a bar of 375 by 44, buttonWidth is 187.5 -
// 0.5 = 187, the separator stands at 187 and the library button at 188, ending at 375;
// buttonHeight is 42 and the bottom line lies at 43.
void ImportTextureView::layoutSubviews() {
    if (!cameraButton_) return;
    const double width = this->width();
    const double height = this->height();
    const int buttonWidth = importBarPoints(width / 2 - kHalfSeparator);
    const int line = importBarPoints(kLineWidth);
    // Under two points of height the subtraction goes negative; the clamp gives the buttons zero
    // height instead.
    const int buttonHeight = std::max(0, importBarPoints(height) - 2 * line);
    topLine_->setGeometry(0, 0, importBarPoints(width), line);
    cameraButton_->setGeometry(0, line, buttonWidth, buttonHeight);
    space_->setGeometry(buttonWidth, line, line, buttonHeight);
    libraryButton_->setGeometry(buttonWidth + line, line, buttonWidth, buttonHeight);
    bottomLine_->setGeometry(0, line + buttonHeight, importBarPoints(width), line);
}

void ImportTextureView::cameraButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapImportCameraButton(cameraButton_);
}

void ImportTextureView::libraryButtonTouched() {
    if (BrowserDelegate* receiver = delegate()) receiver->didTapImportLibraryButton(libraryButton_);
}

} // namespace editorpanels
