// Samples for the screenshot harness: "MenuHeader", the help screens' toggle header with
// three titles and the second selected, as a regular-width, regular-height screen and as
// a compact one show it; "AddProjectView", the new-project name pop-up over a dimmed
// screen.

#include <QLabel>
#include <QPalette>

#include "GUI/Projects/AddProjectView.h"
#include "GUI/Projects/HeaderButton.h"
#include "GUI/Projects/MenuHeader.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace projects {

namespace {

// With its caption, one sample row is 24 + 50 = 74 high.
constexpr int kMenuHeaderSampleHeight = 50;
constexpr int kMenuHeaderSampleCaption = 24;

// A plain widget paints its palette's Window colour only with autoFillBackground on, so both steps
// are needed.
void fillHelpSampleBackground(QWidget* view, const QColor& color) {
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

// Stacks the same header twice, once per size class. Each header sits in an area of its own that
// carries the size class override, so one window can show both variants.
class MenuHeaderSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        QWidget* root = view();
        fillHelpSampleBackground(root, toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        const toolkit::SizeClass regular{toolkit::SizeClass::Regular, toolkit::SizeClass::Regular};
        const toolkit::SizeClass compact{toolkit::SizeClass::Compact, toolkit::SizeClass::Compact};
        for (const toolkit::SizeClass& sizeClass : {regular, compact}) {
            auto* area = new QWidget(root);
            // Must come before the MenuHeader is created: its constructor reads the size class
            // once to choose the button width, 191 or 147, and does not choose again later.
            toolkit::SizeClass::setOverride(area, sizeClass);
            auto* caption = new QLabel(
                sizeClass == regular ? QStringLiteral("Regular") : QStringLiteral("Compact"), area);
            caption->setGeometry(10, 0, 200, kMenuHeaderSampleCaption);
            auto* header = new MenuHeader(area);
            header->setButtons({toolkit::Texts::get(QStringLiteral("HELP_TABLE_HELP_PROJECTS")),
                                toolkit::Texts::get(QStringLiteral("HELP_TABLE_HELP_GUI")),
                                toolkit::Texts::get(QStringLiteral("MAIN_MENU_HELP_BUTTON"))});
            // Index 1 is valid because three titles were set just above.
            HeaderButton* second = header->buttons().at(1);
            // The order matters: this sets the selected state, and the header's method below reads
            // that state to choose the look. The other way round the button would be selected but
            // drawn as unselected.
            second->buttonTouched();
            header->didTapWatchTutorialButton(second);
            areas_.append(area);
            headers_.append(header);
        }
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        int y = 10;
        // Both lists are filled in step, so one index serves both. The first area starts at y 10,
        // the second at 10 + 74 + 20 = 104.
        for (qsizetype i = 0; i < areas_.size(); ++i) {
            areas_[i]->setGeometry(0, y, width(), kMenuHeaderSampleCaption + kMenuHeaderSampleHeight);
            // Relative to the area, so the header begins right under the caption.
            headers_[i]->setGeometry(0, kMenuHeaderSampleCaption, width(), kMenuHeaderSampleHeight);
            y += kMenuHeaderSampleCaption + kMenuHeaderSampleHeight + 20;
        }
    }

private:
    QList<QWidget*> areas_;
    QList<MenuHeader*> headers_;
};

class AddProjectViewSample : public toolkit::ViewController {
protected:
    void viewDidLoad() override {
        // Black at alpha 90 of 255, about 35 percent, gives the dimming.
        fillHelpSampleBackground(view(), QColor(0, 0, 0, 90));
        popUp_ = new AddProjectView(view());
    }

    void layoutSubviews() override {
        toolkit::ViewController::layoutSubviews();
        const QSize size = popUp_->sizeHint();
        // Centred across, but with only a third of the free height above it: a pop-up 300 high in
        // a view of 600 starts at y 100.
        popUp_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 3, size.width(),
                            size.height());
    }

private:
    // Created in viewDidLoad(), which has to run before the first layoutSubviews().
    AddProjectView* popUp_ = nullptr;
};

// Constructing this namespace-scope constant is what registers the sample; nothing else here
// refers to it by name.
const toolkit::ScreenRegistry::SampleRegistration
    kMenuHeaderSample(QStringLiteral("MenuHeader"),
                      [](toolkit::Window& window) { window.setRootViewController(new MenuHeaderSample()); });

const toolkit::ScreenRegistry::SampleRegistration
    kAddProjectViewSample(QStringLiteral("AddProjectView"), [](toolkit::Window& window) {
        window.setRootViewController(new AddProjectViewSample());
    });

} // namespace

} // namespace projects
