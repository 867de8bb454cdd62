#include "Core/SkinScriptRunner.h"

#include <duktape.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace core {

namespace {

using Runner = SkinScriptRunner;

// ---- The wire between the child and the caller ----
// A record is a tag byte, a 4-byte little-endian length and that many bytes. The child
// writes, in order: 'P' per printed line, one value record per answer ('c' four doubles,
// 'n' one double, 'b' one byte, 's' the text), then one of 'D' (done), 'E' (the script's
// error) or 'M' (over the heap limit).

// A reply larger than this is no skin's: the child is stopped and the run failed.
constexpr std::size_t kMaxReplyBytes = std::size_t{4} << 20;

// Writes all of it; a child whose caller has gone ends there.
void writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) _exit(4);
        at += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeRecord(int fd, char tag, const void* payload, std::size_t size) {
    unsigned char head[5] = {static_cast<unsigned char>(tag), static_cast<unsigned char>(size),
                             static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size >> 16),
                             static_cast<unsigned char>(size >> 24)};
    writeAll(fd, head, sizeof head);
    if (size > 0) writeAll(fd, payload, size);
}

// ---- The child: the interpreter under a heap limit ----
// Duktape reports script errors with longjmp. Every call that may raise one runs inside
// duk_safe_call, in a function that owns no C++ object, so the jump skips no destructor.

struct ChildState {
    int fd;
    std::size_t limit;
    std::size_t used = 0;
    bool overLimit = false;
    double pointScale;
    std::size_t printed = 0;
};

// Each block carries its size in front, so that frees and reallocations keep the count.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* limitedAlloc(void* udata, duk_size_t size) {
    auto* state = static_cast<ChildState*>(udata);
    if (size == 0) return nullptr;
    if (size > state->limit - state->used) {
        state->overLimit = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
    state->used += size;
    return block + kHeader;
}

void limitedFree(void* udata, void* pointer) {
    if (pointer == nullptr) return;
    auto* state = static_cast<ChildState*>(udata);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    state->used -= size;
    std::free(block);
}

void* limitedRealloc(void* udata, void* pointer, duk_size_t size) {
    if (pointer == nullptr) return limitedAlloc(udata, size);
    if (size == 0) {
        limitedFree(udata, pointer);
        return nullptr;
    }
    auto* state = static_cast<ChildState*>(udata);
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > state->limit - state->used) {
        state->overLimit = true;
        return nullptr;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(block, kHeader + size));
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    state->used = state->used - old + size;
    return grown + kHeader;
}

ChildState* stateOf(duk_context* ctx) {
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return static_cast<ChildState*>(functions.udata);
}

// Reached only for an error outside every protected call.
void onFatalScriptError(void* udata, const char* message) {
    auto* state = static_cast<ChildState*>(udata);
    const char* text = message != nullptr ? message : "fatal interpreter error";
    if (state->overLimit)
        writeRecord(state->fd, 'M', nullptr, 0);
    else
        writeRecord(state->fd, 'E', text, std::strlen(text));
    _exit(3);
}

// print(text): a line handed back to the caller.
duk_ret_t nativePrint(duk_context* ctx) {
    ChildState* state = stateOf(ctx);
    duk_size_t size = 0;
    const char* text = duk_safe_to_lstring(ctx, 0, &size);
    if (state->printed++ < Runner::kMaxPrintedLines)
        writeRecord(state->fd, 'P', text, std::min<std::size_t>(size, Runner::kMaxPrintedLength));
    return 0;
}

// pt(points): the points in screen pixels, rounded up to a whole number.
duk_ret_t nativePt(duk_context* ctx) {
    const double points = duk_to_number(ctx, 0);
    duk_push_number(ctx, std::ceil(points * stateOf(ctx)->pointScale));
    return 1;
}

duk_ret_t installGlobals(duk_context* ctx, void* udata) {
    const auto* request = static_cast<const Runner::Request*>(udata);
    duk_push_c_function(ctx, nativePrint, 1);
    duk_put_global_string(ctx, "print");
    duk_push_c_function(ctx, nativePt, 1);
    duk_put_global_string(ctx, "pt");
    duk_push_lstring(ctx, request->skin.data(), request->skin.size());
    duk_put_global_string(ctx, "skin");
    duk_push_lstring(ctx, request->product.data(), request->product.size());
    duk_put_global_string(ctx, "product");
    duk_push_lstring(ctx, request->platformName.data(), request->platformName.size());
    duk_put_global_string(ctx, "platformName");
    return 0;
}

