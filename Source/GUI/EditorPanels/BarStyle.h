#pragma once
// The look and the needs the editor's bars share: a clear bar with the standard shadow
// around a content view clipped to rounded corners, the bar's two alphas, the colours of
// a chosen or pressed button and of an ordinary one, icons that must be there, and the
// core reached through the app shell's globals. Main thread.

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "GUI/Toolkit/StyledView.h"

namespace bindings {
class Application;
}

namespace editorpanels {

struct BarStyle {
    // The bar's alpha while nothing of it is active, and while something is.
    static constexpr double kIdleAlpha = 0.7;
    static constexpr double kActiveAlpha = 1.0;
    static constexpr double kContentCornerRadius = 5;
    // The side of a bar icon, in points (the icons are drawn on this grid).
    static constexpr double kIconPoints = 24;

    // A chosen or pressed button: white artwork on the main colour; otherwise black on white.
    static QColor activeBackground();
    static QColor idleBackground() { return QColor(Qt::white); }
    static QColor activeArtwork() { return QColor(Qt::white); }
    static QColor idleArtwork() { return QColor(Qt::black); }

    // Clears the bar's background, gives it the standard shadow (black, offset (0, 1),
    // opacity 0.7, radius 3) and rounds the content's corners (the content clips to them).
    static void apply(toolkit::StyledView& bar, toolkit::StyledView& content);
};

// The icons are part of the application: a bar cannot show its tools without them, so a
// missing one ends the program as the bar is built (the log names it).
void requireIcon(const QString& name);
// The icon drawn at `points` for `dpr` pixels a point, after requireIcon.
QImage requiredIcon(const QString& name, QSizeF points, double dpr);

// A bar's button `side` points square at least, growing with the bar, found by `name`
// (its object name).
template <typename T> T* makeBarButton(QWidget* parent, const char* name, int side) {
    auto* button = new T(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(side, side);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

// The running core. The bars are built by the editor, which exists only while the core
// runs: a missing core is a programming error that ends the program.
bindings::Application& coreApp();

} // namespace editorpanels
