#pragma once
// Runs the skin script ("GUI/skins.js", JavaScript in duktape) for the skin manager and
// hands back what its value functions return.
//
// The script is data from outside the program (a skin folder, downloadable content), and
// the interpreter can be stopped from outside neither by time nor by memory. So the
// script runs in a child process of its own: its heap is counted by our allocator and
// refused past Limits::heapBytes, and the child is killed once Limits::deadline has
// passed. A script over either limit is abandoned as a whole (Outcome::OverHeap or
// OverTime) and the caller keeps the values it had. The child shares nothing with the
// caller but a pipe: it writes each printed line and each value as it is read, and
// touches neither the logger, the settings nor the file system.
//
// The script sees the string variables `skin`, `product` and `platformName`, and two
// native functions: print(text), whose lines come back in Result::printed, and
// pt(points), the points times Request::pointScale rounded up.
//
// Stateless; called on the main thread (the skin manager's), one run at a time.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace core {

class SkinScriptRunner {
public:
    enum class ValueKind { Color, Number, Bool, String };

    // One value function's answer, of the kind asked.
    struct Value {
        ValueKind kind = ValueKind::Number;
        double color[4] = {0, 0, 0, 0}; // red, green, blue, alpha
        double number = 0;
        bool flag = false;
        std::string text;
    };

    // The script function `name`, called without arguments, must return a `kind`: a number,
    // a boolean, a string, or for a colour an object with four numbers at indexes 0 to 3.
    struct Query {
        std::string name;
        ValueKind kind;
    };

    struct Request {
        std::string script;
        std::string skin;
        std::string product;
        std::string platformName;
        double pointScale = 1.0;
        std::vector<Query> queries;
    };

    struct Limits {
        std::chrono::milliseconds deadline{2000};
        std::size_t heapBytes = std::size_t{32} << 20;
    };

    enum class Outcome {
        Finished, // every query answered
        Failed,   // the script or a value function failed: the answers before it stand
        OverTime, // abandoned at the deadline
        OverHeap, // abandoned at the heap limit
        NotRun,   // no child or no interpreter could be made
    };

    struct Result {
        Outcome outcome = Outcome::NotRun;
        // The answers in query order: all of them when Finished, those before the failure
        // when Failed, none when abandoned or not run.
        std::vector<Value> values;
        // What print() was given, in order (kMaxPrintedLines at most, each cut to
        // kMaxPrintedLength bytes), also from a script abandoned later.
        std::vector<std::string> printed;
        // Failed: the script's error as duktape describes it ("TypeError: ..."); NotRun: why.
        std::string error;
    };

    static constexpr std::size_t kMaxPrintedLines = 200;
    static constexpr std::size_t kMaxPrintedLength = 4096;

    static Result run(const Request& request, const Limits& limits);
};

} // namespace core
