// The read-only text view: the offset between the top (−left, −top) and the end (content
// + bottom − height), clamped when set by code; the wheel and the keys scroll only while
// scrolling is on; an animated move ends where asked; a new text keeps the offset inside.
#include <gtest/gtest.h>

#include <QMarginsF>

#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/TextView.h"
#include "GUI/Toolkit/Window.h"

namespace {

using toolkit::TextView;

class TextViewTest : public toolkit::testing::UiTestApp {
protected:
    // Builds a view 200 high with insets of 5 at the sides and 10 above and below, the numbers
    // behind the offsets the tests expect. Settling lets the text be laid out before contentSize
    // is read.
    TextView& shownView(int lines) {
        toolkit::Window& shown = window(QSize(300, 400));
        auto* view = new TextView(&shown);
        view->setFont(toolkit::Fonts::system(16));
        view->setContentInsets(QMarginsF(5, 10, 5, 10));
        view->setGeometry(0, 0, 300, 200);
        QString text;
        for (int i = 0; i < lines; ++i) text += QStringLiteral("Line %1\n").arg(i);
        view->setText(text);
        view->show();
        settle();
        return *view;
    }
};

TEST_F(TextViewTest, TheOffsetRunsFromTheTopInsetToTheEndAndIsClamped) {
    TextView& view = shownView(60);
    const double content = view.contentSize().height();
    ASSERT_GT(content, 200);
    EXPECT_EQ(view.contentOffset(), QPointF(-5, -10));
    // With a content height of 1200, say, the end would be 1200 + 10 − 200 = 1010. Both ends have
    // x = −5, so any x that is set comes back as −5.
    EXPECT_EQ(view.maximumContentOffset(), QPointF(-5, content + 10 - 200));
    view.setContentOffset(QPointF(40, 1e6));
    EXPECT_EQ(view.contentOffset(), view.maximumContentOffset());
    view.setContentOffset(QPointF(-40, -1e6));
    EXPECT_EQ(view.contentOffset(), view.minimumContentOffset());

    // A short text: nothing to scroll.
    view.setText(QStringLiteral("One line"));
    // For a short text the formula falls below the top: a height of 20 would give −170. The end is
    // then raised to the top, −10, so the range is one point and never reversed.
    EXPECT_EQ(view.maximumContentOffset(), view.minimumContentOffset());
    EXPECT_EQ(view.contentOffset(), view.minimumContentOffset());
}

TEST_F(TextViewTest, TheWheelAndKeysScrollOnlyWhileScrollingIsOn) {
    struct Case {
        const char* name;
        std::function<void(TextView&)> input;
    };
    const Case cases[] = {
        {"wheel", [](TextView& v) { toolkit::testing::wheel(&v, -1); }},
        {"down key", [](TextView& v) { toolkit::testing::key(&v, Qt::Key_Down); }},
        {"page down", [](TextView& v) { toolkit::testing::key(&v, Qt::Key_PageDown); }},
        {"end", [](TextView& v) { toolkit::testing::key(&v, Qt::Key_End); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case starts at the top, so one input's scrolling cannot hide that
        // the next does nothing.
        TextView& view = shownView(60);
        view.setFocus();
        view.setScrollEnabled(false);
        // The same input is sent twice, first with scrolling off and then on. The second shows
        // that it does reach the view, without which the first check would prove little.
        c.input(view);
        settle();
        EXPECT_EQ(view.contentOffset(), view.minimumContentOffset());
        view.setScrollEnabled(true);
        c.input(view);
        settle();
        EXPECT_GT(view.contentOffset().y(), view.minimumContentOffset().y());
        toolkit::testing::key(&view, Qt::Key_Home);
        EXPECT_EQ(view.contentOffset(), view.minimumContentOffset());
    }
}

TEST_F(TextViewTest, AnAnimatedMoveEndsWhereAskedAndTellsIt) {
    TextView& view = shownView(60);
    QList<QPointF> told;
    QObject::connect(&view, &TextView::didScroll, &view, [&told](const QPointF& at) { told.append(at); });
    view.setContentOffset(QPointF(-5, 100), true);
    // Goes 0.1 past the duration so that the last step has run; the last offset told must be the
    // exact target, not a value just short of it.
    advance(TextView::kScrollDuration + 0.1);
    EXPECT_EQ(view.contentOffset(), QPointF(-5, 100));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), QPointF(-5, 100));
}

} // namespace
