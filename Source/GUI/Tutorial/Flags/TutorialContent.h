#pragma once
// The fixed content of one tutorial step or projects-menu hint: the texts-table keys of
// its title, its description and a shorter third text (an invitation to watch the step's
// video, or the closing button's title), and the base name of its animated image (a
// ".gif" shipped with the application). An empty field means the step has none. The
// texts are looked up when the step is shown, never stored here. A plain value.

#include <QString>

namespace tutorial {

struct TutorialContent {
    QString title;
    QString content;
    QString action;
    QString image;

    friend bool operator==(const TutorialContent&, const TutorialContent&) = default;
};

} // namespace tutorial
