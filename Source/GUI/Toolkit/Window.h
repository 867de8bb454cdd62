#pragma once
// A top-level window of the screens: it holds the root screen, the Presenter of the
// screens presented over it and the OverlayHost of its overlays, and keeps them stacked:
// the root, the presented screens in order, the overlays by slot level, and the alerts
// above everything. The root and the visible presented screens appear when the window is
// shown and disappear when it is hidden; hiding posts "windowDidBecomeHidden" on the
// default notification centre, once per hide. Esc closes the top sheet or answers the
// top alert.
//
// keyWindow() is the window the screens present from when they have none at hand: the
// first window shown, or the one made key (tests set it). Main thread.

#include <QPointer>
#include <QWidget>

namespace toolkit {

class OverlayHost;
class Presenter;
class ViewController;

class Window : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kDidBecomeHidden = "windowDidBecomeHidden";

    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    ViewController* rootViewController() const;
    // Takes `root` over; the root it replaces disappears and is deleted.
    void setRootViewController(ViewController* root);

    Presenter& presenter() { return *presenter_; }
    OverlayHost& overlays() { return *overlays_; }

    void makeKey();
    bool isKey() const;

    // Puts the layers back in their order (the presenter and the overlay host call it).
    void restack();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<ViewController> root_;
    Presenter* presenter_;
    OverlayHost* overlays_;
    bool shown_ = false;
};

Window* keyWindow();
void setKeyWindow(Window* window);

} // namespace toolkit
