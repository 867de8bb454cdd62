#pragma once
// The request for a rating in the application store. A desktop has no such store, so a
// request is written to the log (INFO) and nothing is shown. Main thread.

namespace toolkit {

class ReviewPrompt {
public:
    static void request();
};

} // namespace toolkit
