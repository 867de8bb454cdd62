// The tip page's list parts: the list's ten labels hidden and its texts collected in
// order, and a row's number drawn as a ringed circle.
#include <gtest/gtest.h>

#include <QList>

#include "GUI/Onboarding/RoundLabel.h"
#include "GUI/Onboarding/TipElement.h"
#include "GUI/Onboarding/TipList.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Testing/PixelProbe.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/Window.h"

using onboarding::RoundLabel;
using onboarding::TipElement;
using onboarding::TipList;

namespace {

class TipListTest : public toolkit::testing::UiTestApp {};

TEST_F(TipListTest, CollectsItsFiveTextsInOrderAndHidesAllTenLabels) {
    TipList list;
    const QList<toolkit::AttributedLabel*> texts = {list.labelOne(), list.labelTwo(), list.labelThree(),
                                                    list.labelFour(), list.labelFive()};
    // This compares pointers, so the list must hand out the very same label objects in this order,
    // not just equal texts.
    EXPECT_EQ(list.labels(), texts);
    const QList<RoundLabel*> numbers = {list.numberOne(), list.numberTwo(), list.numberThree(),
                                        list.numberFour(), list.numberFive()};
    for (int i = 0; i < TipList::kPairs; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(texts[i]->isHidden());
        EXPECT_TRUE(numbers[i]->isHidden());
        // Each number is held to half the first one's width, so all the circles share one radius.
        EXPECT_DOUBLE_EQ(numbers[i]->cornerRadius(), list.numberOne()->width() / 2.0);
    }
}

TEST_F(TipListTest, ARowsNumberIsAWhiteCircleWithABlackRing) {
    QWidget& host = window(QSize(375, 200));
    auto& element = *new TipElement(&host);
    element.setGeometry(10, 10, 300, 40);
    element.number()->setText(QStringLiteral("3"));
    element.text()->setText(QStringLiteral("Open the catalogue"));
    element.show();
    settle();
    RoundLabel* number = element.number();
    // The probe points below are laid out for a label 24 points wide, so another width stops the
    // test here.
    ASSERT_EQ(number->width(), 24);
    EXPECT_DOUBLE_EQ(number->cornerRadius(), 12);

    // At two pixels to the point, a probe 0.25 points in lands 0.5 pixels in, the middle of the
    // edge's first pixel.
    const QImage shot = toolkit::testing::picture(&element, 2.0);
    // The picture is of the whole row, while the probes are relative to the number; this offset
    // joins the two.
    const QPointF origin(number->mapTo(&element, QPoint(0, 0)));
    struct Probe {
        const char* where;
        QPointF at; // in the number's points
        QColor colour;
    };
    // The circle's centre is (12, 12) and its radius 12. The point (1, 1) lies about 15.6 from the
    // centre, so outside; (4, 12) lies 8 from it, inside the ring; (0.25, 12) lies 11.75 from it,
    // on the ring.
    const Probe probes[] = {
        {"left edge of the circle", {0.25, 12}, Qt::black},
        {"top edge of the circle", {12, 0.25}, Qt::black},
        {"inside the ring", {4, 12}, Qt::white},
        {"corner of the label", {1, 1}, Qt::transparent},
        {"opposite corner", {23, 23}, Qt::transparent},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        const QColor colour = toolkit::testing::colorAt(shot, origin + p.at);
        // Qt::transparent is black with zero alpha, so only the alpha tells an unpainted corner
        // from the black ring.
        if (p.colour.alpha() == 0) {
            EXPECT_EQ(colour.alpha(), 0);
        } else {
            EXPECT_TRUE(toolkit::testing::colorNear(colour, p.colour, 40));
        }
    }
}

} // namespace
