#pragma once
// Section markers for profiling. They have no effect in this build: nothing records or
// reads the sections. The application creates the one Profiler during its start-up and
// destroys it at exit; it only keeps the time of its creation. Main thread.

#include <chrono>
#include <string_view>

namespace utilities {

class Profiler {
public:
    // Marks a block from construction to destruction. Keeps the name it is given, which
    // must outlive the scope (a literal).
    class Scope {
    public:
        explicit Scope(std::string_view name) : name_(name) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        std::string_view name() const { return name_; }

    private:
        std::string_view name_;
    };

    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // The profiler, or null before it was created and after it was destroyed.
    static Profiler* getInstance();

    static void begin(std::string_view) {}
    static void end(std::string_view) {}
    static void cancel(std::string_view) {}

    std::chrono::steady_clock::time_point creationTime() const { return creationTime_; }

private:
    std::chrono::steady_clock::time_point creationTime_;
};

} // namespace utilities
