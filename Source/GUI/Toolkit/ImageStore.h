#pragma once
// The screens' images by name. A name becomes a file through the resolver that the
// application sets at start-up (the skin's folders); before that, and in tests, the
// default resolver looks in the resources' GUI/TervaneDefault/, then GUI/Common/. A name
// is looked up as "<name>.svg", then "<name>.png"; a symbol as "Symbols/<name>.svg".
// SVG images are drawn at the size asked for, in points × the device pixel ratio
// (truncated to whole pixels), so they stay sharp at any ratio. A name that no file has
// is logged once (WARNING), however often it is asked for.
//
// The application's store is shared(); tests make their own. Main thread.

#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <functional>

namespace toolkit {

class ImageStore {
public:
    // The path of a file name relative to the skin's folders ("close.svg",
    // "Symbols/bell.svg"), or "" when none has it.
    using Resolver = std::function<QString(const QString& fileName)>;

    explicit ImageStore(Resolver resolver = {});
    static ImageStore& shared();

    // GUI/TervaneDefault/, then GUI/Common/, under `resourceRoot` (the resources' root when
    // empty). Names never leave these folders.
    static Resolver defaultResolver(const QString& resourceRoot = {});
    void setResolver(Resolver resolver);

    bool hasImage(const QString& name) const;
    // The file behind a name, or "" (logged once).
    QString pathOf(const QString& name) const;

    // The image at its own size (an SVG's default size in points) × `dpr`; null when the
    // name has no file or the file does not decode. The image carries `dpr` as its
    // device pixel ratio.
    QImage image(const QString& name, double dpr = 1.0) const;
    // The image drawn into `points` × `dpr` pixels (a PNG is scaled smoothly).
    QImage image(const QString& name, const QSizeF& points, double dpr) const;
    // A symbol, square, `points` on a side.
    QImage symbol(const QString& name, double points, double dpr) const;
    bool hasSymbol(const QString& name) const;

    // Pixels for a size in points at a ratio: truncated, at least 1.
    static QSize pixelSize(const QSizeF& points, double dpr);

private:
    QString find(const QString& stem, bool logMissing) const;
    QImage render(const QString& path, const QSizeF& points, double dpr) const;

    Resolver resolver_;
    mutable QSet<QString> reportedMissing_;
};

} // namespace toolkit
