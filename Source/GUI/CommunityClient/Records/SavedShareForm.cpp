/*
 * Keeps one process-wide form, built on first use and emptied by resetting both optionals.
 */
#include "GUI/CommunityClient/Records/SavedShareForm.h"

namespace community {

SavedShareForm& SavedShareForm::shared() {
    static SavedShareForm form;
    return form;
}

void SavedShareForm::clear() {
    localTmpSavedData.reset();
    localTmpSavedScreenshotList.reset();
}

} // namespace community
