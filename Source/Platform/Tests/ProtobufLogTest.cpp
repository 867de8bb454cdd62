// The message library's own lines in our log: one WARNING per line outside a parse scope,
// one summary per scope, a process-wide cap, and nothing at all once silenced. The lines
// are the library's real ones: a message that misses a required field.
#include <gtest/gtest.h>

#include <string>

#include "Math/math.pb.h"
#include "Platform/LogCapture.h"
#include "Platform/ProtobufLog.h"

namespace {

using Library = platform::ProtobufLog;

// Bytes of a vector that lack its required z: parsing them makes the library complain.
std::string incompleteVector() {
    // The partial variant skips the check for required fields, so the complaint comes from the
    // later parse and not from building the bytes.
    proto::math::Vector3f vector;
    vector.set_x(1);
    vector.set_y(2);
    return vector.SerializePartialAsString();
}

// ParseFromString() fails when a required field is missing, even though the bytes themselves are
// well formed; the vector is thrown away, as only the result and the log matter.
bool parse(const std::string& bytes) {
    proto::math::Vector3f vector;
    return vector.ParseFromString(bytes);
}

class ProtobufLogFixture : public ::testing::Test {
protected:
    // The line count and the silencing belong to the process, so each test clears them before it
    // installs the handler.
    ProtobufLogFixture() {
        Library::resetForTests();
        Library::install();
    }
    // Done again at the end, so that a test which used up the cap or silenced the library leaves
    // nothing behind for tests outside this fixture.
    ~ProtobufLogFixture() override {
        Library::resetForTests();
        Library::install();
    }

    // As a member it is built before the constructor's body runs and destroyed after the
    // destructor's body, so both resets happen while the log is captured.
    platform::ScopedLogCapture log;
};
using ProtobufLog = ProtobufLogFixture;

TEST_F(ProtobufLog, EachLineOutsideAScopeIsOneWarning) {
    EXPECT_FALSE(parse(incompleteVector()));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::kLogWarning);
    // rfind() with position 0 can match only at the start, which makes it a test for the prefix.
    EXPECT_EQ(log.entries[0].text.rfind("protobuf: ", 0), 0u) << log.entries[0].text;
    EXPECT_NE(log.entries[0].text.find("proto.math.Vector3f"), std::string::npos) << log.entries[0].text;
    EXPECT_NE(log.entries[0].text.back(), '\n');
}

TEST_F(ProtobufLog, AScopeSumsItsLinesUpInOneWarningWhenItEnds) {
    {
        Library::ParseScope outer("settings.proto");
        {
            Library::ParseScope scope("application.data");
            // Three failed parses give three lines, which the scope counts and keeps back until it
            // ends.
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(parse(incompleteVector()));
            EXPECT_EQ(scope.count(), 3u);
            EXPECT_TRUE(log.entries.empty());
        }
        ASSERT_EQ(log.entries.size(), 1u);
        // The lines went to the innermost scope only, so the outer one has nothing to sum up and
        // the log still holds one entry after it closes.
        EXPECT_EQ(outer.count(), 0u);
        // A scope with nothing gathered writes nothing.
    }
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::kLogWarning);
    const std::string& text = log.entries[0].text;
    EXPECT_EQ(
        text.rfind("application.data: the message library reported 3 problems while reading it; the first: ",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find("proto.math.Vector3f"), std::string::npos) << text;

    // A complete message makes no line.
    proto::math::Vector3f whole;
    whole.set_x(1), whole.set_y(2), whole.set_z(3);
    {
        Library::ParseScope scope("whole");
        EXPECT_TRUE(parse(whole.SerializeAsString()));
    }
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(ProtobufLog, AFatalLineIsNeverHeldBack) {
    Library::ParseScope scope("file");
    // A fatal line goes straight to the log as an error, with its newline cut off, and is not
    // counted in the open scope.
    Library::handleLine(true, "CHECK failed: something\n");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::kLogError);
    EXPECT_EQ(log.entries[0].text, "protobuf: CHECK failed: something");
    EXPECT_EQ(scope.count(), 0u);
}

TEST_F(ProtobufLog, TheProcessWritesAtMostTheCapThenSaysTheRestIsDropped) {
    const std::string bytes = incompleteVector();
    // With a cap of 100 this writes 99 lines; the summary of the next scope is the 100th, at index
    // 99. The first of the 50 parses after it brings the notice that lines are dropped, and the
    // rest, like the last scope, add nothing: 101 entries in all.
    for (std::size_t i = 0; i < Library::kMaxLines - 1; ++i) parse(bytes);
    {
        Library::ParseScope scope("last one");
        parse(bytes);
    }
    for (int i = 0; i < 50; ++i) parse(bytes);
    {
        Library::ParseScope scope("over the cap");
        parse(bytes);
    }
    ASSERT_EQ(log.entries.size(), Library::kMaxLines + 1);
    for (const platform::LogEntry& entry : log.entries) EXPECT_EQ(entry.level, platform::kLogWarning);
    EXPECT_EQ(log.entries[Library::kMaxLines - 1].text.rfind("last one: ", 0), 0u);
    EXPECT_EQ(log.entries.back().text,
              "protobuf: 100 lines of the message library logged; the next ones are dropped");
}

TEST_F(ProtobufLog, SilencedTheLibraryWritesNothingEvenAfterALaterInstall) {
    Library::silence();
    // A second install() must not undo silence(); the fixture's resetForTests() does that for the
    // next test.
    Library::install();
    {
        Library::ParseScope scope("file");
        EXPECT_FALSE(parse(incompleteVector()));
        // The parse still fails as before, but its line is gone before it reaches the scope's
        // count.
        EXPECT_EQ(scope.count(), 0u);
    }
    EXPECT_FALSE(parse(incompleteVector()));
    EXPECT_TRUE(log.entries.empty());
}

} // namespace
