/*
 * Keeps one plain pointer per service in file-local globals, which the paired static setters
 * overwrite and the getters return as they stand, with no lock, ownership or check.
 */
#include "Architecture/Services/ModelServices.h"

namespace arch {

namespace {

// Constant initialization makes these null before any constructor of a static object runs, so an
// early read gets null, not garbage.
ApplicationHost* gApplication = nullptr;
CurrentSite* gCurrentSite = nullptr;
EntityVisibility* gEntityVisibility = nullptr;
ObjectBooleans* gObjectBooleans = nullptr;
ConstraintTypeCatalogue* gCatalogue = nullptr;
ElementCreation* gElementCreation = nullptr;
PlanEditor* gPlanEditor = nullptr;

} // namespace

ApplicationHost* ModelServices::application() {
    return gApplication;
}
// Passing null clears the slot. The replaced object is not deleted, so whoever registered it must
// clear the slot before destroying it, or the getter returns a dangling pointer.
void ModelServices::setApplication(ApplicationHost* application) {
    gApplication = application;
}
CurrentSite* ModelServices::currentSite() {
    return gCurrentSite;
}
void ModelServices::setCurrentSite(CurrentSite* site) {
    gCurrentSite = site;
}
EntityVisibility* ModelServices::entityVisibility() {
    return gEntityVisibility;
}
void ModelServices::setEntityVisibility(EntityVisibility* visibility) {
    gEntityVisibility = visibility;
}
ObjectBooleans* ModelServices::objectBooleans() {
    return gObjectBooleans;
}
void ModelServices::setObjectBooleans(ObjectBooleans* booleans) {
    gObjectBooleans = booleans;
}
ConstraintTypeCatalogue* ModelServices::catalogue() {
    return gCatalogue;
}
void ModelServices::setCatalogue(ConstraintTypeCatalogue* catalogue) {
    gCatalogue = catalogue;
}
ElementCreation* ModelServices::elementCreation() {
    return gElementCreation;
}
void ModelServices::setElementCreation(ElementCreation* creation) {
    gElementCreation = creation;
}
PlanEditor* ModelServices::planEditor() {
    return gPlanEditor;
}
void ModelServices::setPlanEditor(PlanEditor* editor) {
    gPlanEditor = editor;
}

} // namespace arch
