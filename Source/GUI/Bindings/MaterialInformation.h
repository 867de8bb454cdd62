#pragma once
// One material as the material panels list it: a catalogue material, an image the user
// imported, a favourite or a recently used one. Unlike the other catalogue records it holds
// its own copy of the record, because the imported, favourite and recent lists are made
// on the fly and live nowhere else; copying the value copies the record. DatabaseManager's
// queries make them; screen tests build them with testing::CatalogueRecords. Main thread.

#include <memory>
#include <string>

#include "GUI/Bindings/Types.h"
#include "Platform/Image.h"

namespace core {
class MaterialInformation;
}

namespace bindings {

class MaterialInformation {
public:
    // A copy of the record.
    explicit MaterialInformation(const core::MaterialInformation& record);
    ~MaterialInformation();
    MaterialInformation(const MaterialInformation& other);
    MaterialInformation& operator=(const MaterialInformation& other);
    // A moved-from value may only be destroyed or assigned to.
    MaterialInformation(MaterialInformation&&) noexcept;
    MaterialInformation& operator=(MaterialInformation&&) noexcept;

    // The side of the white image that stands for a thumbnail that cannot be read.
    static constexpr int kBlankThumbnailSide = 100;

    // The id without its overlay-colour suffix: everything from the first "_ovcol" on
    // is left out.
    std::string getId() const;
    // The thumbnail decoded: an imported material's own image (a relative path taken in
    // the imported-textures folder), else the catalogue's WebP thumbnail; a white image of
    // kBlankThumbnailSide × kBlankThumbnailSide when it cannot be read.
    platform::Image getMaterialThumbnail() const;
    // The tag keys joined by single blanks.
    std::string getTagId() const;
    std::string getCategoryId() const;
    bool hasVRMapping() const;
    // Whether the user picked an overlay colour for it.
    bool getColored() const;
    // The overlay colour (0 to 255 each in the record) divided by 255; a material without
    // one reads -1/255 in each component, which the favourites take as no colour.
    Rgb getOverlayColor() const;

private:
    friend struct CoreAccess;
    std::unique_ptr<core::MaterialInformation> mRecord;
};

} // namespace bindings
