/*
 * Sets up a plain white section footer that carries its reuse identifier as object name.
 */
#include "GUI/EditorPanels/BrowserFooter.h"

namespace editorpanels {

BrowserFooter::BrowserFooter(QWidget* parent) : toolkit::CollectionReusableView(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(Qt::white);
}

} // namespace editorpanels