duk_ret_t runScript(duk_context* ctx, void* udata) {
    const auto* script = static_cast<const std::string*>(udata);
    duk_push_string(ctx, "skins.js");
    duk_compile_lstring_filename(ctx, 0, script->data(), script->size());
    duk_call(ctx, 0);
    return 0;
}

struct Evaluation {
    const char* call; // "name()"
    Runner::ValueKind kind;
    double color[4];
};

// Evaluates the call and checks the kind of its result, which it leaves on the stack
// (a colour's four numbers go to Evaluation::color).
duk_ret_t evaluateChecked(duk_context* ctx, void* udata) {
    auto* evaluation = static_cast<Evaluation*>(udata);
    const char* call = evaluation->call;
    duk_eval_string(ctx, call);
    switch (evaluation->kind) {
    case Runner::ValueKind::Number:
        if (!duk_is_number(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s is not a number", call);
        break;
    case Runner::ValueKind::Bool:
        if (!duk_is_boolean(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s is not a bool", call);
        break;
    case Runner::ValueKind::String:
        if (!duk_is_string(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s is not a string", call);
        break;
    case Runner::ValueKind::Color:
        if (!duk_is_object(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s has no child at index 0", call);
        for (duk_uarridx_t i = 0; i < 4; ++i) {
            if (!duk_get_prop_index(ctx, -1, i))
                duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s has no child at index %u", call, unsigned(i));
            if (!duk_is_number(ctx, -1))
                duk_error(ctx, DUK_ERR_TYPE_ERROR, "%s child at index %u is not a number", call, unsigned(i));
            evaluation->color[i] = duk_get_number(ctx, -1);
            duk_pop(ctx);
        }
        break;
    }
    return 1;
}

// Runs `function` protected; on failure writes the closing record ('M' or 'E') and ends
// the child. On success the function's one result is on top.
void runOrEnd(duk_context* ctx, ChildState& state, duk_safe_call_function function, void* udata) {
    if (duk_safe_call(ctx, function, udata, 0, 1) == DUK_EXEC_SUCCESS) return;
    if (state.overLimit) {
        writeRecord(state.fd, 'M', nullptr, 0);
    } else {
        duk_size_t size = 0;
        const char* error = duk_safe_to_lstring(ctx, -1, &size);
        writeRecord(state.fd, 'E', error, size);
    }
    _exit(0);
}

// Answers one query with a value record.
void answer(duk_context* ctx, ChildState& state, const Runner::Query& query) {
    const std::string call = query.name + "()";
    Evaluation evaluation{call.c_str(), query.kind, {}};
    runOrEnd(ctx, state, evaluateChecked, &evaluation);
    switch (query.kind) {
    case Runner::ValueKind::Color:
        writeRecord(state.fd, 'c', evaluation.color, sizeof evaluation.color);
        break;
    case Runner::ValueKind::Number: {
        const double number = duk_get_number(ctx, -1);
        writeRecord(state.fd, 'n', &number, sizeof number);
        break;
    }
    case Runner::ValueKind::Bool: {
        const char flag = duk_get_boolean(ctx, -1) ? 1 : 0;
        writeRecord(state.fd, 'b', &flag, 1);
        break;
    }
    case Runner::ValueKind::String: {
        duk_size_t size = 0;
        const char* text = duk_get_lstring(ctx, -1, &size);
        writeRecord(state.fd, 's', text, text != nullptr ? size : 0);
        break;
    }
    }
    duk_pop(ctx);
}

// The child's whole life; it never returns. The heap is left to the process's end.
[[noreturn]] void runChild(const Runner::Request& request, const Runner::Limits& limits, int fd) {
    ChildState state{fd, limits.heapBytes, 0, false, request.pointScale, 0};
    duk_context* ctx = duk_create_heap(limitedAlloc, limitedRealloc, limitedFree, &state, onFatalScriptError);
    if (ctx == nullptr) {
        const char* text = "no script interpreter could be created";
        writeRecord(fd, state.overLimit ? 'M' : 'E', text, state.overLimit ? 0 : std::strlen(text));
        _exit(0);
    }
    runOrEnd(ctx, state, installGlobals, const_cast<Runner::Request*>(&request));
    duk_pop(ctx);
    runOrEnd(ctx, state, runScript, const_cast<std::string*>(&request.script));
    duk_pop(ctx);
    for (const Runner::Query& query : request.queries) answer(ctx, state, query);
    writeRecord(fd, 'D', nullptr, 0);
    _exit(0);
}

// ---- The caller: the child's process, its deadline and its reply ----

// Reads the child's reply until it closes the pipe or the deadline passes; false when the
// child had to be stopped (over time, or a reply no skin makes).
bool readReply(int fd, std::chrono::steady_clock::time_point deadline, std::string& reply, bool& overTime) {
    char buffer[16384];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overTime = true;
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue; // the loop's head decides whether time is up
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        reply.append(buffer, static_cast<std::size_t>(got));
        if (reply.size() > kMaxReplyBytes) return false;
    }
}

double readDouble(const char* at) {
    double value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Turns the records into the result. Without a closing record the child ended early.
void decodeReply(const std::string& reply, Runner::Result& result) {
    std::size_t at = 0;
    while (at + 5 <= reply.size()) {
        const char tag = reply[at];
        const std::size_t size = static_cast<unsigned char>(reply[at + 1]) |
                                 static_cast<std::size_t>(static_cast<unsigned char>(reply[at + 2])) << 8 |
                                 static_cast<std::size_t>(static_cast<unsigned char>(reply[at + 3])) << 16 |
                                 static_cast<std::size_t>(static_cast<unsigned char>(reply[at + 4])) << 24;
        if (size > reply.size() - at - 5) break;
        const char* payload = reply.data() + at + 5;
        at += 5 + size;
        Runner::Value value;
        switch (tag) {
        case 'P':
            result.printed.emplace_back(payload, size);
            continue;
        case 'D':
            result.outcome = Runner::Outcome::Finished;
            return;
        case 'E':
            result.outcome = Runner::Outcome::Failed;
            result.error.assign(payload, size);
            return;
        case 'M':
            result.outcome = Runner::Outcome::OverHeap;
            result.values.clear();
            return;
        case 'c':
            if (size != 4 * sizeof(double)) break;
            value.kind = Runner::ValueKind::Color;
            for (int i = 0; i < 4; ++i) value.color[i] = readDouble(payload + i * sizeof(double));
            result.values.push_back(value);
            continue;
        case 'n':
            if (size != sizeof(double)) break;
            value.kind = Runner::ValueKind::Number;
            value.number = readDouble(payload);
            result.values.push_back(value);
            continue;
        case 'b':
            if (size != 1) break;
            value.kind = Runner::ValueKind::Bool;
            value.flag = payload[0] != 0;
            result.values.push_back(value);
            continue;
        case 's':
            value.kind = Runner::ValueKind::String;
            value.text.assign(payload, size);
            result.values.push_back(value);
            continue;
        default:
            break;
        }
        break; // a record the child never writes
    }
    result.outcome = Runner::Outcome::Failed;
    result.error = "the script's process ended before the script did";
}

} // namespace

SkinScriptRunner::Result SkinScriptRunner::run(const Request& request, const Limits& limits) {
    Result result;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = std::string("no pipe to the script's process: ") + std::strerror(errno);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + limits.deadline;
    const pid_t child = ::fork();
    if (child < 0) {
        result.error = std::string("no process for the script: ") + std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(request, limits, pipeFds[1]);
    }
    ::close(pipeFds[1]);

    std::string reply;
    bool overTime = false;
    const bool ended = readReply(pipeFds[0], deadline, reply, overTime);
    if (!ended) ::kill(child, SIGKILL);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    decodeReply(reply, result);
    if (overTime) {
        result.outcome = Outcome::OverTime;
        result.values.clear();
    } else if (!ended) {
        result.outcome = Outcome::Failed;
        result.error = "the script's output is larger than any skin's";
    }
    return result;
}

} // namespace core
