#pragma once
// What one panel of the 3D export screen shows: the icon of its kind, a banner over it
// (none for no banner), the title, the description and the information texts (already
// localised), and the kind it stands for.

#include <QString>
#include <optional>

#include "GUI/ARExport/ExportChoices.h"

namespace arexport {

struct Export3dPanelContent {
    QString iconName;
    std::optional<QString> bannerName;
    QString title;
    QString description;
    QString information;
    ExportSoftware software = ExportSoftware::print3d;
};

} // namespace arexport
