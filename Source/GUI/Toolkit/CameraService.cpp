/*
 * Picks the camera backend and supplies the fallback used when none is installed. setFactory fills
 * one slot for the whole process and create reads it on each call, so a change affects only
 * services created afterwards. The fallback sends its answers through later, so they arrive from
 * the event loop and not inside the request.
 */
#include "GUI/Toolkit/CameraService.h"

#include <QPointer>
#include <QWidget>

namespace toolkit {

namespace {

// A local static is built on first use, so a factory can be installed even during static
// initialisation.
CameraService::Factory& installedCameraFactory() {
    static CameraService::Factory factory;
    return factory;
}

} // namespace

void CameraService::setFactory(Factory factory) {
    installedCameraFactory() = std::move(factory);
}

std::unique_ptr<CameraService> CameraService::create() {
    if (const Factory& factory = installedCameraFactory()) return factory();
    return std::make_unique<NoCameraService>();
}

bool CameraService::setInput(CameraPosition position, QString* why) {
    if (setPosition(position)) return true;
    if (why)
        *why = position == CameraPosition::Front ? QStringLiteral("There is no front camera.")
                                                 : QStringLiteral("There is no back camera.");
    return false;
}

bool CameraService::setAutoFocusOnce() {
    return setContinuousAutoFocus(true);
}

void CameraService::later(QObject* owner, std::function<void()> call) {
    // A null guard alone cannot tell "no owner was given" from "the owner was deleted", so the
    // first case is remembered here.
    const bool owned = owner != nullptr;
    QPointer<QObject> guard(owner);
    // With this service as the context object, Qt drops the queued call if the service is deleted
    // first.
    QMetaObject::invokeMethod(
        this,
        [owned, guard, call = std::move(call)] {
            if (owned && !guard) return;
            if (call) call();
        },
        Qt::QueuedConnection);
}

void NoCameraService::requestAuthorization(QObject* owner, Answer answer) {
    later(owner, [answer = std::move(answer)] {
        if (answer) answer(true);
    });
}

QWidget* NoCameraService::makePreview(QWidget* parent) {
    auto* preview = new QWidget(parent);
    preview->setObjectName(QStringLiteral("NoCameraPreview"));
    // A plain QWidget paints its palette's Window colour only with this on.
    preview->setAutoFillBackground(true);
    QPalette palette = preview->palette();
    palette.setColor(QPalette::Window, Qt::black);
    preview->setPalette(palette);
    return preview;
}

void NoCameraService::capture(QObject* owner, Captured captured) {
    later(owner, [captured = std::move(captured)] {
        if (captured) captured({}, QStringLiteral("no camera"));
    });
}

} // namespace toolkit
