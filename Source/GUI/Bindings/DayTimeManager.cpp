/*
 * Hands each day-time read and write straight to the core manager, keeping no value and checking
 * no argument here.
 */
#include "GUI/Bindings/DayTimeManager.h"

#include "Core/Scene/DayTimeManager.h"

namespace bindings {

float DayTimeManager::getDayTimeFactor() {
    // Needs the manager given at construction: the protected constructor leaves it null, so a
    // double overrides this.
    return mManager->getDayTimeFactor();
}
void DayTimeManager::setDayTimeFactor(float factor) {
    mManager->setDayTimeFactor(factor);
}
std::int32_t DayTimeManager::getTimeSimulationSpeed() {
    return mManager->getTimeSimulationSpeed();
}
void DayTimeManager::setTimeSimulationSpeed(std::int32_t speed) {
    mManager->setTimeSimulationSpeed(speed);
}
bool DayTimeManager::isTimeSimulationRunning() {
    return mManager->isTimeSimulationRunning();
}
void DayTimeManager::setTimeSimulationRunning(bool running) {
    mManager->setTimeSimulationRunning(running);
}

} // namespace bindings
