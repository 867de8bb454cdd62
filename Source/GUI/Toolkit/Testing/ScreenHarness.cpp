/*
 * Turns registered samples into PNG files from the command line, and reads such files back for
 * checks. runScreenHarness prepares the process environment before the application exists, filters
 * the samples, then hands each sample and profile pair to shoot, which returns an empty string or
 * the reason it failed. Each shoot has a UiEnvironment of its own, so a sample starts from fresh
 * fakes. summarizePicture decodes with libpng directly, whose errors arrive by longjmp, so the
 * objects with destructors stay in the caller of the function that sets the jump.
 */
#include "GUI/Toolkit/Testing/ScreenHarness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <png.h>
#include <string>
#include <vector>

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

// Ties a bit of a sample's profile mask to the suffix of its file name and to the function that
// gives the device values.
struct Profile {
    ScreenRegistry::Profile flag;
    const char* name;
    DeviceProfile::Values (*values)();
};

// The order here is the order in which a sample's pictures are taken and its profiles are listed.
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

// On the error stream, so that standard output carries only the --list lines that
// harnessSampleLines parses.
void report(const QString& line) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// Builds one sample at one profile; the reason it failed, or "" when its picture is written.
QString shoot(const ScreenRegistry::Sample& sample, const Profile& profile, const QString& out) {
    const DeviceProfile::Values values = profile.values();
    // Made before the window and destroyed after it, so the sample is built, shown and torn down
    // on the fake clock and stores.
    UiEnvironment environment(values);
    QImage image;
    {
        // The inner block destroys the window before the last settle, so the deletions and events
        // it leaves behind are handled while the environment still stands.
        Window window;
        window.resize(values.screenSize.toSize());
        try {
            sample.build(window);
        } catch (const std::exception& error) {
            // Leaving here destroys the window first and then the environment, whose destructor
            // settles what a half-built sample has queued.
            return QStringLiteral("threw: %1").arg(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            return QStringLiteral("threw an unknown exception");
        }
        if (!window.rootViewController()) return QStringLiteral("sets no root screen");
        window.show();
        // Delivers the show events and queued work first, as they may change what has to be laid
        // out; the settle after the layout handles what the layout itself posted.
        environment.settle();
        layoutIfNeeded(&window);
        environment.settle();
        image = picture(&window, values.scale, Qt::white);
    }
    environment.settle();
    if (image.isNull()) return QStringLiteral("gives no picture");
    // Tolerance is 0 here, so a single differing pixel is enough for the picture to count as
    // drawn.
    if (isUniform(image)) return QStringLiteral("gives a picture of one flat colour");
    const QString path = QStringLiteral("%1/%2-%3.png").arg(out, sample.name, QLatin1String(profile.name));
    const QString why = writePreviewPng(image, path);
    if (!why.isEmpty()) return QStringLiteral("cannot be written: %1").arg(why);
    return {};
}

// ---- Reading a picture back ----

constexpr png_uint_32 kMaxPictureSide = 16384;

// Copies the message into the string given to png_create_read_struct, then jumps: libpng requires
// that its error handler does not return.
[[noreturn]] void onReadError(png_structp png, png_const_charp message) {
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = message;
    png_longjmp(png, 1);
}

// Replaces libpng's own handler, which would print warnings on the error stream.
void onReadWarning(png_structp, png_const_charp) {}

// Reads the picture's rows into `row`, one after the other, and fills `summary`; false when
// libpng fails. Only plain locals here: a libpng error comes back through longjmp.
bool readSummary(png_structp png, png_infop info, std::FILE* file, int tolerance, std::vector<png_byte>& row,
                 PictureSummary& summary) {
    // A libpng error further down resumes here with a non-zero value. `row` and `summary` belong
    // to the caller, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // Set before the header is read, since that is when libpng checks the picture's sides against
    // the limits.
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    // Goes through onReadError like libpng's own errors, so "interlaced" becomes the reason
    // reported. Reading the rows once, as below, would cover only the first pass of such a file.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_error(png, "interlaced");
    // Any colour type and depth as 8-bit RGBA, as QImage would compare it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where the picture has no alpha yet, so each pixel is 4 bytes
    // from here on.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Must follow the transformations and precede the first row, so that libpng applies them to
    // the rows.
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // One row, reused for the whole picture: 750 pixels take 3000 bytes.
    row.resize(static_cast<size_t>(width) * 4);
    png_byte first[4] = {0, 0, 0, 0};
    bool uniform = true;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        if (y == 0) std::memcpy(first, row.data(), 4);
        // i % 4 pairs each byte with the same channel of the first pixel. After a mismatch the
        // comparing stops but the reading goes on, so damage in a later row is still reported.
        for (size_t i = 0; uniform && i < row.size(); ++i)
            uniform = std::abs(int(row[i]) - int(first[i % 4])) <= tolerance;
    }
    png_read_end(png, nullptr);
    // Filled only once the file has been read to its end.
    summary.size = QSize(static_cast<int>(width), static_cast<int>(height));
    summary.uniform = uniform;
    return true;
}

} // namespace

