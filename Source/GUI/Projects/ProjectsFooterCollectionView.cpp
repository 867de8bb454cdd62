/*
 * Names the footer after its reuse identifier and fills its band with one palette colour; it adds
 * no content.
 */
#include "GUI/Projects/ProjectsFooterCollectionView.h"

#include "GUI/Toolkit/Palette.h"

namespace projects {

ProjectsFooterCollectionView::ProjectsFooterCollectionView(QWidget* parent)
    : toolkit::CollectionReusableView(parent) {
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    setBackgroundColor(toolkit::Palette::lightOrange().toQColor());
}

} // namespace projects
