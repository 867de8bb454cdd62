/*
 * Runs one camera through a capture session that feeds a preview widget and a still-image capture.
 * A photo request waits in waiting_ until the capture is ready, moves to taken_ under its capture
 * id, and leaves through deliver() when the image or an error arrives. readDevices() picks the
 * back and front cameras and reacts when they come or go, failing open requests and signalling an
 * interruption. The camera runs only on demand: a preview or a request starts it, and
 * stopWhenUnused() stops it once neither is left.
 */
#include "GUI/Toolkit/Media/QtCameraService.h"

#include <QBuffer>
#include <QImage>
#include <QPalette>
#include <QVideoWidget>
#include <functional>
#include <utility>

#include "Platform/Logger.h"

namespace toolkit {

namespace {

// The preview takes itself out of the capture session before its video window goes, so
// the session never draws into a deleted sink, whoever deletes the preview.
class CameraPreview : public QVideoWidget {
public:
    CameraPreview(QWidget* parent, std::function<void(CameraPreview*)> gone)
        : QVideoWidget(parent), gone_(std::move(gone)) {}
    ~CameraPreview() override {
        if (gone_) gone_(this);
    }

private:
    std::function<void(CameraPreview*)> gone_;
};

QWidget* placeholderPreview(QWidget* parent) {
    auto* preview = new QWidget(parent);
    preview->setObjectName(QStringLiteral("NoCameraPreview"));
    preview->setAutoFillBackground(true);
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, Qt::black);
    preview->setPalette(palette);
    return preview;
}

bool inUnitSquare(const QPointF& point) {
    return point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1;
}

} // namespace

void QtCameraService::install() {
    CameraService::setFactory([] { return std::make_unique<QtCameraService>(); });
}

// Returns indices into `faces`, negative where no camera fits. Cameras that state their face are
// placed first, and those that don't then fill the gaps, back before front. For {unspecified,
// front, unspecified} front is 1 and back is 0, and the last camera is left out; a single webcam
// without a position becomes the back camera.
QtCameraService::Choice QtCameraService::choose(const QList<QCameraDevice::Position>& faces) {
    Choice choice;
    for (int i = 0; i < faces.size(); ++i) {
        if (faces[i] == QCameraDevice::BackFace && choice.back < 0) choice.back = i;
        if (faces[i] == QCameraDevice::FrontFace && choice.front < 0) choice.front = i;
    }
    for (int i = 0; i < faces.size(); ++i) {
        if (faces[i] != QCameraDevice::UnspecifiedPosition) continue;
        if (choice.back < 0)
            choice.back = i;
        else if (choice.front < 0)
            choice.front = i;
    }
    return choice;
}

QtCameraService::QtCameraService(QObject* parent) : CameraService(parent) {
    session_.setImageCapture(&imageCapture_);
    imageCapture_.setFileFormat(QImageCapture::JPEG);
    readyTimeout_.setSingleShot(true);
    readyTimeout_.setInterval(kReadyTimeoutMs);
    // Gives up on the requests still waiting for readiness. Those already in taken_ are left to
    // their own image or error.
    connect(&readyTimeout_, &QTimer::timeout, this, [this] {
        VMR_LOG_WARNING("CameraService: the camera did not become ready for a capture");
        std::vector<Request> waiting = std::exchange(waiting_, {});
        for (Request& request : waiting)
            deliver(std::move(request), {}, QStringLiteral("the camera is not ready"));
        stopWhenUnused();
    });
    connect(&imageCapture_, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        if (ready) takeWaiting();
    });
    connect(&imageCapture_, &QImageCapture::imageCaptured, this, [this](int id, const QImage& image) {
        auto found = taken_.find(id);
        // An id can be unknown here because failAll() has already answered its request, so a late
        // image is dropped and no callback runs twice.
        if (found == taken_.end()) return;
        Request request = std::move(found->second);
        taken_.erase(found);
        QByteArray jpeg;
        QString error;
        if (!image.isNull()) {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "JPG", 90)) {
                jpeg.clear();
                error = QStringLiteral("the photo could not be encoded");
            }
        }
        deliver(std::move(request), jpeg, error);
        stopWhenUnused();
    });
    connect(&imageCapture_, &QImageCapture::errorOccurred, this,
            [this](int id, QImageCapture::Error, const QString& why) {
                auto found = taken_.find(id);
                if (found == taken_.end()) return;
                Request request = std::move(found->second);
                taken_.erase(found);
                VMR_LOG_WARNING("CameraService: capture failed: %s", qPrintable(why));
                deliver(std::move(request), {}, why.isEmpty() ? QStringLiteral("capture failed") : why);
                stopWhenUnused();
            });
    connect(&devices_, &QMediaDevices::videoInputsChanged, this, &QtCameraService::readDevices);
    readDevices();
}

