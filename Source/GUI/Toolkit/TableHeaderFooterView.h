#pragma once
// The view a TableView shows for a section's title above or below its rows: the title in
// small semibold type on the bars' background. Owned by its table; main thread.

#include "GUI/Toolkit/CollectionReusableView.h"

namespace toolkit {

class AttributedLabel;

class TableHeaderFooterView : public CollectionReusableView {
    Q_OBJECT
public:
    static constexpr double kHorizontalInset = 16;

    explicit TableHeaderFooterView(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    AttributedLabel* titleLabel() const { return title_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AttributedLabel* title_;
};

} // namespace toolkit
