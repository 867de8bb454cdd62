#pragma once
// Remembers what a block of code read, so that the block can be skipped while none of it
// changed. It is a computed property without a value: the block runs as its binding, every
// property the block reads becomes one of its dependencies, and a change to any of them
// marks the gate as a change would mark any reader.
//
//     if (const utilities::ReadGate::Scope scope(gate); scope.runs()) {
//         visibleDirty.get();
//         meshDirty.get();
//     }
//
// The block must be made of reads only: work that does not go through a property read is
// not seen by the gate and is skipped with the rest. A gate opened again inside its own
// block runs the inner block as part of the outer one. Skipping is exact: the dependencies
// of a gate marked MaybeDirty are checked (and the Dirty ones recomputed) in the order the
// block read them, which is the order the block would have read them in. Main thread only.
//
// Every gate that is made, or that leaves Clean, counts once in `unsettledCount`: a loop
// over many gates that found them all settled may skip the next look while the count has
// not moved, since no gate can have become unsettled meanwhile.

#include <cstdint>

#include "Utilities/PropertyDirty.h"

namespace utilities {

class ReadGate : public PropertyDirty {
public:
    // Opens the gate for the lifetime of the scope: `runs()` says whether the block must
    // run; while it runs its reads are recorded on the gate.
    class Scope {
    public:
        explicit Scope(ReadGate& gate) : gate_(gate), mode_(gate.open()) {}
        ~Scope() {
            if (mode_ == Mode::Recording) gate_.close();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        bool runs() const { return mode_ != Mode::Skipped; }

    private:
        friend class ReadGate;
        enum class Mode : unsigned char { Skipped, Recording, Nested };
        ReadGate& gate_;
        const Mode mode_;
    };

    ReadGate() { ++sUnsettled; }
    ~ReadGate() override = default;

    // Clean: the block read nothing that changed since it last ran, so an opening now
    // skips it. Never true of a gate that was never opened.
    bool settled() const { return isClean(); }
    // Asks the processor for the memory `settled` reads, ahead of a loop over many gates.
    void prefetch() const { __builtin_prefetch(&stateByte_); }

    // How many times a gate was made or left Clean since the process started: while it
    // holds still, every gate found settled is settled still.
    static std::uint64_t unsettledCount() { return sUnsettled; }

    // A Clean gate that is marked counts once.
    void setDirty() override;
    void setMaybeDirty() override;

    // Nothing reads a gate.
    void evaluate() override {}
    const char* typeName() const override;

private:
    Scope::Mode open() {
        if (isEvaluating()) return Scope::Mode::Nested;
        if (isClean() || !beginRecompute()) return Scope::Mode::Skipped;
        return Scope::Mode::Recording;
    }
    // Ends the block; see ReadGate.cpp.
    void close();

    static inline std::uint64_t sUnsettled = 0;
};

} // namespace utilities
