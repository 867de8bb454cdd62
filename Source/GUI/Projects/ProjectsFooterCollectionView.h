#pragma once
// The footer of the projects grid: an empty band in light orange under the last row.
// Owned by its collection view; main thread.

#include "GUI/Toolkit/CollectionReusableView.h"

namespace projects {

class ProjectsFooterCollectionView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ProjectsFooterCollectionView";

    explicit ProjectsFooterCollectionView(QWidget* parent = nullptr);
};

} // namespace projects
