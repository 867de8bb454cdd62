/*
 * Turns a share request into an action sheet and reports the activity picked. The presenter is
 * looked up first, then the sheet gets an action per offered activity and one for cancelling. The
 * button handlers and the sheet's destruction all feed one shared callback holder, which the first
 * of them to arrive empties. An empty identifier means that nothing was chosen.
 */
#include "GUI/Toolkit/ActionSheetShareSheet.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>

#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

namespace {
constexpr TextKey kCancelText{"TOOLKIT_CANCEL"};

// The screen on top of the anchor's window (or of the key window), which presents.
ViewController* presenterFor(QWidget* anchor) {
    Window* window = anchor ? qobject_cast<Window*>(anchor->window()) : nullptr;
    if (!window) window = keyWindow();
    ViewController* top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}
} // namespace

void ActionSheetShareSheet::choose(const ShareRequest& request, const QList<ShareActivity>& offered,
                                   Chosen chosen) {
    ViewController* presenter = presenterFor(request.anchor);
    // With no window or root controller to present from, the caller still gets its answer, at once
    // and empty.
    if (!presenter) return chosen({});
    auto once = std::make_shared<Chosen>(std::move(chosen));
    auto answer = [once](const QString& identifier) {
        if (!*once) return;
        // Taken out and cleared before the call, so a sheet destroyed during the call or later
        // finds nothing left to run. A moved-from function has unspecified content, hence the
        // explicit null.
        Chosen call = std::move(*once);
        *once = nullptr;
        call(identifier);
    };
    // The sheet's message names what is shared: the files' names, the links' hosts.
    QStringList names;
    for (const ShareItem& item : request.items) {
        if (item.kind == ShareItem::Kind::File) names << QFileInfo(item.path).fileName();
        if (item.kind == ShareItem::Kind::Link && isOpenableLink(item.url)) names << item.url.host();
    }
    auto* sheet =
        new AlertController(QString(), names.join(QStringLiteral(", ")), AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("ShareSheet"));
    for (const ShareActivity& activity : offered) {
        // Copied, because the handler runs after choose() has returned and must not lean on the
        // caller's list.
        const QString identifier = activity.identifier;
        sheet->addAction(activity.title, AlertController::Action::Style::Default,
                         [answer, identifier] { answer(identifier); });
    }
    sheet->addAction(Texts::get(kCancelText), AlertController::Action::Style::Cancel,
                     [answer] { answer({}); });
    if (request.anchor) sheet->setAnchor(request.anchor, request.anchorRect);
    // However the sheet goes, the caller hears once.
    QObject::connect(sheet, &QObject::destroyed, [answer] { answer({}); });
    presenter->present(sheet, true);
}

} // namespace toolkit
