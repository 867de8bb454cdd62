#pragma once
// The progress screen of downloadable content: a label and a progress bar, set by whoever
// shows it. It keeps the tablet's four orientations on a pad and landscape only
// elsewhere. Main thread.

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class AttributedLabel;
class ProgressView;
} // namespace toolkit

namespace shell {

class OnDemandResourcesViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    // The interface orientations as a mask: bit n for orientation n (portrait 1, upside
    // down 2, landscape right 3, landscape left 4).
    static constexpr int kAllOrientations = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4);
    static constexpr int kLandscapeOrientations = (1 << 3) | (1 << 4);

    explicit OnDemandResourcesViewController(QWidget* parent = nullptr);

    // kAllOrientations on a pad, kLandscapeOrientations otherwise.
    int supportedInterfaceOrientations() const;

    // Null until the view is loaded.
    toolkit::AttributedLabel* progressLabel() const { return mProgressLabel; }
    toolkit::ProgressView* progressView() const { return mProgressView; }

protected:
    void viewDidLoad() override;

private:
    toolkit::AttributedLabel* mProgressLabel = nullptr;
    toolkit::ProgressView* mProgressView = nullptr;
};

} // namespace shell
