// A sample of the share sheet for the screenshot harness: a screen with a Share button,
// and the sheet open on it for a project file and its web page (next to the button on a
// regular window, at the bottom of a compact one), with one activity of the caller's own.
#include <QBoxLayout>

#include "GUI/Toolkit/ActionSheetShareSheet.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

namespace {

class ShareScreen : public ViewController {
public:
    ShareScreen() { setObjectName(QStringLiteral("ShareSheetSample")); }

    void share() {
        ShareRequest request;
        request.items = {ShareItem::file(QStringLiteral("/home/user/Velmora/Maison.vmra")),
                         ShareItem::link(QUrl(QStringLiteral("https://velmora.example/projects/maison")))};
        request.anchor = button_;
        request.activities = {ShareActivity{
            QStringLiteral("org.velmora.app.communityShare"), QStringLiteral("Share with the community"),
            QStringLiteral("person.3"), [](const QList<ShareItem>&) { return QString(); }}};
        sheet_->share(request, [](const ShareResult&) {});
    }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, NamedColors::named(NamedColors::kBackgroundPrimary));
        setPalette(p);

        auto* layout = new QVBoxLayout(this);
        auto* title = new AttributedLabel(QStringLiteral("Maison"), this);
        title->setFont(Fonts::system(28));
        title->setTextColor(NamedColors::named(NamedColors::kTextPrimary));
        button_ = new Button(QStringLiteral("Share"), this);
        button_->setObjectName(QStringLiteral("ShareButton"));
        button_->setAccessibleName(QStringLiteral("Share"));
        layout->addSpacing(40);
        layout->addWidget(title, 0, Qt::AlignHCenter);
        layout->addWidget(button_, 0, Qt::AlignHCenter);
        layout->addStretch();

        sheet_ = new ActionSheetShareSheet(dialog_, this);
        connect(button_, &Button::clicked, this, &ShareScreen::share);
    }

private:
    QtFileDialog dialog_;
    Button* button_ = nullptr;
    ActionSheetShareSheet* sheet_ = nullptr;
};

void buildShareSheet(Window& window) {
    auto* screen = new ShareScreen();
    window.setRootViewController(screen);
    layoutIfNeeded(&window);
    screen->share();
}

const ScreenRegistry::SampleRegistration kShareSheet(QStringLiteral("ShareSheetSample"), buildShareSheet);

} // namespace

} // namespace toolkit
