#pragma once
// A category of a catalogue's home level in the browser's grid: its icon above its title,
// in a rounded, bordered cell. The icon is the skin's image for the category (see
// CategoryIcons.h), or the "snowflake" symbol when the skin has none of that name. On
// the smallest phone screen the title takes the 11-point system font. A tap on it is the
// grid's selection; the cell reports nothing itself. Main thread.

#include <QImage>
#include <QPointer>
#include <QString>
#include <optional>

#include "GUI/Toolkit/CollectionViewCell.h"

namespace bindings {
class CategoryInformation;
}

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

class BrowserCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "BrowserCell";
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 0.5;
    static constexpr double kIconPoints = 40;
    static constexpr double kTitlePoints = 13;
    // The smallest phone screen's native height, and the title's font size there.
    static constexpr int kSmallScreenNativeHeight = 1136;
    static constexpr double kSmallScreenTitlePoints = 11;

    explicit BrowserCell(QWidget* parent = nullptr);

    toolkit::ImageView* icon() const { return icon_; }
    toolkit::AttributedLabel* text() const { return text_; }
    // The category's identifier; empty until configured.
    const QString& id() const { return id_; }
    // The image last given to the icon.
    const std::optional<QImage>& img() const { return img_; }
    // The name of that image, or of the symbol shown in its place.
    const QString& iconName() const { return iconName_; }

    virtual void configure(const bindings::CategoryInformation& record);
    void setIconForCategory(const QString& identifier);
    void setIcon(const QString& name);
    void adjustFontForSmallScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<toolkit::ImageView> icon_;
    QPointer<toolkit::AttributedLabel> text_;
    QString id_;
    std::optional<QImage> img_;
    QString iconName_;
};

} // namespace editorpanels
