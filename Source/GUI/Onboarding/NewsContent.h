#pragma once
// The novelties of this version that the what's-new screen lists: one record per row, keyed
// by an ordering key whose two-digit prefix gives the row's place ("01_…" first). The texts
// are keys of the texts table; the image is the name of a template icon.
//
// The table is built once, at first use, and lives until the process ends. Main thread.

#include <QHash>
#include <QString>

#include "GUI/Toolkit/Texts.h"

namespace onboarding {

struct NewsContent {
    toolkit::TextKey title;
    toolkit::TextKey content;
    QString image;
};

// Key → novelty; a hash, so its own order says nothing: callers sort the keys.
const QHash<QString, NewsContent>& newsContents();

} // namespace onboarding
