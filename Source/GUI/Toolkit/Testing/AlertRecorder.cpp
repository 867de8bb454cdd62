/*
 * Keeps a snapshot of each alert as it is presented, and finds the live alert again through the
 * record's guarded pointer. Answers go through current(), so they reach an alert that is open and
 * visible.
 */
#include "GUI/Toolkit/Testing/AlertRecorder.h"

#include <QAbstractButton>

#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/TextField.h"

namespace toolkit::testing {

AlertRecorder::AlertRecorder() {
    AlertController::addObserver(this);
}

AlertRecorder::~AlertRecorder() {
    AlertController::removeObserver(this);
}

void AlertRecorder::alertPresented(AlertController* alert) {
    Record record;
    record.title = alert->title();
    record.message = alert->message();
    record.style = alert->preferredStyle();
    for (const AlertController::Action& action : alert->actions())
        record.actions.append(Action{action.title, action.style});
    // Texts are copied now; what is typed later doesn't change the record.
    for (TextField* field : alert->textFields()) {
        record.placeholders.append(field->placeholderText());
        record.texts.append(field->text());
    }
    // A QPointer turns null when the alert is deleted, while the rest of the record stays
    // readable.
    record.alert = alert;
    records_.append(record);
}

AlertController* AlertRecorder::current() const {
    // Newest first, so with stacked alerts the one presented last is answered.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->alert && !it->alert->isClosing() && it->alert->isVisible()) return it->alert;
    return nullptr;
}

bool AlertRecorder::press(const QString& title) {
    AlertController* alert = current();
    if (!alert) return false;
    const QList<AlertController::Action>& actions = alert->actions();
    for (int i = 0; i < actions.size(); ++i) {
        // The first action with this title decides, even if its button turns out to be hidden.
        if (actions[i].title != title) continue;
        QAbstractButton* button = alert->actionButton(i);
        if (!button || !button->isVisible()) return false;
        tap(button);
        return true;
    }
    return false;
}

bool AlertRecorder::type(int field, const QString& text) {
    AlertController* alert = current();
    if (!alert) return false;
    const QList<TextField*> fields = alert->textFields();
    if (field < 0 || field >= fields.size()) return false;
    // The click comes first to give the field focus, as a user would.
    tap(fields[field]);
    keyClicks(fields[field], text);
    return true;
}

} // namespace toolkit::testing
