#pragma once
// The bar at the top of a navigation stack: the top screen's title (or title view)
// centred, its left and right items, a back item ("chevron.left" and the title of the
// screen below) when the stack is deeper than one, and a search field under the title.
// Its background is an opaque colour or a two-colour gradient (from the left, slightly
// rising), and it reaches up under the top safe-area inset. With large titles the title
// stands at the left in a second, taller row of its own under the row of items, so that
// the items and the large title never overlap, even where a screen moves the title within
// its parent (the row).
//
// Owned by its NavigationController; main thread.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationItem.h"

namespace toolkit {

class AttributedLabel;
class Button;
class NavigationItem;

class NavigationBar : public QWidget {
    Q_OBJECT
public:
    // How the large title is drawn; what is not set takes the bar's own look.
    struct LargeTitleAttributes {
        std::optional<QColor> color;
        std::optional<double> firstLineIndent; // points, from the title's usual place
    };

    static constexpr double kRowHeight = 44;
    static constexpr double kLargeTitleHeight = 52;
    static constexpr double kSearchHeight = 52;
    static constexpr double kMargin = 8;

    explicit NavigationBar(QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }
    // Replaces the background colour until cleared.
    void setGradient(const QColor& from, const QColor& to);
    void clearGradient();
    void setTitleColor(const QColor& color);
    QColor titleColor() const { return titleColor_; }
    // The colour of the items that have none of their own.
    void setTintColor(const QColor& color);
    QColor tintColor() const { return tint_; }
    void setPrefersLargeTitles(bool large);
    bool prefersLargeTitles() const { return large_; }
    void setLargeTitleAttributes(const LargeTitleAttributes& attributes);
    const LargeTitleAttributes& largeTitleAttributes() const { return largeAttributes_; }

    // The item shown (not owned), and the back item's text when there is one.
    void setItem(NavigationItem* item, bool showsBack, const QString& backTitle);
    NavigationItem* item() const { return item_; }
    // The back item's button while it shows, else null.
    Button* backButton() const;
    // The title's label (null while a title view shows). With large titles its parent is
    // the large title's row.
    AttributedLabel* titleLabel() const { return titleLabel_; }
    // The row under the items' row that holds the large title; hidden without large titles.
    QWidget* largeTitleRow() const { return largeTitleRow_; }
    QWidget* titleWidget() const;

    // The bar's height with the inset above it.
    double preferredHeight() const;
    double topInset() const;

signals:
    // The back item was clicked (its NavigationController pops the top screen).
    void backTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void relayout();
    void releaseBorrowed();
    void applyTitleColor();

    QColor background_ = NamedColors::named(NamedColors::kBarBackground);
    std::optional<std::pair<QColor, QColor>> gradient_;
    QColor titleColor_ = NamedColors::named(NamedColors::kTextPrimary);
    QColor tint_ = NamedColors::named(NamedColors::kTint);
    bool large_ = false;
    LargeTitleAttributes largeAttributes_;
    QPointer<NavigationItem> item_;
    bool showsBack_ = false;
    QString backTitle_;
    QPointer<Button> backButton_;
    QWidget* largeTitleRow_ = nullptr;
    AttributedLabel* titleLabel_ = nullptr;
    QList<QPointer<QWidget>> leftViews_;
    QList<QPointer<QWidget>> rightViews_;
    QList<double> leftSpaces_;          // fixed space before each left view
    QList<double> rightSpaces_;         // fixed space before each right view (from the right)
    QList<QPointer<QWidget>> borrowed_; // custom views, the title view and the search field
};

} // namespace toolkit
