#pragma once
// A camera for tests and samples: both cameras, whatever authorisation the test sets
// (and the answer a request then gets), a test JPEG per camera (the front one bluish, the
// back one greenish), captures that deliver no image when asked to, focus or exposure
// that fail when asked to, and interruptions raised by hand. Main thread.

#include <QColor>
#include <vector>

#include "GUI/Toolkit/CameraService.h"

namespace toolkit {

class FakeCameraService : public CameraService {
    Q_OBJECT
public:
    static constexpr int kPhotoWidth = 64;
    static constexpr int kPhotoHeight = 48;

    using CameraService::CameraService;

    // The colour of each camera's test photo.
    static QColor photoColor(CameraPosition position);

    bool hasCamera() const override { return true; }
    CameraAuthorization authorization() const override { return authorization_; }
    void requestAuthorization(QObject* owner, Answer answer) override;
    QList<CameraPosition> positions() const override { return {CameraPosition::Back, CameraPosition::Front}; }
    CameraPosition position() const override { return position_; }
    bool setPosition(CameraPosition position) override;
    QWidget* makePreview(QWidget* parent) override;
    bool setPointOfInterest(const QPointF& point) override;
    bool setContinuousAutoFocus(bool on) override;
    bool setContinuousAutoExposure(bool on) override;
    void capture(QObject* owner, Captured captured) override;

    void setAuthorization(CameraAuthorization authorization) { authorization_ = authorization; }
    // What a request answers while the authorisation is not determined.
    void setGrantsOnRequest(bool grants) { grantsOnRequest_ = grants; }
    void setDeliversNoImage(bool none) { deliversNoImage_ = none; }
    void setFocusFails(bool fails) { focusFails_ = fails; }
    void setExposureFails(bool fails) { exposureFails_ = fails; }
    void raiseInterruption(bool began);

    std::vector<QPointF> pointsOfInterest;
    int requests = 0;

private:
    CameraAuthorization authorization_ = CameraAuthorization::Authorized;
    CameraPosition position_ = CameraPosition::Back;
    bool grantsOnRequest_ = true;
    bool deliversNoImage_ = false;
    bool focusFails_ = false;
    bool exposureFails_ = false;
};

} // namespace toolkit
