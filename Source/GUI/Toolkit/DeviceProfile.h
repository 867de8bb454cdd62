#pragma once
// The device the screens lay themselves out for. On the desktop that is a tablet (the pad
// idiom) whose native screen height is 2048 pixels, with the real screen's size (in
// points, Qt's device-independent pixels) and pixel ratio, no insets, no on-screen
// keyboard and no interface orientation (0, unknown): isLandscape() then answers from the
// window's shape. A phone or another tablet is simulated from VELMORA_DEVICE
// ("phone:1334", "pad:2732": the idiom and the native height in pixels of a known
// device) or set() by tests; it has the device's size, ratio, safe-area insets, keyboard
// height and an orientation.
//
// Every change is signalled (changed()) and handed to the Linux platform facade's
// setScreen, so the core sees the same screen. The application's profile is current();
// main thread.

#include <QMarginsF>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <optional>

class QWidget;

namespace toolkit {

class DeviceProfile : public QObject {
    Q_OBJECT
public:
    enum class Idiom { Phone, Pad };
    // The platform's interface orientations.
    enum Orientation : int {
        kOrientationUnknown = 0,
        kOrientationPortrait = 1,
        kOrientationPortraitUpsideDown = 2,
        kOrientationLandscapeRight = 3,
        kOrientationLandscapeLeft = 4,
    };

    struct Values {
        Idiom idiom = Idiom::Pad;
        int nativeHeight = 2048;   // pixels of the screen's long side
        double scale = 1.0;        // pixels per point
        QSizeF screenSize;         // points, as the screen stands now
        QMarginsF safeAreaInsets;  // points
        double keyboardHeight = 0; // points; 0 without an on-screen keyboard
        int orientation = kOrientationUnknown;

        bool operator==(const Values& other) const;
    };

    static constexpr const char* kEnvironmentVariable = "VELMORA_DEVICE";
    static constexpr int kDesktopNativeHeight = 2048;

    // From VELMORA_DEVICE when it names a known device, else the desktop.
    DeviceProfile(QObject* parent = nullptr);

    // The application's profile, made at first use (parented to the application object).
    static DeviceProfile& current();

    const Values& values() const { return values_; }
    Idiom idiom() const { return values_.idiom; }
    bool isPhone() const { return values_.idiom == Idiom::Phone; }
    int nativeHeight() const { return values_.nativeHeight; }
    double scale() const { return values_.scale; }
    QSizeF screenSize() const { return values_.screenSize; }
    QMarginsF safeAreaInsets() const { return values_.safeAreaInsets; }
    double keyboardHeight() const { return values_.keyboardHeight; }
    int orientation() const { return values_.orientation; }
    // From the orientation; without one, from `window` (else the screen) being wider than tall.
    bool isLandscape(const QWidget* window = nullptr) const;

    // Replaces the profile, signals and informs the facade (also when nothing changed).
    void set(const Values& values);

    // A known device by idiom and native height, in an orientation; none when unknown.
    static std::optional<Values> device(Idiom idiom, int nativeHeight,
                                        int orientation = kOrientationPortrait);
    // "phone:1334", "pad:2048" (optionally ":landscape"); none when malformed or unknown.
    static std::optional<Values> parse(const QString& text);
    // The desktop, from the primary screen (1920 × 1080 at ratio 1 without one).
    static Values desktop();

signals:
    void changed();

private:
    void informFacade() const;

    Values values_;
};

} // namespace toolkit
