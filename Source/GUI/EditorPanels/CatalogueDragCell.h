#pragma once
// What the object and material cells of the catalogue browser share: the cell is a drag
// source. configure() installs a new pan recognizer (enableDrag), whose delegate is the
// editor screen (it decides whether the pan may begin); while the cell has a drag index
// path, every state of the pan (began, changed, ended, cancelled) goes to the browser
// delegate with the cell, the recognizer and that path. Without a path nothing is sent.
//
// The cell keeps only its item's identifier, never a catalogue record. The delegate and
// the editor are held without ownership; the editor outlives the grid's cells. Owned by
// its collection view; main thread.

#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/EditorPanels/BrowserDelegate.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/IndexPath.h"

#include "GUI/Toolkit/PanRecognizer.h"

namespace toolkit {
class GestureDelegate;
} // namespace toolkit

namespace editorpanels {

class CatalogueDragCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 0.5;

    explicit CatalogueDragCell(QWidget* parent = nullptr);

    // The catalogue identifier of the item shown; empty until configured.
    const QString& id() const { return id_; }

    BrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BrowserDelegate* delegate) { delegate_ = delegate; }
    // The editor screen: it becomes the delegate of the pans made from now on.
    toolkit::GestureDelegate* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::GestureDelegate* controller) { superViewController_ = controller; }
    const std::optional<toolkit::IndexPath>& dragIndexPath() const { return dragIndexPath_; }
    void setDragIndexPath(const std::optional<toolkit::IndexPath>& path) { dragIndexPath_ = path; }

    // The pan installed by the last configure; null before, and once removed.
    toolkit::PanRecognizer* cellPan() const { return cellPan_; }

    // A new pan recognizer on the cell, reporting to didPanCell().
    void enableDrag();

protected:
    void setId(const QString& id) { id_ = id; }
    // Takes the pan off the cell (it reports nothing from then on).
    void removeDrag();
    // Reports the pan to the delegate when the cell has a drag index path.
    virtual void didPanCell(toolkit::GestureRecognizer& pan) = 0;

private:
    QString id_;
    BrowserDelegatePointer delegate_;
    toolkit::GestureDelegate* superViewController_ = nullptr;
    QPointer<toolkit::PanRecognizer> cellPan_;
    std::optional<toolkit::IndexPath> dragIndexPath_;
};

} // namespace editorpanels