// Detaches everything from the session first. A preview belongs to its parent widget and may
// outlive the service; its callback then finds a null `self` and does nothing.
QtCameraService::~QtCameraService() {
    if (preview_) session_.setVideoOutput(nullptr);
    session_.setCamera(nullptr);
    session_.setImageCapture(nullptr);
}

bool QtCameraService::hasCamera() const {
    return !back_.isNull() || !front_.isNull();
}

void QtCameraService::requestAuthorization(QObject* owner, Answer answer) {
    // No permission is asked for here: the answer is yes whether or not a camera is present.
    later(owner, [answer = std::move(answer)] {
        if (answer) answer(true);
    });
}

QList<CameraPosition> QtCameraService::positions() const {
    QList<CameraPosition> present;
    if (!back_.isNull()) present.push_back(CameraPosition::Back);
    if (!front_.isNull()) present.push_back(CameraPosition::Front);
    return present;
}

const QCameraDevice& QtCameraService::deviceAt(CameraPosition position) const {
    // The result may be a null device, which callers must check for.
    return position == CameraPosition::Front ? front_ : back_;
}

bool QtCameraService::setPosition(CameraPosition position) {
    const QCameraDevice& device = deviceAt(position);
    // A position without a camera is refused before position_ changes, so the current choice stays
    // in force.
    if (device.isNull() || !camera_) return false;
    position_ = position;
    if (camera_->cameraDevice() != device) camera_->setCameraDevice(device);
    return true;
}

QWidget* QtCameraService::makePreview(QWidget* parent) {
    if (!camera_) return placeholderPreview(parent);
    // The session shows one output: a new preview takes over from the one before.
    QPointer<QtCameraService> self(this);
    auto* preview = new CameraPreview(parent, [self](CameraPreview* gone) {
        // A preview that has already been replaced must not detach its successor's output, so only
        // the current one clears the session and lets the camera stop.
        if (!self || self->preview_ != gone) return;
        self->session_.setVideoOutput(nullptr);
        self->preview_ = nullptr;
        self->stopWhenUnused();
    });
    preview->setObjectName(QStringLiteral("CameraPreview"));
    preview_ = preview;
    session_.setVideoOutput(preview);
    camera_->start();
    return preview;
}

bool QtCameraService::setPointOfInterest(const QPointF& point) {
    // The point is in fractions of the picture, from 0 to 1 on both axes with the limits included;
    // anything outside is refused.
    if (!camera_ || !inUnitSquare(point)) return false;
    if (!camera_->supportedFeatures().testFlag(QCamera::Feature::CustomFocusPoint)) {
        VMR_LOG_INFO("CameraService: the camera cannot focus on a point");
        return false;
    }
    camera_->setCustomFocusPoint(point);
    return true;
}

bool QtCameraService::setContinuousAutoFocus(bool on) {
    // Turning it off means switching to manual focus, so a camera without that mode returns false
    // and keeps its present one.
    const QCamera::FocusMode mode = on ? QCamera::FocusModeAuto : QCamera::FocusModeManual;
    if (!camera_ || !camera_->isFocusModeSupported(mode)) {
        VMR_LOG_INFO("CameraService: the camera cannot turn its automatic focus %s", on ? "on" : "off");
        return false;
    }
    camera_->setFocusMode(mode);
    return true;
}

bool QtCameraService::setContinuousAutoExposure(bool on) {
    const QCamera::ExposureMode mode = on ? QCamera::ExposureAuto : QCamera::ExposureManual;
    if (!camera_ || !camera_->isExposureModeSupported(mode)) {
        VMR_LOG_INFO("CameraService: the camera cannot turn its automatic exposure %s", on ? "on" : "off");
        return false;
    }
    camera_->setExposureMode(mode);
    return true;
}

void QtCameraService::capture(QObject* owner, Captured captured) {
    // The flag keeps a request made without an owner apart from one whose owner has since been
    // deleted.
    Request request{owner != nullptr, owner, std::move(captured)};
    if (!camera_) {
        deliver(std::move(request), {}, QStringLiteral("no camera"));
        return;
    }
    // Queued even when the capture is ready, so requests are served in the order they came.
    waiting_.push_back(std::move(request));
    if (imageCapture_.isReadyForCapture()) {
        takeWaiting();
        return;
    }
    camera_->start();
    // A running timeout is not restarted, so later requests cannot keep putting off the failure of
    // the first.
    if (!readyTimeout_.isActive()) readyTimeout_.start();
}

