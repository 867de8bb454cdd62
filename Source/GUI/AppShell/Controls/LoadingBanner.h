#pragma once
// The dark banner shown while something loads: a spinner and a line of text in white on a
// dark grey card rounded by 5 points, with the standard shadow. Whoever shows it sets the
// text, starts the spinner and removes the banner. Owned by its parent; main thread.

#include <QWidget>

namespace toolkit {
class ActivityIndicator;
class AttributedLabel;
class StyledView;
} // namespace toolkit

namespace shell {

class LoadingBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr double kContentRadius = 5;
    static constexpr double kSpacing = 8;

    explicit LoadingBanner(QWidget* parent = nullptr);
    explicit LoadingBanner(const QSize& size, QWidget* parent = nullptr);

    toolkit::ActivityIndicator* loading() const { return loading_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::StyledView* view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupView();
    void placeContent();

    toolkit::StyledView* view_;
    toolkit::ActivityIndicator* loading_;
    toolkit::AttributedLabel* descriptionLabel_;
};

} // namespace shell
