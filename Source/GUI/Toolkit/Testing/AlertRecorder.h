#pragma once
// Records every alert presented while it lives: its title, message, style, actions
// (titles and styles, in order) and text fields; and answers the alert on screen as a
// user does, with real clicks and keys: press("OK") clicks the button of that title,
// type(0, "name") types into the first field. Main thread.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "GUI/Toolkit/AlertController.h"

namespace toolkit::testing {

class AlertRecorder : public AlertController::Observer {
public:
    struct Action {
        QString title;
        AlertController::Action::Style style;
        bool operator==(const Action& other) const { return title == other.title && style == other.style; }
    };
    struct Record {
        QString title;
        QString message;
        AlertController::Style style;
        QList<Action> actions;
        QStringList placeholders; // one per field
        QStringList texts;        // the fields' texts when presented
        QPointer<AlertController> alert;
    };

    AlertRecorder();
    ~AlertRecorder() override;
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    const QList<Record>& alerts() const { return records_; }
    const Record* last() const { return records_.isEmpty() ? nullptr : &records_.last(); }
    // The latest alert still on screen and not closing, or null.
    AlertController* current() const;

    // Clicks the current alert's button titled `title`; false when there is no alert or
    // no such button.
    bool press(const QString& title);
    // Types `text` into field `field` of the current alert, key by key.
    bool type(int field, const QString& text);
    void clear() { records_.clear(); }

    void alertPresented(AlertController* alert) override;

private:
    QList<Record> records_;
};

} // namespace toolkit::testing
