#pragma once
// A project in the projects grid: its thumbnail, name, floor area and (for developers)
// date, with a check mark while the browser is selecting. The thumbnail comes from the
// host's cache, or is read off the main thread: the spinner turns meanwhile, and the
// picture is shown and cached only when the cell still shows that package once it
// arrives; a cell reused or given another project first cancels its load. While not
// selecting, a press shrinks the cell and turns the spinner until the release.
//
// The project named kTutorialTitle is drawn as a thick black frame without texts while
// the tutorial asks for it (kTutorialKey).
//
// Owned by its collection view; the host is not owned. Main thread.

#include <QString>
#include <memory>
#include <string>

#include "GUI/Projects/ProjectThumbnailCache.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {
class ActivityIndicator;
class AttributedLabel;
class StyledView;
} // namespace toolkit

class QLabel;

namespace projects {

class ProjectCellHost;

class ProjectCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ProjectCell";
    static constexpr const char* kCheckImage = "projectsmenu_green_check_icon";
    static constexpr const char* kTutorialKey = "projects_menu_tutorial_project";
    static constexpr const char* kTutorialTitle = "Tuto";
    static constexpr double kImageBorderWidth = 0.5;
    static constexpr double kTutorialBorderWidth = 3;
    static constexpr double kInfoHeight = 16;
    static constexpr double kDateHeight = 16;

    explicit ProjectCell(QWidget* parent = nullptr);
    ~ProjectCell() override;

    // Fills the cell for the project at `path` (its package, the cache key) shown at
    // `indexPath`: the texts, the tutorial highlight, the thumbnail (at once from the
    // cache, else loaded).
    void configure(ProjectCellHost* host, const QString& title, const QString& info,
                   const toolkit::IndexPath& indexPath, const QString& date, const std::string& path);

    bool isEditing() const { return isEditing_; }
    // The browser sets it, then calls updateEditingAppearance().
    void setEditing(bool editing) { isEditing_ = editing; }
    void updateEditingAppearance();
    // The check mark and its ring, while selecting; nothing otherwise.
    void updateSelectionAppearance();
    void setTutorialHighlight(bool highlighted);

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    // The package path and index path of the last configure.
    const std::string& path() const { return path_; }
    std::optional<toolkit::IndexPath> configuredIndexPath() const { return configuredIndexPath_; }

    toolkit::StyledView* containerView() const { return containerView_; }
    RoundedImageView* projectImageView() const { return projectImageView_; }
    QLabel* dateLabel() const { return dateLabel_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* infoLabel() const { return infoLabel_; }
    RoundedImageView* containerSelectedView() const { return containerSelectedView_; }
    RoundedImageView* selectedView() const { return selectedView_; }
    toolkit::ActivityIndicator* loadingIndicator() const { return loadingIndicator_; }

protected:
    void prepareForReuse() override;

private:
    void setupCell();
    QRectF imageFrame() const;
    QSize thumbnailPixelSize() const;
    void cancelLoad();
    void thumbnailArrived(const std::string& path, const ProjectThumbnailCache::Thumbnail& thumbnail);

    toolkit::StyledView* containerView_;
    RoundedImageView* projectImageView_;
    QLabel* dateLabel_;
    toolkit::AttributedLabel* titleLabel_;
    toolkit::AttributedLabel* infoLabel_;
    RoundedImageView* containerSelectedView_;
    RoundedImageView* selectedView_;
    toolkit::ActivityIndicator* loadingIndicator_;
    std::optional<toolkit::IndexPath> configuredIndexPath_;
    ProjectCellHost* host_ = nullptr;
    std::string path_;
    std::shared_ptr<ProjectThumbnailCache::Ticket> load_;
    bool isEditing_ = false;
};

} // namespace projects
