// The private type a drag payload of the projects screens carries: the application's own
// identifier and a suffix, so that a drop another program offers under a similar name is
// never read as one of ours.
#pragma once

#include <QGuiApplication>
#include <QLatin1Char>
#include <QString>

namespace projects {

// The application identifier is set at start-up; read it at each call so tests that set
// their own see it too.
inline QString droppableTypeIdentifier(const QString& suffix) {
    return QGuiApplication::desktopFileName() + QLatin1Char('.') + suffix;
}

} // namespace projects
