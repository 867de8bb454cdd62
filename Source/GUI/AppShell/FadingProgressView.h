#pragma once
// A progress bar whose alpha the Animator can fade (the toolkit's bar has no alpha
// property of its own): the web screen's bar along its navigation bar. Main thread.

#include "GUI/Toolkit/ProgressView.h"

namespace shell {

class FadingProgressView : public toolkit::ProgressView {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)

public:
    explicit FadingProgressView(QWidget* parent = nullptr);

    double alpha() const;
    void setAlpha(double alpha);
};

} // namespace shell
