// The guided tutorial's bookkeeping on the application: the step in progress, the end of a
// step (told to the listeners only in the tutorial project, where the tutorial screens
// listen), and the relays of the gestures the tutorial waits for.
#include <array>

#include "Core/Application/Application.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/Logger.h"

namespace core {

namespace {

// A name's position is the number it is looked up by, so 3 gives "eGo3D": insert or reorder names
// only together with the step values. The declared size must equal the count of names, since spare
// slots would hold null pointers that nameIn returns as if they were names.
constexpr std::array<const char*, 10> kStepNames = {
    "eNone",      "eGo2D",        "eTraceRoom",         "eGo3D",     "eDropDoor",
    "eDropCouch", "eSelectCouch", "eTraceRoomUpstairs", "eDropRoof", "eDropVelux"};
// From "eInvalidUnknown" on, these names repeat those of kValidityNames three places later:
// "eRoomTooSmall" is 5 here and 2 there. A result number and a validity number are therefore not
// interchangeable.
constexpr std::array<const char*, 12> kResultNames = {"eSuccess",
                                                      "eOtherAction",
                                                      "eAborted",
                                                      "eRoofNotOnSlab",
                                                      "eInvalidUnknown",
                                                      "eRoomTooSmall",
                                                      "eRoomTooBig",
                                                      "eWallTooShort",
                                                      "eWallTooLong",
                                                      "eWireTooSmall",
                                                      "eCotationEditionInexactMove",
                                                      "eCotationEditionNoMove"};
constexpr std::array<const char*, 9> kValidityNames = {"eValid",
                                                       "eInvalidUnknown",
                                                       "eRoomTooSmall",
                                                       "eRoomTooBig",
                                                       "eWallTooShort",
                                                       "eWallTooLong",
                                                       "eWireTooSmall",
                                                       "eCotationEditionInexactMove",
                                                       "eCotationEditionNoMove"};

// N is deduced from the table, so the bound follows its size: with the ten step names, 9 gives
// "eDropVelux", while 10 and -1 give "?". The result points to a string literal, so callers keep
// it without owning it.
template <std::size_t N> const char* nameIn(const std::array<const char*, N>& names, int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)] : "?";
}

} // namespace

const char* Application::tutorialStepName(int step) {
    return nameIn(kStepNames, step);
}

const char* Application::tutorialStepResultName(int result) {
    return nameIn(kResultNames, result);
}

const char* Application::validityName(int validity) {
    return nameIn(kValidityNames, validity);
}

// Stores the step without checking its range or telling the listeners; a number outside the table
// is kept and logged as "?". onEditionModeStateChanged compares the stored value to decide whether
// a view switch completes a step.
void Application::beginTutorialStep(int step) {
    tutorialStep = step;
    VMR_LOG_INFO("Application::beginTutorialStep step = %s", tutorialStepName(step));
}

// Leaves tutorialStep as it is, so a second call reports the same step again until
// beginTutorialStep stores another.
void Application::tutorialStepFinished(ETutorialStepResult result) {
    ProjectManager* projects = getProjectManager();
    const Project* project = projects != nullptr ? projects->getCurrentProject() : nullptr;
    // Callers such as onEditionModeStateChanged do not check the project themselves; this test
    // keeps an ordinary project from logging or reporting a step.
    if (project == nullptr || !project->getIsTutoProject()) return;
    // The lambda captures this copy, so every listener gets the same step number even if one of
    // them begins the next step meanwhile.
    const int step = tutorialStep;
    VMR_LOG_INFO("Application::tutorialStepFinished step = %s result = %s", tutorialStepName(step),
                 tutorialStepResultName(result));
    broadcast([step, result](ApplicationListener& listener) { listener.tutorialStepFinished(step, result); });
}

// Reported in any project, unlike tutorialStepFinished. Listeners receive the raw number; the name
// serves only the log.
void Application::onRoomCotationEdited(int validity) {
    VMR_LOG_INFO("Application::onRoomCotationEdited validity = %s", validityName(validity));
    broadcast([validity](ApplicationListener& listener) { listener.roomCotationEdited(validity); });
}

// Like the relays below, this neither tests for the tutorial project nor touches tutorialStep.
void Application::notifyObjectMoved() {
    broadcast([](ApplicationListener& listener) { listener.objectMoved(); });
}

void Application::notifyObjectRotated() {
    broadcast([](ApplicationListener& listener) { listener.objectRotated(); });
}

void Application::notifyObjectScaled() {
    broadcast([](ApplicationListener& listener) { listener.objectScaled(); });
}

void Application::notifyMaterialDroped() {
    broadcast([](ApplicationListener& listener) { listener.materialDroped(); });
}

void Application::notifyRoofScaled() {
    broadcast([](ApplicationListener& listener) { listener.roofScaled(); });
}

void Application::notifyRoofLowered() {
    broadcast([](ApplicationListener& listener) { listener.roofLowered(); });
}

void Application::notifyRoofLoweredFailed() {
    broadcast([](ApplicationListener& listener) { listener.roofLoweredFailed(); });
}

} // namespace core
