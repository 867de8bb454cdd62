#include "GUI/Toolkit/Testing/ScreenHarness.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/GlContext.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/PreviewPng.h"
#include "GUI/Toolkit/Testing/UiEnvironment.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit::testing {

namespace {

struct Profile {
    ScreenRegistry::Profile flag;
    const char* name;
    DeviceProfile::Values (*values)();
};

const Profile kProfiles[] = {
    {ScreenRegistry::Phone, "phone", &UiEnvironment::phone},
    {ScreenRegistry::Tablet, "tablet", &UiEnvironment::tablet},
    {ScreenRegistry::Desktop, "desktop", &UiEnvironment::desktop},
};

QString profileNames(int profiles) {
    QStringList names;
    for (const Profile& profile : kProfiles)
        if (profiles & profile.flag) names.append(QLatin1String(profile.name));
    return names.join(QLatin1Char(','));
}

void report(const QString& line) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// Builds one sample at one profile; the reason it failed, or "" when its picture is written.
QString shoot(const ScreenRegistry::Sample& sample, const Profile& profile, const QString& out) {
    const DeviceProfile::Values values = profile.values();
    UiEnvironment environment(values);
    QImage image;
    {
        Window window;
        window.resize(values.screenSize.toSize());
        try {
            sample.build(window);
        } catch (const std::exception& error) {
            return QStringLiteral("threw: %1").arg(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            return QStringLiteral("threw an unknown exception");
        }
        if (!window.rootViewController()) return QStringLiteral("sets no root screen");
        window.show();
        environment.settle();
        layoutIfNeeded(&window);
        environment.settle();
        image = picture(&window, values.scale, Qt::white);
    }
    environment.settle();
    if (image.isNull()) return QStringLiteral("gives no picture");
    if (isUniform(image)) return QStringLiteral("gives a picture of one flat colour");
    const QString path = QStringLiteral("%1/%2-%3.png").arg(out, sample.name, QLatin1String(profile.name));
    const QString why = writePreviewPng(image, path);
    if (!why.isEmpty()) return QStringLiteral("cannot be written: %1").arg(why);
    return {};
}

} // namespace

int runScreenHarness(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    GlContext::configure();
    QApplication app(argc, argv);
    Fonts::registerFaces();

    QString out;
    QString only;
    bool list = false;
    enum class Which { All, Gl, Plain } which = Which::All;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--out") && i + 1 < arguments.size())
            out = arguments[++i];
        else if (a == QLatin1String("--only") && i + 1 < arguments.size())
            only = arguments[++i];
        else if (a == QLatin1String("--gl"))
            which = Which::Gl;
        else if (a == QLatin1String("--plain"))
            which = Which::Plain;
        else if (a == QLatin1String("--list"))
            list = true;
        else {
            report(QStringLiteral("usage: %1 --out <folder> [--gl | --plain] [--only <name>] [--list]")
                       .arg(arguments.value(0)));
            return 2;
        }
    }

    std::vector<const ScreenRegistry::Sample*> chosen;
    for (const ScreenRegistry::Sample& sample : ScreenRegistry::samples()) {
        if (which == Which::Gl && !sample.needsGl) continue;
        if (which == Which::Plain && sample.needsGl) continue;
        if (!only.isEmpty() && sample.name != only) continue;
        chosen.push_back(&sample);
    }
    if (list) {
        QTextStream stream(stdout);
        for (const ScreenRegistry::Sample* sample : chosen)
            stream << sample->name << ' ' << profileNames(sample->profiles) << ' '
                   << (sample->needsGl ? "gl" : "plain") << '\n';
        return 0;
    }
    if (out.isEmpty() || !QDir().mkpath(out)) {
        report(QStringLiteral("screens: no output folder (--out)"));
        return 2;
    }
    if (!only.isEmpty() && chosen.empty()) {
        report(QStringLiteral("screens: no sample named %1").arg(only));
        return 1;
    }

    int failures = 0;
    int written = 0;
    for (const ScreenRegistry::Sample* sample : chosen)
        for (const Profile& profile : kProfiles) {
            if (!(sample->profiles & profile.flag)) continue;
            const QString why = shoot(*sample, profile, out);
            if (why.isEmpty()) {
                ++written;
                continue;
            }
            ++failures;
            report(QStringLiteral("screens: sample %1 (%2) %3")
                       .arg(sample->name, QLatin1String(profile.name), why));
        }
    report(QStringLiteral("screens: %1 written, %2 failed, in %3").arg(written).arg(failures).arg(out));
    return failures ? 1 : 0;
}

QStringList harnessSampleLines(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--list")});
    if (!process.waitForFinished(60000)) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace toolkit::testing
