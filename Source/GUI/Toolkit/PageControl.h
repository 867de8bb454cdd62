#pragma once
// A row of painted dots, one per page, the current one in the tint colour. A click left
// of the centre goes one page back, right of it one page on (currentPageChanged tells);
// setCurrentPage() from the program does not signal. Owned by its parent; main thread.

#include <QColor>
#include <QWidget>

namespace toolkit {

class PageControl : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDotSize = 7;    // points
    static constexpr double kDotSpacing = 9; // between two dots
    static constexpr double kHeight = 26;

    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    QColor pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return currentColor_; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    // The centre of a page's dot, in points.
    QPointF dotCentre(int page) const;
    QSize sizeHint() const override;

signals:
    // The user moved to `page`.
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateVisibility();

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    QColor dotColor_;
    QColor currentColor_;
};

} // namespace toolkit
