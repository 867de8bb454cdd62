#pragma once
// The guided tutorial's fixture with the router the editor's delegate callbacks hand the
// core's outcomes to, and the router's trace read back from the standard output.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GUI/Tutorial/Tests/GuidedTutorialFixture.h"
#include "GUI/Tutorial/TutorialRouter.h"

namespace tutorial_router_fixture {

class TutorialRouterFixture : public guided_tutorial_fixture::GuidedTutorialFixture {
protected:
    void SetUp() override {
        GuidedTutorialFixture::SetUp();
        router_ = std::make_unique<tutorial::TutorialRouter>(*tutorial_, *editor_);
    }
    void TearDown() override {
        router_.reset();
        GuidedTutorialFixture::TearDown();
    }

    // The lines `run` writes, without those of the presenters it reaches (their own trace
    // is the step table's); the presented keys are collected in presentedKeys_.
    std::vector<std::string> routedLines(const std::function<void()>& run) {
        testing::internal::CaptureStdout();
        run();
        settle();
        const std::string output = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        presentedKeys_.clear();
        std::istringstream in(output);
        const std::string presented = "Present tutorial key - ";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(presented, 0) == 0) {
                presentedKeys_.push_back(line.substr(presented.size()));
                continue;
            }
            if (line.rfind("tutorialKey: ", 0) == 0 || line.rfind("presentTutorial", 0) == 0 ||
                line.rfind("shouldPresentTutorial", 0) == 0)
                continue;
            lines.push_back(line);
        }
        return lines;
    }

    // The index of the first log line equal to `line`, or -1.
    int logIndex(const std::string& line) const {
        const std::vector<std::string>& lines = log_.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<tutorial::TutorialRouter> router_;
    std::vector<std::string> presentedKeys_;
};

} // namespace tutorial_router_fixture
