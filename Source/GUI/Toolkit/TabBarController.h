#pragma once
// Tabs of screens over a tab bar: the selected screen shows above the bar (and appears
// with the controller), the others wait hidden. A tap on an item asks the should-select
// question (every tab by default) and then selects it, running the disappear hooks of
// the old screen and the appear hooks of the new one; the didSelect signal follows. The
// bar may be hidden, the screen then taking its room. The controller owns its screens.
// Main thread.

#include <QList>
#include <QPointer>
#include <functional>

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

class TabBar;

class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QWidget* parent = nullptr);

    QList<ViewController*> viewControllers() const { return tabs_; }
    // Takes the screens over; those it replaces are deleted.
    void setViewControllers(const QList<ViewController*>& screens);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    TabBar* tabBar() const { return bar_; }
    bool isTabBarHidden() const { return barHidden_; }
    void setTabBarHidden(bool hidden);
    void setTintColor(const QColor& color);
    void setBarColor(const QColor& color);

    // One answer to "may this tab be selected by a tap?", given by `owner`: a later call
    // replaces it, and when the owner is destroyed every tab may be selected again.
    void setShouldSelect(QObject* owner, std::function<bool(ViewController*)> decide);

    void layoutSubviews() override;

signals:
    // A tap selected `screen`.
    void didSelect(ViewController* screen);

protected:
    QList<ViewController*> appearanceChildren() const override;

private:
    void tapped(int index);
    QRect contentRect() const;

    TabBar* bar_;
    QList<ViewController*> tabs_;
    int selected_ = -1;
    bool barHidden_ = false;
    QPointer<QObject> shouldSelectOwner_;
    std::function<bool(ViewController*)> shouldSelect_;
};

} // namespace toolkit
