#pragma once
// The credits table's section views: the header, the section's title in bold white, centred,
// on the second theme colour (its label starts 16 points in and is as high as the header);
// and the footer, an empty clear band. Pooled by the table under their identifiers. Owned by
// their table; main thread.

#include <QString>

#include "GUI/Toolkit/CollectionReusableView.h"

namespace toolkit {
class AttributedLabel;
}

namespace onboarding {

class CreditsHeaderView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "CreditsHeader";
    static constexpr double kLabelInset = 16;
    static constexpr double kFontSize = 25;

    explicit CreditsHeaderView(QWidget* parent = nullptr);

    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    void setTitle(const QString& title);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    toolkit::AttributedLabel* titleLabel_;
};

class CreditsFooterView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "CreditsFooter";

    explicit CreditsFooterView(QWidget* parent = nullptr);
};

} // namespace onboarding
