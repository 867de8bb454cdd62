/*
 * Plays a camera from plain state: the setters decide what is authorised, found or failing, and
 * the service calls answer from that. The position and the input flag decide both what the
 * previews show and what capture() delivers, so changes made through setPosition() and setInput()
 * repaint the previews. Answers to requests and captures go through later() with their owner.
 */
#include "GUI/Toolkit/FakeCameraService.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>

namespace toolkit {

QColor FakeCameraService::photoColor(CameraPosition position) {
    return position == CameraPosition::Front ? QColor(40, 90, 220) : QColor(40, 200, 90);
}

void FakeCameraService::requestAuthorization(QObject* owner, Answer answer) {
    ++requests;
    // Only an undetermined state is decided here; later requests repeat the decision and still
    // count in `requests`.
    if (authorization_ == CameraAuthorization::NotDetermined)
        authorization_ = grantsOnRequest_ ? CameraAuthorization::Authorized : CameraAuthorization::Denied;
    const bool granted = authorization_ == CameraAuthorization::Authorized;
    // The result is captured by value, so changing the authorisation afterwards does not alter
    // this answer.
    later(owner, [answer = std::move(answer), granted] {
        if (answer) answer(granted);
    });
}

bool FakeCameraService::setPosition(CameraPosition position) {
    if (!positions_.contains(position)) return false;
    position_ = position;
    hasInput_ = true;
    paintPreviews();
    return true;
}

bool FakeCameraService::setInput(CameraPosition position, QString* why) {
    // A position never given to setInputFails() reads as false from the map, so its input opens.
    if (!positions_.contains(position) || inputFails_[position]) {
        // The position stays as it was; only the input is lost, until a setPosition() or
        // setInput() succeeds.
        hasInput_ = false;
        paintPreviews();
        if (why)
            *why = positions_.contains(position) ? QString::fromLatin1(kInputError)
                                                 : QStringLiteral("There is no such camera.");
        return false;
    }
    return setPosition(position);
}

QWidget* FakeCameraService::makePreview(QWidget* parent) {
    auto* preview = new QWidget(parent);
    preview->setObjectName(QStringLiteral("FakeCameraPreview"));
    preview->setAutoFillBackground(true);
    // The parent may delete a preview at any time; the weak pointer then turns null and
    // paintPreviews() skips it.
    previews_.emplace_back(preview);
    paintPreviews();
    return preview;
}

// Every preview shows the frame of the camera in use, or black without an input.
void FakeCameraService::paintPreviews() {
    const QColor frame = hasInput() ? photoColor(position_) : QColor(Qt::black);
    for (const QPointer<QWidget>& preview : previews_) {
        if (!preview) continue;
        QPalette palette = preview->palette();
        palette.setColor(QPalette::Window, frame);
        preview->setPalette(palette);
    }
}

bool FakeCameraService::setPointOfInterest(const QPointF& point) {
    // Both coordinates run from 0 to 1, edges included: (1, 0) is recorded, (1.2, 0.5) is refused
    // and leaves no entry.
    if (point.x() < 0 || point.x() > 1 || point.y() < 0 || point.y() > 1 || focusFails_) return false;
    pointsOfInterest.push_back(point);
    return true;
}

bool FakeCameraService::setContinuousAutoFocus(bool on) {
    if (focusFails_) return false;
    modes.push_back(on ? QStringLiteral("focus continuous on") : QStringLiteral("focus continuous off"));
    return true;
}

bool FakeCameraService::setContinuousAutoExposure(bool on) {
    if (exposureFails_) return false;
    modes.push_back(on ? QStringLiteral("exposure continuous on")
                       : QStringLiteral("exposure continuous off"));
    return true;
}

bool FakeCameraService::setAutoFocusOnce() {
    if (focusFails_) return false;
    modes.push_back(QStringLiteral("focus once"));
    return true;
}

void FakeCameraService::capture(QObject* owner, Captured captured) {
    // The callback gets a JPEG and no error, an error and no JPEG, or, when no image is to be
    // delivered, both empty. Authorisation is checked before the input, so its error wins when
    // both are missing.
    QByteArray jpeg;
    QString error;
    if (authorization_ != CameraAuthorization::Authorized) {
        error = QStringLiteral("not authorised");
    } else if (!hasInput()) {
        error = QStringLiteral("no input");
    } else if (!deliversNoImage_) {
        QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
        photo.fill(photoColor(position_));
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // JPEG is lossy, so decoded pixels may differ slightly from photoColor().
        photo.save(&buffer, "JPG", 95);
    }
    later(owner, [captured = std::move(captured), jpeg, error] {
        if (captured) captured(jpeg, error);
    });
}

void FakeCameraService::raiseInterruption(bool began) {
    if (began)
        emit interruptionBegan();
    else
        emit interruptionEnded();
}

} // namespace toolkit
