/*
 * Answers what the browser asks about a category by reading the catalogue's record at each call.
 * Nothing is cached here, so copies of a value share one record.
 */
#include "GUI/Bindings/CategoryInformation.h"

#include "Core/Catalogue/CategoryInformation.h"
#include "GUI/Bindings/ImagePaths.h"

namespace bindings {

std::string CategoryInformation::getId() const {
    return mRecord->getId();
}

std::string CategoryInformation::getTitle() const {
    return mRecord->getTitle();
}

std::string CategoryInformation::getImageThumbnail() const {
    return mRecord->getThumbnailPath();
}

std::string CategoryInformation::getCategoryThumbnailPath() const {
    // Starts from getImageThumbnail, so the name and the resolved file cannot disagree.
    return ImagePaths::resolve(getImageThumbnail());
}

std::int32_t CategoryInformation::getOrder() const {
    return mRecord->getOrder();
}

bool CategoryInformation::isNew() const {
    return mRecord->isNew();
}

void CategoryInformation::setIsOld() const {
    mRecord->setIsOld();
}

} // namespace bindings
