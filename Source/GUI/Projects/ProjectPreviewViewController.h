#pragma once
// The picture over a project's or a folder's context menu on the projects screen: the
// project's thumbnail, or the folder icon, filling the view and cut to it, the preferred
// size following the picture's shape (a folder and the tutorial project keep a fixed
// square).
//
// Made for exactly one project or one folder. Give it the space it may take (its size)
// before its view loads; preferredContentSize() then tells what it wants of it. Main thread.

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <optional>

#include "GUI/Bindings/Folder.h"
#include "GUI/Bindings/Project.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/ViewController.h"

namespace projects {

class ProjectPreviewViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    static constexpr const char* kFolderImage = "projectsmenu_blue_folder_icon";
    // The side of a folder's and of the tutorial project's preview.
    static constexpr double kFixedSide = 165;
    // The folder icon is drawn for screens of up to this ratio.
    static constexpr double kIconPixelRatio = 3;

    explicit ProjectPreviewViewController(const bindings::Project& project, QWidget* parent = nullptr);
    explicit ProjectPreviewViewController(const bindings::Folder& folder, QWidget* parent = nullptr);

    const std::optional<bindings::Project>& project() const { return project_; }
    const std::optional<bindings::Folder>& folder() const { return folder_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    QSizeF preferredContentSize() const { return preferredContentSize_; }

    // A picture wider than high takes the view's width, any other the view's height, the
    // other side in proportion; a folder or the tutorial project takes kFixedSide square.
    void updatePreferredContentSize(const QImage& image);

protected:
    void viewDidLoad() override;

private:
    std::optional<bindings::Project> project_;
    std::optional<bindings::Folder> folder_;
    QPointer<toolkit::ImageView> imageView_;
    QSizeF preferredContentSize_;
};

} // namespace projects
