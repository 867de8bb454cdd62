#pragma once
// The head of a room's section on the quantities screen: the room's name (the screen
// writes it) and an arrow that says a click opens the room's detail: the back arrow
// "header_blue_back_icon" in black, turned half a turn. Reuse identifier "RoomCell".
// Owned by its table; main thread.

#include <QPointer>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/TableViewCell.h"

namespace editorpanels {

class RoomCell : public toolkit::TableViewCell {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "RoomCell";
    static constexpr const char* kAccessoryImage = "header_blue_back_icon";
    static constexpr int kAccessorySide = 18;

    explicit RoomCell(QWidget* parent = nullptr);

    toolkit::AttributedLabel* nameLabel() const { return nameLabel_; }
    toolkit::ImageView* accessoryImageView() const { return accessoryImageView_; }

private:
    QPointer<toolkit::AttributedLabel> nameLabel_;
    QPointer<toolkit::ImageView> accessoryImageView_;
};

} // namespace editorpanels
