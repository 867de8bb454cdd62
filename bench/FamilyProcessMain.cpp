// The main of bench_velmora: each benchmark family (a name before its arguments) runs in a
// process of its own, started from this executable with a filter that selects only it.
// The benchmarks set up process-wide state once (the platform facade, a headless GL
// context, the engine's registries) and expect no other benchmark's to have come and gone
// before them, as when each file was an executable of its own.
//
// Listing (--benchmark_list_tests) runs in this process. Every other flag is handed to each
// family's process, which prints its own report (one JSON document per family with
// --benchmark_format=json). The exit status is that of the first family that failed.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kChildVariable = "VELMORA_BENCH_FAMILY_PROCESS";

int runHere(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs this executable with `arguments`; its standard output is appended to `output` when
// given, else shared with ours. Returns its exit status (128 + signal when killed).
int runSelf(const std::vector<std::string>& arguments, std::string* output) {
    int pipeEnds[2] = {-1, -1};
    if (output && pipe(pipeEnds) != 0) return 127;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        if (output) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        setenv(kChildVariable, "1", 1);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (output) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, static_cast<std::size_t>(count));
        close(pipeEnds[0]);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 127;
}

struct Family {
    std::string name;
    std::string filter; // the family's benchmarks that the user's filter selected, by name
};

std::string escapedForRegex(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (std::strchr(".^$|()[]{}*+?\\", c)) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The families of the listed benchmarks, in the order they run.
std::vector<Family> familiesOf(const std::string& listing) {
    std::vector<Family> families;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        const std::string benchmark = listing.substr(start, end - start);
        start = end + 1;
        if (benchmark.empty()) continue;
        const std::string family = benchmark.substr(0, benchmark.find('/'));
        if (families.empty() || families.back().name != family) families.push_back({family, {}});
        std::string& filter = families.back().filter;
        filter += (filter.empty() ? "^(" : "|") + escapedForRegex(benchmark);
    }
    for (Family& family : families) family.filter += ")$";
    return families;
}

} // namespace

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0) listing = true;
    if (listing || std::getenv(kChildVariable)) return runHere(argc, argv);

    const std::vector<std::string> arguments(argv, argv + argc);
    std::vector<std::string> listArguments = arguments;
    listArguments.emplace_back("--benchmark_list_tests=true");
    std::string names;
    if (const int status = runSelf(listArguments, &names); status != 0) return status;

    int firstFailure = 0;
    for (const Family& family : familiesOf(names)) {
        std::vector<std::string> familyArguments = arguments;
        // The last filter given wins: this one names the family's selected benchmarks.
        familyArguments.push_back("--benchmark_filter=" + family.filter);
        const int status = runSelf(familyArguments, nullptr);
        if (status != 0) {
            std::fprintf(stderr, "bench_velmora: %s ended with status %d\n", family.name.c_str(), status);
            if (firstFailure == 0) firstFailure = status;
        }
    }
    return firstFailure;
}