void QtCameraService::takeWaiting() {
    // One capture at a time: the library is not ready for the next until this one is in.
    while (!waiting_.empty() && imageCapture_.isReadyForCapture()) {
        Request request = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        const int id = imageCapture_.capture();
        // A negative id means the capture was refused at once. No signal can be matched to it, so
        // the request is answered here and the loop goes on to the next.
        if (id < 0) {
            const QString why = imageCapture_.errorString();
            deliver(std::move(request), {}, why.isEmpty() ? QStringLiteral("capture failed") : why);
        } else {
            // The id is how the imageCaptured and errorOccurred handlers find the request again.
            taken_[id] = std::move(request);
        }
    }
    // The timeout covers waiting requests only, so it ends with the last of them and otherwise
    // keeps running.
    if (waiting_.empty())
        readyTimeout_.stop();
    else if (!readyTimeout_.isActive())
        readyTimeout_.start();
    // If every request was refused, nothing is left in progress and the camera can stop.
    stopWhenUnused();
}

void QtCameraService::deliver(Request request, const QByteArray& jpeg, const QString& error) {
    // A request whose owner has gone is dropped silently. For the rest the owner goes along to
    // later(), together with copies of the bytes and the error.
    if (request.owned && !request.owner) return;
    later(request.owned ? request.owner.data() : nullptr,
          [captured = std::move(request.captured), jpeg, error] {
              if (captured) captured(jpeg, error);
          });
}

void QtCameraService::failAll(const QString& error) {
    readyTimeout_.stop();
    // Both collections are emptied before anything is delivered, so signals that still arrive for
    // these ids find no request.
    std::map<int, Request> taken = std::exchange(taken_, {});
    std::vector<Request> waiting = std::exchange(waiting_, {});
    for (auto& entry : taken) deliver(std::move(entry.second), {}, error);
    for (Request& request : waiting) deliver(std::move(request), {}, error);
}

void QtCameraService::stopWhenUnused() {
    // Each user of the camera counts: the preview, captures under way and requests still waiting.
    // Call this after removing any of them, or the camera keeps running.
    if (camera_ && !preview_ && taken_.empty() && waiting_.empty()) camera_->stop();
}

// Called at construction and whenever the list of inputs changes. There are three outcomes to
// handle: no camera left, a first camera to set up, or a change of the device behind the chosen
// position. If that device is the same as before, the running camera is left alone.
void QtCameraService::readDevices() {
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    QList<QCameraDevice::Position> faces;
    for (const QCameraDevice& input : inputs) faces.push_back(input.position());
    const Choice choice = choose(faces);
    back_ = choice.back >= 0 ? inputs[choice.back] : QCameraDevice();
    front_ = choice.front >= 0 ? inputs[choice.front] : QCameraDevice();

    if (!hasCamera()) {
        if (camera_) {
            VMR_LOG_WARNING("CameraService: the camera is gone");
            beginInterruption();
            failAll(QStringLiteral("the camera is gone"));
            // The session has to let go of the camera before reset() deletes it.
            session_.setCamera(nullptr);
            camera_.reset();
        }
        return;
    }
    // The chosen position is kept while it has a camera. Otherwise the back one is preferred, so
    // with only a front camera present position_ becomes Front.
    if (deviceAt(position_).isNull())
        position_ = back_.isNull() ? CameraPosition::Front : CameraPosition::Back;
    const QCameraDevice& device = deviceAt(position_);

    if (!camera_) {
        camera_ = std::make_unique<QCamera>(device);
        connect(camera_.get(), &QCamera::errorOccurred, this,
                [this](QCamera::Error error, const QString& why) {
                    if (error == QCamera::NoError) return;
                    VMR_LOG_WARNING("CameraService: %s", qPrintable(why));
                    // An error is treated like a lost camera: the interruption is announced and
                    // all open requests fail. It ends when the camera next becomes active.
                    beginInterruption();
                    failAll(why.isEmpty() ? QStringLiteral("camera error") : why);
                });
        connect(camera_.get(), &QCamera::activeChanged, this, [this](bool active) {
            if (active) endInterruption();
        });
        session_.setCamera(camera_.get());
        if (preview_ || !waiting_.empty()) {
            camera_->start();
        } else {
            // Nothing needs it running: back in the machine is enough.
            endInterruption();
        }
        return;
    }
    if (camera_->cameraDevice() != device) {
        // The camera in use went; another takes its place.
        VMR_LOG_WARNING("CameraService: the camera in use is gone");
        beginInterruption();
        failAll(QStringLiteral("the camera is gone"));
        // The same QCamera object is kept and only its device changes, so the connections made
        // above and the session's link to it remain valid.
        camera_->setCameraDevice(device);
        if (preview_)
            camera_->start();
        else
            endInterruption();
    }
}

void QtCameraService::beginInterruption() {
    // The flag pairs the two signals: repeated errors during one interruption announce it once,
    // and an end is emitted only after a beginning.
    if (interrupted_) return;
    interrupted_ = true;
    emit interruptionBegan();
}

void QtCameraService::endInterruption() {
    if (!interrupted_) return;
    interrupted_ = false;
    emit interruptionEnded();
}

} // namespace toolkit
