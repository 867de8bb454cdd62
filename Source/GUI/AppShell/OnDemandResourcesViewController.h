#pragma once
// The progress screen of downloadable content: a label over a progress bar, centred on
// the screen's background, both set by whoever shows it. It keeps the tablet's four
// orientations on a pad and landscape only elsewhere. Owned by whoever presents it;
// main thread.

#include "GUI/Toolkit/Texts.h"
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

    // The space between the screen's edges and its content, in points.
    static constexpr int kMargin = 40;
    // The space between the label and the bar, in points.
    static constexpr int kSpacing = 12;

    // What a screen reader calls the bar.
    static constexpr toolkit::TextKey kProgressNameText{"ON_DEMAND_RESOURCES_PROGRESS_NAME"};
    // The label's text while a download runs, with the whole percentage as %1.
    static constexpr toolkit::TextKey kProgressText{"ON_DEMAND_RESOURCES_PROGRESS"};

    explicit OnDemandResourcesViewController(QWidget* parent = nullptr);

    // kAllOrientations on a pad, kLandscapeOrientations otherwise.
    int supportedInterfaceOrientations() const;

    // Null until the view is loaded.
    toolkit::AttributedLabel* progressLabel() const { return progressLabel_; }
    toolkit::ProgressView* progressView() const { return progressView_; }

protected:
    void viewDidLoad() override;

private:
    toolkit::AttributedLabel* progressLabel_ = nullptr;
    toolkit::ProgressView* progressView_ = nullptr;
};

} // namespace shell
