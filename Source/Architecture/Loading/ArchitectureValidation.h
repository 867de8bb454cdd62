#pragma once
// The check a stored building passes before Architecture::load touches the building.
//
// Project files come from other people. Most of what a file can get wrong the loader
// survives and repairs on its own: references that find nothing, node lists of fewer
// than two nodes, rooms without a contour of their own, attachment halves that point
// nowhere. What it cannot survive is mended here, on a copy of the message, so that the
// building is not touched before the file is known to be loadable:
// - An id held by two elements. Id 1 is the environment's; then the elements take their
//   ids in load order (nodes, node lists, control points, wires, comments, rooms, the
//   plan, objects). A later holder of an id already taken gets a new id, and each
//   reference that the loader's lookup for its kind would have resolved to that holder
//   follows it; the others keep their value. A reference holding the no-id value names
//   nothing and is left alone.
// - An element stored with the no-id value (or, for wires, comments, plans and objects,
//   without any id): it gets a new id instead of being lost to every look-up.
// - A node named by two node lists, or twice by one (a chain that would loop), and a
//   node named by two control points, or twice by one: the first naming keeps it, the
//   later ones are dropped.
// - A float that is not a finite number: positions become 0, anchor-side heights are left
//   for the loader's own rule (the other side's height, else the default height), and
//   every other value takes the default the model gives it (see
//   ArchitectureValidationFloats.cpp for the list).
// Each kind of mend is logged once at WARNING, with its count and its first instance: a
// hostile file may need a mend per element, and a line per mend would flood the log and
// the crash reporter's file behind it. New ids count up from above every id the file
// holds or names; a file that needs a new id when none is left is refused with an error,
// and nothing of it is loaded.
//
// Sizes are capped before anything is planned or built, because the model's cost grows
// faster than the file: a storey of more than kMaxStoreyElements entries, or a control
// point holding more than kMaxNodesPerControlPoint nodes once the repeated names are
// dropped, refuses the file (see the constants for the numbers).
//
// A stored default height or wall thickness that is not a usable length is replaced by
// Architecture::load itself. Plain value, any thread; it reads the message only.

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

namespace proto::arch {
class Architecture;
class Storey;
} // namespace proto::arch

namespace arch {

class ArchitectureValidation {
public:
    // The most entries one stored storey may hold: nodes, node lists, control points,
    // wires, comments, rooms, plans and objects together. Opening a project costs some
    // 0.1 ms and 5 KB an element with its entities (150,000 walls of two nodes took 54 s
    // and 2.2 GB), so the cap keeps a storey near 12 s and 500 MB at the worst. The
    // largest house the benchmarks open (5,580 walls on three levels) stores some 14,000
    // elements, and some 25,000 when converted from the previous generation: four times
    // below the cap at the least.
    static constexpr std::size_t kMaxStoreyElements = 100000;
    // The most nodes one control point may hold: the wall ends that meet there. The
    // junction's walls are worked out against each other: up to 64 ends a junction costs
    // under half a millisecond a wall, past it the cost grows with the square of its ends
    // (512 ends at one point: 1.4 s and 130 MB for the model alone; 3,000: minutes). A real
    // junction holds a handful; the benchmark houses hold at most 4 at a point.
    static constexpr std::size_t kMaxNodesPerControlPoint = 64;

    // Checks the stored building and, when it needs mending, mends a copy. `stored` must
    // outlive this object, which may hand it back as the message to load.
    explicit ArchitectureValidation(const proto::arch::Architecture& stored);
    ~ArchitectureValidation();
    ArchitectureValidation(const ArchitectureValidation&) = delete;
    ArchitectureValidation& operator=(const ArchitectureValidation&) = delete;

    // Why the file cannot be loaded; empty when it can.
    const std::string& error() const { return error_; }
    bool refused() const { return !error_.empty(); }
    // Whether something was mended (and logged).
    bool mended() const { return mended_ != nullptr; }
    // What to load: the stored message itself when nothing needed mending, else the
    // mended copy. Meaningless when refused.
    const proto::arch::Architecture& message() const;

    // A stored default length the building can use: finite and above zero.
    static bool isUsableLength(float value) { return std::isfinite(value) && value > 0.0f; }

    // Floats of a storey that are not finite numbers, by element kind. Defined with the
    // float rules.
    struct FloatCounts {
        std::size_t nodes = 0;
        std::size_t nodeLists = 0;
        std::size_t rooms = 0;
        std::size_t objects = 0;
        std::size_t plans = 0;
        std::size_t wires = 0;
        std::size_t comments = 0;
        bool any() const { return nodes + nodeLists + rooms + objects + plans + wires + comments != 0; }
    };
    static FloatCounts countNonFinite(const proto::arch::Storey& storey);
    // Gives every float of the storey that is not a finite number its replacement;
    // `wallThickness` is the building's default wall thickness.
    static void mendNonFinite(proto::arch::Storey* storey, float wallThickness);
    // The stored levels' altitudes that are not finite numbers.
    static std::size_t countNonFiniteLevels(const proto::arch::Architecture& building);
    static void mendNonFiniteLevels(proto::arch::Architecture* building);

private:
    const proto::arch::Architecture& stored_;
    std::unique_ptr<proto::arch::Architecture> mended_;
    std::string error_;
};

} // namespace arch
