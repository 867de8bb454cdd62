#pragma once
// The editor screen's stored state: what its parts (browser, drag and drop, dimension
// editing, compass, tutorial routing) read and write between events. Every field starts
// at its value below whenever a screen is made.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "GUI/Bindings/CategoryInformation.h"
#include "GUI/Bindings/MaterialInformation.h"
#include "GUI/Bindings/ObjectInformation.h"
#include "GUI/EditorPanels/EditorEnumerations.h"

namespace editor {

struct BuildState {
    // The catalogue browser's content.
    std::vector<bindings::CategoryInformation> categories;
    std::vector<bindings::ObjectInformation> objects;
    std::vector<bindings::MaterialInformation> materials;
    std::vector<bindings::ObjectInformation> copiedObj;
    std::vector<bindings::ObjectInformation> detailObj;
    std::vector<bindings::MaterialInformation> detailTex;
    std::vector<std::optional<bindings::ObjectInformation>> filteredObjects;
    std::vector<std::optional<bindings::MaterialInformation>> filteredMaterials;
    QString category;
    std::optional<bindings::CategoryInformation> selectedCategory;
    std::optional<int> catIndex;

    // Reuse identifiers (and cell layout names) of the browser.
    QString browserFooterViewIdentifier = QStringLiteral("BrowserFooter");
    QString browserCellIdentifier = QStringLiteral("BrowserCell");
    QString objectCellIdentifier = QStringLiteral("ObjCell");
    QString textureCellIdentifier = QStringLiteral("TextureCell");
    QString browserHeaderImportTextureIdentifier = QStringLiteral("ImportTextureView");

    editorpanels::CollectionType collectionType = editorpanels::CollectionType::category;
    editorpanels::Category cat = editorpanels::Category::notSelected;
    editorpanels::ContentMode contentMode = editorpanels::ContentMode::collection;
    editorpanels::SceneStyle creationStyle = editorpanels::SceneStyle::project;

    QString headerTitle;
    std::optional<double> browserHeight;
    double contextualMenuPanStartingWidthConstant = 300;
    double padding = 0;
    double cellWidth = 0;
    double cellHeight = 0;
    // 16 in the regular-regular size class, else 8 (set when the editor is configured).
    double margin = 8;
    int objIndex = -1;
    int textureIndex = -1;

    // The plan scale the scale view showed last (the core's at creation).
    float lastPixelsPerUnitUsed = 0.0f;
    float startingCompassPlanOrientation = 0.0f;
    QPointF startingMousePosition;

    // Drag and drop.
    std::optional<int> dragIndexPath = -1;
    QPoint draggedLastPosition{-1, -1};
    std::optional<int> copyIndexPath = -1;
    QPointF locationPoint;
    bool dropCancelled = false;
    bool isDraggedFromCollectionView = false;
    bool isDragging = false;
    std::optional<QPointF> initialCellCenter;

    editorpanels::CotationEditionType cotationEditionType = editorpanels::CotationEditionType::object;
    bool isCotationEditionActive = false;

    // The key of the tutorial step being shown; empty for none.
    QString tutorialKey;
    double keyboardHeight = 0;
    bool isCustomTexture = false;
    bool isTutoUserAction = false;
};

} // namespace editor
