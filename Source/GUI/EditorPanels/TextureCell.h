#pragma once
// A material in the browser's grid: its thumbnail (recoloured with the material's overlay
// colour when it has one), the virtual-reality badge (as for objects, never for an
// imported image), and a round delete button on an imported material, except while the
// favourites are the category open. No title, only the identifier in the identifier mode.
// A drag source (see CatalogueDragCell); reused, it clears its picture and takes its pan
// off but keeps its delegate and drag path, which the data source sets again.
//
// The data source sets delegate, superViewController and dragIndexPath before
// configure(), and the selection border after. Main thread.

#include <QPointer>
#include <QString>

#include "GUI/EditorPanels/CatalogueDragCell.h"

namespace bindings {
class MaterialInformation;
}

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ImageView.h"

namespace editorpanels {

class TextureCell : public CatalogueDragCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "TextureCell";
    // The materials the user imported, which alone can be deleted, and the favourites,
    // where they cannot.
    static constexpr const char* kImportedCategory = "ImportedMaterials";
    static constexpr const char* kFavoritesCategory = "FavoritesMaterials";
    static constexpr double kTitleCornerRadius = 3;
    static constexpr double kTitleBackgroundAlpha = 0.3;
    static constexpr double kDeleteBorderWidth = 1;
    static constexpr int kDeleteButtonSide = 22;

    explicit TextureCell(QWidget* parent = nullptr);

    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::Button* deleteButton() const { return deleteButton_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::ImageView* vrImageView() const { return vrImageView_; }
    // Nothing sets or shows it.
    const QString& title() const { return title_; }

    // `category`: the category the grid shows.
    virtual void configure(const bindings::MaterialInformation& record, const QString& category);
    virtual void showThumbnail(const bindings::MaterialInformation& record);

protected:
    void prepareForReuse() override;
    void resizeEvent(QResizeEvent* event) override;
    void didPanCell(toolkit::GestureRecognizer& pan) override;
    virtual void deleteButtonTouched();

private:
    QPointer<toolkit::ImageView> imageView_;
    QPointer<toolkit::Button> deleteButton_;
    QPointer<toolkit::AttributedLabel> titleLabel_;
    QPointer<toolkit::ImageView> vrImageView_;
    QString title_;
};

} // namespace editorpanels
