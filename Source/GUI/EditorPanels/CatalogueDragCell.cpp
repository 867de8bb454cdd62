#include "GUI/EditorPanels/CatalogueDragCell.h"

#include "GUI/Toolkit/PanRecognizer.h"

namespace editorpanels {

CatalogueDragCell::CatalogueDragCell(QWidget* parent) : toolkit::CollectionViewCell(parent) {}

void CatalogueDragCell::enableDrag() {
    // A second configure without a reuse between would otherwise leave two pans, and
    // every drag would be reported twice.
    removeDrag();
    auto* pan = new toolkit::PanRecognizer(this);
    pan->setObjectName(QStringLiteral("cellPan"));
    cellPan_ = pan;
    if (superViewController_ != nullptr) pan->setDelegate(superViewController_);
    connect(pan, &toolkit::GestureRecognizer::triggered, this, [this, pan] { didPanCell(*pan); });
}

void CatalogueDragCell::removeDrag() {
    toolkit::PanRecognizer* pan = cellPan_;
    cellPan_ = nullptr;
    if (pan == nullptr) return;
    // Disconnected first: a pan under way is cancelled by the disabling, and that is no
    // longer this cell's to report. Deleted later, as the removal may come from its signal.
    disconnect(pan, nullptr, this, nullptr);
    pan->setDelegate(nullptr);
    pan->setEnabled(false);
    pan->deleteLater();
}

} // namespace editorpanels
