#pragma once
// A catalogue object (furniture or joinery) in the browser's grid: its thumbnail in a
// rounded, bordered container, the virtual-reality badge while the object has a VR
// mapping and the settings show the badge, and the "new" badge for objects new in the
// catalogue. The title shows only in the identifier mode (the developer's), and then
// shows the identifier. A drag source (see CatalogueDragCell); reused, it clears its
// picture and title and stops being one (delegate and drag path cleared) until the data
// source configures it again.
//
// The data source sets delegate, superViewController and dragIndexPath before
// configure(), and the thumbnail and the selection border after. Main thread.

#include <QPointer>

#include "GUI/EditorPanels/CatalogueDragCell.h"
#include "GUI/Toolkit/Texts.h"

#include <QLabel>

namespace bindings {
class ObjectInformation;
}

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/StyledView.h"

namespace editorpanels {

class ObjCell : public CatalogueDragCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "ObjCell";
    static constexpr toolkit::TextKey kNewText{"BROWSER_CELL_NEW_LABEL"};
    static constexpr const char* kVrBadgeImage = "browser_vr_badge_icon";
    // The user default that shows the VR badges.
    static constexpr const char* kVrIndicatorKey = "isVrIndicatorShown";

    explicit ObjCell(QWidget* parent = nullptr);

    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::ImageView* objectImageView() const { return objectImageView_; }
    toolkit::AttributedLabel* objectTitleLabel() const { return objectTitleLabel_; }
    toolkit::ImageView* vrImageView() const { return vrImageView_; }
    QLabel* newObjectLabel() const { return newObjectLabel_; }

    virtual void configure(const bindings::ObjectInformation& record);
    // Takes the pan off and forgets the delegate and the drag path.
    void disableDrag();

protected:
    void prepareForReuse() override;
    void resizeEvent(QResizeEvent* event) override;
    void didPanCell(toolkit::GestureRecognizer& pan) override;

private:
    QPointer<toolkit::StyledView> containerView_;
    QPointer<toolkit::ImageView> objectImageView_;
    QPointer<toolkit::AttributedLabel> objectTitleLabel_;
    QPointer<toolkit::ImageView> vrImageView_;
    QPointer<QLabel> newObjectLabel_;
};

} // namespace editorpanels
