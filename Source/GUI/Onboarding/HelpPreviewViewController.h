#pragma once
// The preview a long press on a help topic shows above its menu: the topic's cover
// picture filling the view (aspect fill), and a preferred size that fits the picture to
// the view's width (a wide picture) or to its height (a tall or square one).
//
// Made only in code, for one topic title; nothing registers it by name. Main thread.

#include <QSizeF>
#include <QString>

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class ImageStore;
class ImageView;
} // namespace toolkit

namespace onboarding {

class HelpPreviewViewController : public toolkit::ViewController {
    Q_OBJECT
public:
    // The view's size until its owner gives another.
    static constexpr double kDefaultSide = 300;

    // `tipTitle` is the localised title the help tables are keyed by. The picture comes
    // from `store` (not owned), the shared store when none is given.
    explicit HelpPreviewViewController(const QString& tipTitle, const toolkit::ImageStore* store = nullptr,
                                       QWidget* parent = nullptr);
    ~HelpPreviewViewController() override;

    const QString& tip() const { return tip_; }
    toolkit::ImageView* imageView() const { return imageView_; }

    // The size the preview asks for; the view's own size until the picture is known.
    QSizeF preferredContentSize() const { return preferredContentSize_; }
    void updatePreferredContentSize();

    QSize sizeHint() const override;

protected:
    void viewDidLoad() override;

private:
    QString tip_;
    toolkit::ImageView* imageView_;
    const toolkit::ImageStore* store_;
    QSizeF preferredContentSize_;
};

} // namespace onboarding
