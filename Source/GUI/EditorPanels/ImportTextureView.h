#pragma once
// The bar heading the material grid of the catalogue browser: a camera button and a
// photo-library button side by side, a one-point separator between them and a one-point
// line above and under them, on white. A click asks the editor, through its
// BrowserDelegate, to start a texture import from the camera or from the library.
//
// The editor registers it as the grid's section header under kReuseIdentifier and sets
// the delegate each time it takes one from the pool. The buttons share the width less the
// separator, from the bar's width at every resize (the pool makes it before its frame is
// known).
//
// Owned by its collection view; the delegate is watched, not owned. Main thread.

#include <QPointer>

#include "GUI/EditorPanels/BrowserDelegate.h"
#include "GUI/Toolkit/CollectionReusableView.h"

namespace toolkit {
class Button;
class StyledView;
} // namespace toolkit

namespace editorpanels {

class ImportTextureView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ImportTextureView";
    static constexpr const char* kCameraImage = "header_texture_black_cameraimport_icon";
    static constexpr const char* kLibraryImage = "header_texture_black_libraryimport_icon";
    // The images' side, the lines' thickness and the separator's width, in points.
    static constexpr double kImageSide = 40;
    static constexpr double kLineWidth = 1;
    // What each button gives up of its half of the width to the separator.
    static constexpr double kHalfSeparator = 0.5;

    explicit ImportTextureView(QWidget* parent = nullptr);

    toolkit::Button* cameraButton() const { return cameraButton_; }
    toolkit::Button* libraryButton() const { return libraryButton_; }
    toolkit::StyledView* topLine() const { return topLine_; }
    toolkit::StyledView* space() const { return space_; }
    toolkit::StyledView* bottomLine() const { return bottomLine_; }

    BrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BrowserDelegate* delegate) { delegate_ = delegate; }

    // The bar's constraints: each button half the width less half the separator and the
    // height less the two lines; the separator between them; the lines across the top
    // and the bottom.
    void layoutSubviews() override;

private:
    void cameraButtonTouched();
    void libraryButtonTouched();

    QPointer<toolkit::Button> cameraButton_;
    QPointer<toolkit::Button> libraryButton_;
    QPointer<toolkit::StyledView> topLine_;
    QPointer<toolkit::StyledView> space_;
    QPointer<toolkit::StyledView> bottomLine_;
    BrowserDelegatePointer delegate_;
};

} // namespace editorpanels