// Ends with 0 when all went well, 1 when a picture failed or --only matches nothing, and 2 for a
// wrong command line or an output folder that cannot be made.
int runScreenHarness(int argc, char** argv) {
    // Qt picks its platform when the application is constructed, so this has to come first. A
    // platform already named in the environment is kept, which lets the GL samples run on another
    // one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The samples run on storage of their own and fake data, so none may reach the user's
    // session services: the real core's start-up would look for stored logins in the user's
    // keyring, and where no session bus runs (a bare virtual X server) one is started for
    // it, whose keyring can take the bus's 25 s time-out to answer. The session bus named
    // here is a socket that does not exist: each call fails at once, as with no keyring.
    QTemporaryDir noSessionBus;
    if (noSessionBus.isValid())
        qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") +
                                                              noSessionBus.path() + QStringLiteral("/none")));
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
        // The value is consumed by ++i. An option given last without its value matches no branch
        // and ends in the usage message.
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

    // Holds pointers into the registry, so its samples must stay in place until the run ends.
    std::vector<const ScreenRegistry::Sample*> chosen;
    for (const ScreenRegistry::Sample& sample : ScreenRegistry::samples()) {
        if (which == Which::Gl && !sample.needsGl) continue;
        if (which == Which::Plain && sample.needsGl) continue;
        if (!only.isEmpty() && sample.name != only) continue;
        chosen.push_back(&sample);
    }
    // Comes before the folder check, so listing needs no --out and builds no sample. The filters
    // above apply to it too.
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
    // A mistyped name, or one that --gl or --plain filters out, fails instead of passing as a run
    // with nothing to do.
    if (!only.isEmpty() && chosen.empty()) {
        report(QStringLiteral("screens: no sample named %1").arg(only));
        return 1;
    }

    // Both count pictures, not samples: a sample with phone and tablet that fails only on the
    // tablet adds one to each.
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

// Runs the program as a separate process and overrides an inherited QT_QPA_PLATFORM, so no display
// is needed.
QStringList harnessSampleLines(const QString& program) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--list")});
    // Also false when the program cannot be started, so that too gives an empty list. The exit
    // status is not looked at.
    if (!process.waitForFinished(60000)) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

PictureSummary summarizePicture(const QString& path, int tolerance) {
    PictureSummary summary;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (file == nullptr) {
        summary.error =
            QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return summary;
    }
    // Declared outside readSummary so that they survive the jump out of it and are destroyed
    // normally.
    std::string why;
    std::vector<png_byte> row;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, onReadError, onReadWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // When either libpng structure could not be made, `info` is null and nothing is read.
    const bool read = info != nullptr && readSummary(png, info, file, tolerance, row, summary);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    if (!read) {
        // Drops what was filled in, so an error comes with an invalid size and `uniform` false. An
        // empty `why` means that libpng raised no error, which leaves a structure that could not
        // be allocated.
        summary = PictureSummary{};
        summary.error =
            QStringLiteral("cannot read %1: %2")
                .arg(path, why.empty() ? QStringLiteral("no memory") : QString::fromStdString(why));
    }
    return summary;
}

} // namespace toolkit::testing
