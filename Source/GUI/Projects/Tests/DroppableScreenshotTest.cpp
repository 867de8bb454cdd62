// The dragged screenshot's payload: its JSON, the private type it travels under, and what
// reading refuses.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "GUI/Projects/DroppableScreenshot.h"

namespace projects {
namespace {

// The type identifier is built from the application's desktop file name, which belongs to the
// whole process. The fixture sets a known one for each test and puts the earlier one back for the
// tests that follow.
class DroppableScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousName_ = QGuiApplication::desktopFileName();
        QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    }
    void TearDown() override { QGuiApplication::setDesktopFileName(previousName_); }

private:
    QString previousName_;
};

TEST_F(DroppableScreenshotTest, WritesTheRowAsTextAndTheIdentifierAsANumberIndexFirst) {
    const DroppableScreenshot dragged(QString::number(2), 5120);
    std::optional<QByteArray> data;
    // Starts with a text, so that finding it empty later proves the callback was given an empty
    // error and did not just leave it alone.
    QString error = QStringLiteral("unset");
    int calls = 0;
    const DroppableScreenshot::Progress progress = dragged.loadData(
        DroppableScreenshot::typeIdentifier(), [&](const std::optional<QByteArray>& d, const QString& e) {
            data = d;
            error = e;
            ++calls;
        });
    // No event loop has run since loadData() was called, so the data must have been handed over
    // before it returned, and once only.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(progress.totalUnitCount, 100);
    EXPECT_EQ(progress.completedUnitCount, 100);
    ASSERT_TRUE(data);
    EXPECT_TRUE(error.isEmpty());
    const QJsonObject object = QJsonDocument::fromJson(*data).object();
    ASSERT_TRUE(object.value("index").isString());
    EXPECT_EQ(object.value("index").toString(), "2");
    // toInteger() gives -1 here if the value is missing or is not a whole number, so text in its
    // place would fail.
    EXPECT_EQ(object.value("identifier").toInteger(-1), 5120);
    // The order is looked for in the raw bytes, because a QJsonObject sorts its keys and would put
    // the identifier first whatever was written.
    EXPECT_LT(data->indexOf("\"index\""), data->indexOf("\"identifier\"")) << data->constData();
    EXPECT_TRUE(data->contains('\n')) << "pretty-printed";
}

TEST_F(DroppableScreenshotTest, TravelsUnderTheApplicationsPrivateType) {
    // The desktop file name set above, followed by the payload's own suffix.
    EXPECT_EQ(DroppableScreenshot::typeIdentifier(), "org.velmora.Velmora.droppablescreenshot");
    EXPECT_EQ(DroppableScreenshot::writableTypeIdentifiers(),
              QStringList{DroppableScreenshot::typeIdentifier()});
    EXPECT_EQ(DroppableScreenshot::readableTypeIdentifiers(),
              QStringList{DroppableScreenshot::typeIdentifier()});
    const toolkit::DragItem item = DroppableScreenshot(QStringLiteral("0"), 1).dragItem();
    EXPECT_EQ(item.type, DroppableScreenshot::typeIdentifier());
}

// The largest and smallest 64-bit identifiers are among the cases: a double is exact only up to
// 2^53, so they would come back changed if the number passed through one.
TEST_F(DroppableScreenshotTest, WhatIsWrittenReadsBackEqual) {
    const DroppableScreenshot cases[] = {
        {QStringLiteral("2"), 5120},
        {QStringLiteral("0"), 0},
        {QStringLiteral("17"), -3},
        {QStringLiteral("3"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("3"), std::numeric_limits<qint64>::min()},
        // Text that needs escaping stays text.
        {QStringLiteral("a \"quoted\"\n\\ index"), 9},
    };
    for (const DroppableScreenshot& written : cases) {
        QString error;
        const std::optional<DroppableScreenshot> read = DroppableScreenshot::fromItemProviderData(
            written.toJson(), DroppableScreenshot::typeIdentifier(), &error);
        ASSERT_TRUE(read) << written.toJson().constData();
        EXPECT_EQ(*read, written);
        EXPECT_TRUE(error.isEmpty());
    }
}

// One input that must be refused; `name` is printed when it is not.
struct Refused {
    const char* name;
    QByteArray data;
};

TEST_F(DroppableScreenshotTest, RefusesDataThatIsNotADraggedScreenshotWithTheError) {
    // The number past 64 bits is 2^63, one more than the largest qint64. In the oversized case the
    // index alone fills the whole limit, so the members around it push the data over, although it
    // is well-formed JSON.
    const Refused cases[] = {
        {"identifier as text", R"({"index": "2", "identifier": "5120"})"},
        {"identifier with a fraction", R"({"index": "2", "identifier": 1.5})"},
        {"identifier past 64 bits", R"({"index": "2", "identifier": 9223372036854775808})"},
        {"identifier missing", R"({"index": "2"})"},
        {"index as a number", R"({"index": 2, "identifier": 5120})"},
        {"index missing", R"({"identifier": 5120})"},
        {"an array", R"([{"index": "2", "identifier": 5120}])"},
        {"not JSON", "index=2&identifier=5120"},
        {"empty", ""},
        {"oversized", QByteArray(R"({"index": ")") + QByteArray(DroppableScreenshot::kMaximumDataSize, 'x') +
                          R"(", "identifier": 1})"},
    };
    for (const Refused& c : cases) {
        QString error;
        EXPECT_FALSE(
            DroppableScreenshot::fromItemProviderData(c.data, DroppableScreenshot::typeIdentifier(), &error))
            << c.name;
        // Every refusal gives this same text, whatever was wrong with the data.
        EXPECT_EQ(error, "Invalid Droppable Screenshot Data") << c.name;
    }
    // The near misses: members in another order, and keys that are not ours, are read.
    for (const QByteArray& accepted : {QByteArray(R"({"identifier": 5120, "index": "2"})"),
                                       QByteArray(R"({"index": "2", "identifier": 5120, "other": true})")}) {
        // Leaves out the error pointer, which is optional.
        const std::optional<DroppableScreenshot> read =
            DroppableScreenshot::fromItemProviderData(accepted, DroppableScreenshot::typeIdentifier());
        ASSERT_TRUE(read) << accepted.constData();
        EXPECT_EQ(*read, DroppableScreenshot(QStringLiteral("2"), 5120));
    }
}

} // namespace
} // namespace projects
