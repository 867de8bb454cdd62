#pragma once
// Where the toolkit finds the shipped data (the Data/ folder): the facade's resource path
// when the facade exists, else the same search the facade makes (VELMORA_DATA_PATH, then
// beside the program, then the source tree of a build). Main thread.

#include <QString>

namespace toolkit {

class Resources {
public:
    // The Data/ folder, or "" when there is none.
    static QString root();
    // root() + "/" + `relative` when that file exists, else "". `relative` is a name the
    // program chose, never one from outside.
    static QString path(const QString& relative);
};

} // namespace toolkit
