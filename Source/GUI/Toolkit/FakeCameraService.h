#pragma once
// A camera for tests and samples: both cameras (or those the test leaves), whatever
// authorisation the test sets (and the answer a request then gets), a test JPEG per
// camera (the front one bluish, the back one greenish) shown by its previews as well,
// inputs that fail to open when asked to (the capture is then without input: black
// previews, captures failing), captures that deliver no image when asked to, focus or
// exposure that fail when asked to, and interruptions raised by hand. Main thread.

#include <QColor>
#include <QPointer>
#include <map>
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

    bool hasCamera() const override { return !positions_.isEmpty(); }
    CameraAuthorization authorization() const override { return authorization_; }
    void requestAuthorization(QObject* owner, Answer answer) override;
    QList<CameraPosition> positions() const override { return positions_; }
    CameraPosition position() const override { return position_; }
    bool setPosition(CameraPosition position) override;
    bool setInput(CameraPosition position, QString* why = nullptr) override;
    QWidget* makePreview(QWidget* parent) override;
    bool setPointOfInterest(const QPointF& point) override;
    bool setContinuousAutoFocus(bool on) override;
    bool setContinuousAutoExposure(bool on) override;
    bool setAutoFocusOnce() override;
    void capture(QObject* owner, Captured captured) override;

    void setAuthorization(CameraAuthorization authorization) { authorization_ = authorization; }
    // What a request answers while the authorisation is not determined.
    void setGrantsOnRequest(bool grants) { grantsOnRequest_ = grants; }
    void setDeliversNoImage(bool none) { deliversNoImage_ = none; }
    // The cameras found, in discovery order (both at first; none is a machine without).
    void setPositions(const QList<CameraPosition>& positions) { positions_ = positions; }
    // Opening the input of the camera at `position` fails with kInputError.
    void setInputFails(CameraPosition position, bool fails) { inputFails_[position] = fails; }
    // Whether a camera feeds the capture: true until an input fails to open.
    bool hasInput() const { return hasInput_ && positions_.contains(position_); }
    void setFocusFails(bool fails) { focusFails_ = fails; }
    void setExposureFails(bool fails) { exposureFails_ = fails; }
    void raiseInterruption(bool began);

    static constexpr const char* kInputError = "The camera is in use by another application.";

    std::vector<QPointF> pointsOfInterest;
    // Each mode set, in order: "focus once", "focus continuous on", "exposure continuous
    // off"...; a refused one is not written.
    std::vector<QString> modes;
    int requests = 0;

private:
    void paintPreviews();

    QList<CameraPosition> positions_{CameraPosition::Back, CameraPosition::Front};
    std::map<CameraPosition, bool> inputFails_;
    bool hasInput_ = true;
    std::vector<QPointer<QWidget>> previews_;
    CameraAuthorization authorization_ = CameraAuthorization::Authorized;
    CameraPosition position_ = CameraPosition::Back;
    bool grantsOnRequest_ = true;
    bool deliversNoImage_ = false;
    bool focusFails_ = false;
    bool exposureFails_ = false;
};

} // namespace toolkit
