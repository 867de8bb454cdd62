// A tip page for the screenshot harness, filled as the help's detail screen fills one: a
// picture, the subtitle and description of a help topic, and a list of five items from
// the interface topic. The help's own pictures are not part of this build; the tutorial's
// bot stands in for the page's picture.
#include <QPalette>

#include "GUI/Onboarding/HelpContentTables.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageStore.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Tutorial/Tip.h"
#include "GUI/Tutorial/TipView.h"

namespace tutorial {

namespace {

constexpr int kListItems = 5;
constexpr double kPicturePoints = 200;
constexpr const char* kStandInPicture = "tutorial_bot";

class TipViewSample : public toolkit::ViewController {
public:
    TipViewSample() { setObjectName(QStringLiteral("TipViewSample")); }

protected:
    void viewDidLoad() override {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        setPalette(p);
        page_ = new TipView(this);

        Tip tip;
        tip.titleId = QStringLiteral("HELP_01_CREATE_ROOM_TITLE");
        tip.images = {QString::fromLatin1(kStandInPicture)};
        tip.subtitles = {toolkit::Texts::get(QStringLiteral("HELP_01_CREATE_ROOM_TITLE"))};
        tip.descriptions = {toolkit::Texts::get(QStringLiteral("HELP_01_CREATE_ROOM_CONTENT"))};
        QStringList items;
        for (const QStringList& group : onboarding::interfaceHelpList())
            if (group.size() >= kListItems) {
                items = group.mid(0, kListItems);
                break;
            }
        tip.list = {items};

        page_->imageView()->setImage(toolkit::ImageStore::shared().image(
            tip.images.first(), QSizeF(kPicturePoints, kPicturePoints), devicePixelRatioF()));
        page_->subtitleLabel()->setText(tip.subtitles.first().value_or(QString()));
        page_->subtitleContainer()->show();
        page_->descriptionLabel()->setText(tip.descriptions.first().value_or(QString()));
        page_->descriptionContainer()->show();
        if (const std::optional<QStringList>& list = tip.list.first()) page_->showTips(*list);
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        if (page_) page_->setGeometry(rect());
    }

private:
    TipView* page_ = nullptr;
};

const bool kTipViewSampleRegistered = [] {
    toolkit::ScreenRegistry::registerSample(QStringLiteral("TipViewSample"), [](toolkit::Window& window) {
        window.setRootViewController(new TipViewSample());
    });
    return true;
}();

} // namespace

} // namespace tutorial
