// The projects screen's drag and drop: a project dragged out of the grid carries its place,
// package path and name as JSON under the private project type; dropped on a folder of the
// same grid it moves there. Only a drag begun in this grid is taken, and the project moved
// is the one the screen lists at the dragged place, never a path read from the drag.

#include <QPainterPath>
#include <algorithm>
#include <string>
#include <vector>

#include "GUI/Bindings/ProjectManager.h"
#include "GUI/Projects/DroppableProject.h"
#include "GUI/Projects/ProjectCell.h"
#include "GUI/Projects/ProjectsViewController.h"
#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DragController.h"

namespace projects {

namespace drag_and_drop {

// The project listed at `item`, or null for a folder or a place out of range.
const bindings::Project* listedProject(const std::vector<ProjectsItem>& items, int item) {
    if (item < 0 || item >= static_cast<int>(items.size())) return nullptr;
    return projectOf(items[static_cast<size_t>(item)]);
}

const bindings::Folder* listedFolder(const std::vector<ProjectsItem>& items, int item) {
    if (item < 0 || item >= static_cast<int>(items.size())) return nullptr;
    return folderOf(items[static_cast<size_t>(item)]);
}

} // namespace drag_and_drop

std::optional<toolkit::CollectionDragItem> ProjectsViewController::dragItem(int item) const {
    if (isEditing()) return std::nullopt;
    const bindings::Project* project = drag_and_drop::listedProject(items_, item);
    if (!project) return std::nullopt;
    const DroppableProject droppable(QString::number(item), QString::fromStdString(project->getVMRAPath()),
                                     QString::fromStdString(project->getName()));
    return toolkit::CollectionDragItem{DroppableProject::typeIdentifier(), droppable.jsonData()};
}

toolkit::DragPreview ProjectsViewController::dragPreview(int item) {
    toolkit::DragPreview preview;
    if (!collectionView_) return preview;
    // The thumbnail the cell shows, at the size it shows it.
    auto* cell = qobject_cast<ProjectCell*>(collectionView_->visibleCell({0, item}));
    RoundedImageView* thumbnail = cell ? cell->projectImageView() : nullptr;
    if (!thumbnail || thumbnail->image().isNull()) return preview;
    const QSizeF size = thumbnail->size();
    const double ratio = devicePixelRatioF();
    QImage image =
        thumbnail->image().scaled((size * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    preview.image = image;
    preview.clip.addRoundedRect(QRectF(QPointF(0, 0), size), kDragPreviewCornerRadius,
                                kDragPreviewCornerRadius);
    return preview;
}

toolkit::CollectionDropOperation ProjectsViewController::dropProposal(const QString& type,
                                                                      const toolkit::IndexPath& destination) {
    // Sessions are in-app only; one this grid's controller does not run began elsewhere.
    const bool ownDrag = collectionView_ && collectionView_->dragController() &&
                         collectionView_->dragController()->isDragging();
    if (!ownDrag || type != DroppableProject::typeIdentifier())
        return toolkit::CollectionDropOperation::Cancel;
    if (drag_and_drop::listedProject(items_, destination.item))
        return toolkit::CollectionDropOperation::Forbidden;
    if (drag_and_drop::listedFolder(items_, destination.item)) return toolkit::CollectionDropOperation::Copy;
    return toolkit::CollectionDropOperation::Cancel;
}

void ProjectsViewController::performDrop(const QList<toolkit::CollectionDragItem>& dropped,
                                         const toolkit::IndexPath& destination,
                                         toolkit::CollectionDropOperation operation) {
    const bindings::Folder* target = drag_and_drop::listedFolder(items_, destination.item);
    if (!target) {
        reloadProjects();
        return;
    }
    if (operation != toolkit::CollectionDropOperation::Copy) return;
    bindings::ProjectManager* manager = projectManager();
    if (!manager) return;
    // Each move changes the list; so every project is found before the first one moves.
    std::vector<bindings::Project> moving;
    for (const toolkit::CollectionDragItem& item : dropped) {
        if (item.type != DroppableProject::typeIdentifier()) continue;
        const std::optional<DroppableProject> droppable =
            DroppableProject::fromItemProviderData(item.payload, item.type);
        if (!droppable) continue;
        bool number = false;
        const int source = droppable->index().toInt(&number);
        const bindings::Project* project = number ? drag_and_drop::listedProject(items_, source) : nullptr;
        if (!project) continue;
        const bool already = std::any_of(moving.begin(), moving.end(), [project](const bindings::Project& p) {
            return p.getProjectUUID() == project->getProjectUUID();
        });
        if (!already) moving.push_back(*project);
    }
    // Folders nest: the one dropped on is named by its path from the root.
    const std::string folder = folderPath(*target);
    for (const bindings::Project& project : moving) manager->moveProject(project, folder);
    reloadProjects();
}

// ---- CollectionViewDelegate

QList<toolkit::CollectionDragItem> ProjectsViewController::dragItems(toolkit::CollectionView&,
                                                                     const toolkit::IndexPath& path) {
    const std::optional<toolkit::CollectionDragItem> item = dragItem(path.item);
    if (!item) return {};
    return {*item};
}

std::optional<toolkit::DragPreview> ProjectsViewController::dragPreview(toolkit::CollectionView&,
                                                                        const toolkit::IndexPath& path) {
    return dragPreview(path.item);
}

toolkit::CollectionDropOperation
ProjectsViewController::dropOperation(toolkit::CollectionView&, const QString& type,
                                      const toolkit::IndexPath& destination) {
    return dropProposal(type, destination);
}

void ProjectsViewController::performDrop(toolkit::CollectionView&,
                                         const QList<toolkit::CollectionDragItem>& items,
                                         const toolkit::IndexPath& destination,
                                         toolkit::CollectionDropOperation operation) {
    performDrop(items, destination, operation);
}

} // namespace projects
