#pragma once
// What the panels' screenshot samples share: the editor's light grey behind them, and a
// stand-in core lent to the app shell's globals while the panels are built (they read the
// core as they are made; the harness has none of its own), given back once they are.
#include <QPalette>
#include <QWidget>
#include <memory>
#include <utility>

#include "GUI/AppShell/AppGlobals.h"
// The core objects a loan hands over, whole (their owners are destroyed here).
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/ObjectPreviewScene.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

inline void paintSampleBackground(QWidget& page) {
    page.setAutoFillBackground(true);
    QPalette colours = page.palette();
    colours.setColor(QPalette::Window, toolkit::Palette::lightGrey().toQColor());
    page.setPalette(colours);
}

// Lends `core` when no core is installed; `lent()` is it then, else null.
template <class Core> class SampleCoreLoan {
public:
    explicit SampleCoreLoan(std::unique_ptr<Core> core) {
        shell::AppGlobals& globals = shell::AppGlobals::shared();
        if (globals.app() != nullptr) return;
        lent_ = core.get();
        shell::CoreObjects objects;
        objects.app = std::move(core);
        globals.adoptCore(std::move(objects));
    }
    ~SampleCoreLoan() { giveBack(); }
    SampleCoreLoan(const SampleCoreLoan&) = delete;
    SampleCoreLoan& operator=(const SampleCoreLoan&) = delete;

    Core* lent() const { return lent_; }
    void giveBack() {
        if (lent_ != nullptr) shell::AppGlobals::shared().releaseCore();
        lent_ = nullptr;
    }

private:
    Core* lent_ = nullptr;
};

} // namespace editorpanels
