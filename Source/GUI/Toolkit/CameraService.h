#pragma once
// The camera as the screens use it: the user's authorisation (asked once; the answer
// comes later, on the main thread), the back and front cameras and switching between
// them (an input that may fail to open), a preview widget, a point of interest for focus
// and exposure, focusing once or continuously and continuous automatic exposure (each
// may be refused by a camera), a JPEG capture
// delivered on the main thread (possibly with no image at all), and the interruptions
// the system makes (another program taking the camera).
//
// A backend is chosen at start-up (setFactory): NoCameraService where there is none
// (authorised, no camera, every capture failing with "no camera"), which create() gives
// when nothing was installed; a real camera backend lives with the multimedia code;
// FakeCameraService serves tests and samples. Callbacks do not run once their owner (may
// be null) is gone. Owned by the application; main thread.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace toolkit {

enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };
enum class CameraPosition { Back, Front };

class CameraService : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(bool granted)>;
    // A JPEG, or none: with an error when the capture failed, without one when the camera
    // delivered no image.
    using Captured = std::function<void(const QByteArray& jpeg, const QString& error)>;

    using Factory = std::function<std::unique_ptr<CameraService>()>;
    // Installs the backend create() uses; an empty factory returns to NoCameraService.
    static void setFactory(Factory factory);
    static std::unique_ptr<CameraService> create();

    using QObject::QObject;

    virtual bool hasCamera() const = 0;
    virtual CameraAuthorization authorization() const = 0;
    // Asks the user when nobody has yet; `answer` runs after the call returns.
    virtual void requestAuthorization(QObject* owner, Answer answer) = 0;

    virtual QList<CameraPosition> positions() const = 0;
    virtual CameraPosition position() const = 0;
    // Switches the input; false when there is no such camera.
    virtual bool setPosition(CameraPosition position) = 0;
    // Makes the camera at `position` the input. When its input cannot be made the capture
    // is left without one (captures fail until an input is set) and `why`, when given,
    // says what went wrong. The base answers from setPosition.
    virtual bool setInput(CameraPosition position, QString* why = nullptr);
    // A new preview of the running camera (a placeholder without one), owned by `parent`.
    virtual QWidget* makePreview(QWidget* parent) = 0;

    // `point` in the preview's unit square; false when the camera cannot aim there.
    virtual bool setPointOfInterest(const QPointF& point) = 0;
    virtual bool setContinuousAutoFocus(bool on) = 0;
    virtual bool setContinuousAutoExposure(bool on) = 0;
    // Focuses once around the point of interest and holds there. The base focuses
    // continuously, which the media library's cameras offer in its place.
    virtual bool setAutoFocusOnce();

    // Takes a photo; `captured` runs after the call returns, on the main thread.
    virtual void capture(QObject* owner, Captured captured) = 0;

signals:
    void interruptionBegan();
    void interruptionEnded();

protected:
    // Runs `call` on this object's thread once the current event is done, unless `owner`
    // (when one was given) or this service has gone.
    void later(QObject* owner, std::function<void()> call);
};

class NoCameraService : public CameraService {
    Q_OBJECT
public:
    using CameraService::CameraService;

    bool hasCamera() const override { return false; }
    CameraAuthorization authorization() const override { return CameraAuthorization::Authorized; }
    void requestAuthorization(QObject* owner, Answer answer) override;
    QList<CameraPosition> positions() const override { return {}; }
    CameraPosition position() const override { return CameraPosition::Back; }
    bool setPosition(CameraPosition) override { return false; }
    QWidget* makePreview(QWidget* parent) override;
    bool setPointOfInterest(const QPointF&) override { return false; }
    bool setContinuousAutoFocus(bool) override { return false; }
    bool setContinuousAutoExposure(bool) override { return false; }
    void capture(QObject* owner, Captured captured) override;
};

} // namespace toolkit
