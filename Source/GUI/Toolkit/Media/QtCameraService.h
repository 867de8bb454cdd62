#pragma once
// The camera on the media library: the machine's cameras (QMediaDevices) as the back and
// the front one, a QCamera in a capture session shown by a QVideoWidget preview, and
// photos taken by QImageCapture and handed over as JPEG on the main thread.
//
// The desktop asks nobody: the authorisation is always granted (the answer still comes
// after the call returns). Without a camera it behaves as NoCameraService (placeholder
// preview, every capture failing with "no camera") and picks up one plugged in later.
// The camera runs while a preview is shown or a capture waits for it. A camera error, or
// the camera unplugged, begins an interruption (captures in flight fail); the camera
// running again, or plugged back in, ends it. Main thread.

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QList>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "GUI/Toolkit/CameraService.h"

class QVideoWidget;

namespace toolkit {

class QtCameraService : public CameraService {
    Q_OBJECT

public:
    // How long a capture waits for a stopped camera to become ready.
    static constexpr int kReadyTimeoutMs = 5000;

    // Puts QtCameraService behind CameraService::create.
    static void install();

    // Which cameras serve as the back and the front one (indexes into `faces`, -1 for
    // none): those facing a side take it; one facing no known side (a desktop's webcam)
    // takes the back first, the side the screens open on, then the front.
    struct Choice {
        int back = -1;
        int front = -1;
        bool operator==(const Choice&) const = default;
    };
    static Choice choose(const QList<QCameraDevice::Position>& faces);

    explicit QtCameraService(QObject* parent = nullptr);
    ~QtCameraService() override;

    bool hasCamera() const override;
    CameraAuthorization authorization() const override { return CameraAuthorization::Authorized; }
    void requestAuthorization(QObject* owner, Answer answer) override;
    QList<CameraPosition> positions() const override;
    CameraPosition position() const override { return position_; }
    bool setPosition(CameraPosition position) override;
    QWidget* makePreview(QWidget* parent) override;
    bool setPointOfInterest(const QPointF& point) override;
    bool setContinuousAutoFocus(bool on) override;
    bool setContinuousAutoExposure(bool on) override;
    void capture(QObject* owner, Captured captured) override;

private:
    struct Request {
        bool owned = false;
        QPointer<QObject> owner;
        Captured captured;
    };

    const QCameraDevice& deviceAt(CameraPosition position) const;
    void readDevices();
    void takeWaiting();
    void deliver(Request request, const QByteArray& jpeg, const QString& error);
    void failAll(const QString& error);
    void stopWhenUnused();
    void beginInterruption();
    void endInterruption();

    QMediaDevices devices_;
    QCameraDevice back_;
    QCameraDevice front_;
    CameraPosition position_ = CameraPosition::Back;
    // Null while the machine has no camera.
    std::unique_ptr<QCamera> camera_;
    QMediaCaptureSession session_;
    QImageCapture imageCapture_;
    QPointer<QVideoWidget> preview_;
    // Captures taken, by the library's id, and those waiting for the camera to be ready.
    std::map<int, Request> taken_;
    std::vector<Request> waiting_;
    QTimer readyTimeout_;
    bool interrupted_ = false;
};

} // namespace toolkit
