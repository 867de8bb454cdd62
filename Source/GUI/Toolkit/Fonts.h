#pragma once
// The system font of the screens, DejaVu Sans, set by pixel size (a point of the screens
// is a Qt device-independent pixel), and the text measurements that layouts rely on.
// Weights map onto the faces DejaVu has: regular and medium give Book, semibold and bold
// give Bold; italic gives Oblique. The faces are registered from the system's DejaVu
// files once, so every platform plugin (the offscreen one of the tests too) uses the
// same outlines; hinting is off, so widths are the fonts' own and do not depend on the
// platform. Needs the application object. Main thread.

#include <QFont>
#include <QString>

namespace toolkit {

class Fonts {
public:
    enum class Weight { Regular, Medium, Semibold, Bold };

    static constexpr const char* kFamily = "DejaVu Sans";

    // The font of `points` pixels.
    static QFont system(double points, Weight weight = Weight::Regular, bool italic = false);
    static QFont bold(double points) { return system(points, Weight::Bold); }

    // The advance width of `text` on one line.
    static double width(const QString& text, const QFont& font);
    // The number of lines `text` takes when wrapped at word boundaries to `width`
    // (explicit line breaks count); 0 for an empty text.
    static int lineCount(const QString& text, const QFont& font, double width);
    // The height of those lines.
    static double fittedHeight(const QString& text, const QFont& font, double width);

    // Registers the DejaVu faces (done by system() on first use); false when the files
    // are missing, with one WARNING.
    static bool registerFaces();
};

} // namespace toolkit
