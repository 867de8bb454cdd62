/*
 * Forwards to the catalogue record that mRecord points to and stores nothing itself, so values
 * over the same record give the same answers.
 */
#include "GUI/Bindings/ObjectInformation.h"

#include "Core/Catalogue/ObjectInformation.h"
#include "Platform/ImageFile.h"

namespace bindings {

std::string ObjectInformation::getId() const {
    return mRecord->getId();
}

std::string ObjectInformation::getTitle() const {
    return mRecord->getTitle();
}

platform::Image ObjectInformation::getObjectThumbnail() const {
    return platform::ImageFile::loadPlatformImage(mRecord->getThumbnailPath());
}

bool ObjectInformation::isNew() const {
    return mRecord->isNew();
}

// Const because the pointer does not change, but the record behind it is asked to change, and that
// shows through each copy of this value.
void ObjectInformation::setIsOld() const {
    mRecord->setIsOld();
}

std::string ObjectInformation::getLocatedDimensions() const {
    return mRecord->getLocatedDimensions();
}

std::string ObjectInformation::getTagId() const {
    return mRecord->getTagId();
}

bool ObjectInformation::hasVRMapping() const {
    return mRecord->hasVRMapping;
}

} // namespace bindings
