#pragma once
// Small screens for the user-interface tests: named (the presentation log calls them by
// their object name), with a background colour, counting the hooks the tests look at.

#include <QList>
#include <QPalette>
#include <QSizeF>

#include "GUI/Toolkit/SizeClass.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit_test {

class Screen : public toolkit::ViewController {
public:
    explicit Screen(const QString& name, const QColor& color = Qt::white) {
        setObjectName(name);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, color);
        setPalette(p);
    }

    int traitChanges = 0;
    toolkit::SizeClass previousTraits;
    QList<QSizeF> sizes;
    int memoryWarnings = 0;

protected:
    void viewWillTransitionToSize(const QSizeF& size) override { sizes.append(size); }
    void didReceiveMemoryWarning() override { ++memoryWarnings; }
    void traitCollectionDidChange(const toolkit::SizeClass& previous) override {
        ++traitChanges;
        previousTraits = previous;
    }
};

} // namespace toolkit_test
