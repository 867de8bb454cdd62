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
    if (authorization_ == CameraAuthorization::NotDetermined)
        authorization_ = grantsOnRequest_ ? CameraAuthorization::Authorized : CameraAuthorization::Denied;
    const bool granted = authorization_ == CameraAuthorization::Authorized;
    later(owner, [answer = std::move(answer), granted] {
        if (answer) answer(granted);
    });
}

bool FakeCameraService::setPosition(CameraPosition position) {
    position_ = position;
    return true;
}

QWidget* FakeCameraService::makePreview(QWidget* parent) {
    auto* preview = new QWidget(parent);
    preview->setObjectName(QStringLiteral("FakeCameraPreview"));
    preview->setAutoFillBackground(true);
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, photoColor(position_));
    preview->setPalette(palette);
    return preview;
}

bool FakeCameraService::setPointOfInterest(const QPointF& point) {
    if (point.x() < 0 || point.x() > 1 || point.y() < 0 || point.y() > 1 || focusFails_) return false;
    pointsOfInterest.push_back(point);
    return true;
}

bool FakeCameraService::setContinuousAutoFocus(bool) {
    return !focusFails_;
}

bool FakeCameraService::setContinuousAutoExposure(bool) {
    return !exposureFails_;
}

void FakeCameraService::capture(QObject* owner, Captured captured) {
    QByteArray jpeg;
    QString error;
    if (authorization_ != CameraAuthorization::Authorized) {
        error = QStringLiteral("not authorised");
    } else if (!deliversNoImage_) {
        QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
        photo.fill(photoColor(position_));
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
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
