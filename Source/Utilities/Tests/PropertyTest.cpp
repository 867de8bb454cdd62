// Computed properties: lazy evaluation order, the equal-value cut-off, what counts as
// a dependency, destruction, and the state machine of setDirty / setMaybeDirty.

#include "Utilities/Property.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/DirtySlotProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using utilities::BasicProperty;
using utilities::DirtySlotProperty;
using utilities::Property;
using utilities::PropertyOwner;
using State = utilities::PropertyDirty::State;

// S (stored) -> A = S / 10 -> B = A / 10 -> C = B + 1. The log records each binding
// run as an upper-case letter and each change member call as the lower-case one.
struct Chain : PropertyOwner {
    // The comma operator appends the letter before the upstream read, so a binding is logged when
    // it is entered. On a first read C is therefore logged before B and B before A.
    int aBinding() { return log += 'A', s.get() / 10; }
    int bBinding() { return log += 'B', a.get() / 10; }
    int cBinding() { return log += 'C', b.get() + 1; }
    // The change members log only when a recomputation yields a new value, so a missing lower-case
    // letter shows where the cut-off took effect.
    void onAChanged() { log += 'a'; }
    void onBChanged() { log += 'b'; }
    void onCChanged() { log += 'c'; }

    std::string log;
    // Starts at 0, so A and B are 0 and C is 1 after the first read.
    BasicProperty<int, Chain, &Chain::emptySlot> s{this, 0};
    Property<int, Chain, &Chain::aBinding, &Chain::onAChanged> a{this};
    // The middle link is the DirtySlotProperty form, which evaluates the same way.
    DirtySlotProperty<int, Chain, &Chain::bBinding, &Chain::onBChanged, &Chain::emptySlot> b{this};
    Property<int, Chain, &Chain::cBinding, &Chain::onCChanged> c{this};
};

// Integer division makes the cut-off easy to place. From 0, a source of 5 leaves A at 0; 10 makes
// A 1 but leaves B at 0; 100 makes A 10, B 1 and C 2.
TEST(Property, ChainEvaluatesUpstreamFirstAndStopsWhereTheValueHolds) {
    struct Case {
        const char* name;
        int newSource;
        const char* expectedLog;
        int expectedC;
    };
    const Case cases[] = {
        {"A recomputes to its old value", 5, "A", 1},
        {"A changes, B recomputes to its old value", 10, "AaB", 1},
        {"every level changes", 100, "AaBbCc", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Chain chain;
        // This first read is also what records the links. Until it has run, a change of S has no
        // reader to mark and the states checked below would still be Uninitialized.
        ASSERT_EQ(chain.c.get(), 1);
        EXPECT_EQ(chain.log, "CBAabc") << "first read: bindings nest, change members run innermost first";
        chain.log.clear();

        // Setting S only marks: its direct reader becomes Dirty, and readers further down become
        // MaybeDirty because A may yet recompute to its old value.
        chain.s.set(test.newSource);
        EXPECT_EQ(chain.a.state(), State::Dirty);
        EXPECT_EQ(chain.b.state(), State::MaybeDirty);
        EXPECT_EQ(chain.c.state(), State::MaybeDirty);
        EXPECT_EQ(chain.log, "") << "nothing is recomputed before a read";

        // C is only MaybeDirty, so the read first brings B up to date, which in turn asks A. Each
        // level runs its binding only if the level above it really changed; otherwise it turns
        // Clean with its old value.
        EXPECT_EQ(chain.c.get(), test.expectedC);
        EXPECT_EQ(chain.log, test.expectedLog);
        EXPECT_EQ(chain.a.state(), State::Clean);
        EXPECT_EQ(chain.b.state(), State::Clean);
        EXPECT_EQ(chain.c.state(), State::Clean);

        chain.log.clear();
        chain.c.get();
        EXPECT_EQ(chain.log, "") << "a clean read runs nothing";
    }
}

// P = max(A, B) with two dependants; the run counters show who recomputed.
struct Diamond : PropertyOwner {
    // Counts each run on entry. The maximum hides changes of the smaller input, which is how a
    // recomputation with an equal result is provoked.
    int pBinding() { return ++pRuns, std::max(left.get(), right.get()); }
    // Both dependants share one counter, so a count of 2 after a change means one run each and 0
    // means that neither ran.
    int firstBinding() { return ++dependantRuns, p.get() * 2; }
    int secondBinding() { return ++dependantRuns, p.get() * 3; }
    void onPChanged() { ++pChanges; }

    int pRuns = 0, pChanges = 0, dependantRuns = 0;
    BasicProperty<int, Diamond, &Diamond::emptySlot> left{this, 1};
    BasicProperty<int, Diamond, &Diamond::emptySlot> right{this, 5};
    Property<int, Diamond, &Diamond::pBinding, &Diamond::onPChanged> p{this};
    Property<int, Diamond, &Diamond::firstBinding, &Diamond::emptySlot> first{this};
    Property<int, Diamond, &Diamond::secondBinding, &Diamond::emptySlot> second{this};
};

TEST(Property, EqualRecomputationLeavesDependantsCleanWithoutRunningThem) {
    Diamond graph;
    // max(1, 5) is 5, so the two reads give 10 + 15 = 25. They also link both dependants to P,
    // which the marking below relies on.
    ASSERT_EQ(graph.first.get() + graph.second.get(), 25);
    // The first evaluations ran every binding and the change member; zeroing the counters leaves
    // only what the edits below cause.
    graph.pRuns = graph.pChanges = graph.dependantRuns = 0;

    graph.left.set(2); // max(2, 5) is still 5
    EXPECT_EQ(graph.p.state(), State::Dirty);
    EXPECT_EQ(graph.first.state(), State::MaybeDirty);
    EXPECT_EQ(graph.second.state(), State::MaybeDirty);

    // P recomputes inside this read, finds 5 again and turns Clean. The dependant then keeps its
    // stored 10 without running its own binding.
    EXPECT_EQ(graph.first.get(), 10);
    EXPECT_EQ(graph.second.get(), 15);
    EXPECT_EQ(graph.pRuns, 1) << "the second dependant finds P clean";
    EXPECT_EQ(graph.pChanges, 0);
    EXPECT_EQ(graph.dependantRuns, 0);
    EXPECT_EQ(graph.first.state(), State::Clean);
    EXPECT_EQ(graph.second.state(), State::Clean);

    // max(7, 5) is 7, so this time the dependants must run: 7 * 2 = 14 and 7 * 3 = 21. The
    // counters go on from the first edit, hence two runs of P in all but a single change.
    graph.left.set(7); // now P changes
    EXPECT_EQ(graph.first.get(), 14);
    EXPECT_EQ(graph.second.get(), 21);
    EXPECT_EQ(graph.pRuns, 2);
    EXPECT_EQ(graph.pChanges, 1);
    EXPECT_EQ(graph.dependantRuns, 2);
}

// P reads `input`; its change member reads `sideInput` and the computed Q (which
// reads `sideInput` in its own binding).
struct ChangeReader : PropertyOwner {
    int pBinding() { return input.get(); }
    int qBinding() { return sideInput.get() + 1; }
    // Runs while P is being brought up to date, yet its reads must not be credited to P. If they
    // were, a change of the side input would mark P although its binding never uses it.
    void onPChanged() { seen = sideInput.get() + q.get(); }

    int seen = 0;
    BasicProperty<int, ChangeReader, &ChangeReader::emptySlot> input{this, 1};
    BasicProperty<int, ChangeReader, &ChangeReader::emptySlot> sideInput{this, 10};
    Property<int, ChangeReader, &ChangeReader::qBinding, &ChangeReader::emptySlot> q{this};
    Property<int, ChangeReader, &ChangeReader::pBinding, &ChangeReader::onPChanged> p{this};
};

TEST(Property, ReadsFromTheChangeMemberAreNotDependencies) {
    ChangeReader owner;
    ASSERT_EQ(owner.p.get(), 1);
    // The side input gives 10 and Q gives 10 + 1, so the change member stores 21.
    EXPECT_EQ(owner.seen, 21);
    ASSERT_EQ(owner.p.dependencies().size(), 1u);
    EXPECT_EQ(owner.p.dependencies()[0].other, &owner.input);
    // Q, evaluated from the change member, still records its own reads.
    ASSERT_EQ(owner.q.dependencies().size(), 1u);
    EXPECT_EQ(owner.q.dependencies()[0].other, &owner.sideInput);
    // The one listener is Q. The direct read in the change member left no link behind, neither for
    // P nor for anything else.
    EXPECT_EQ(owner.sideInput.listeners().size(), 1u);

    // Only Q hears of this. P stays Clean, so its change member does not run again and the value
    // it stored remains the one from the first read.
    owner.sideInput.set(20);
    EXPECT_EQ(owner.p.state(), State::Clean);
    EXPECT_EQ(owner.q.state(), State::Dirty);
}

// P reads Q then M while `readsQ` holds; Q reads P once `mode` is 1. Flipping both
// reverses the edge between P and Q, so P, MaybeDirty through M, is asked to
// evaluate while Q (its recorded dependency) is evaluating.
struct Flipping : PropertyOwner {
    int mBinding() { return mode.get(); }
    // The plain flag chooses which properties are read, so the dependencies of P can differ
    // between two runs. Changing the flag marks nothing by itself.
    int pBinding() { return readsQ ? q.get() + m.get() : m.get() + 100; }
    // With the mode at 1 this asks P while Q is still evaluating. That ends only if P no longer
    // reads Q, so the flag has to be cleared before the mode is switched and read.
    int qBinding() { return mode.get() == 1 ? p.get() + 1 : 5; }

    bool readsQ = true;
    BasicProperty<int, Flipping, &Flipping::emptySlot> mode{this, 0};
    Property<int, Flipping, &Flipping::mBinding, &Flipping::emptySlot> m{this};
    Property<int, Flipping, &Flipping::pBinding, &Flipping::emptySlot> p{this};
    Property<int, Flipping, &Flipping::qBinding, &Flipping::emptySlot> q{this};
};

TEST(Property, DependencyThatIsEvaluatingIsRecomputedNotFollowed) {
    Flipping graph;
    // Q gives 5 and M gives 0, so P is 5 and holds links to Q and then M.
    ASSERT_EQ(graph.p.get(), 5);
    graph.readsQ = false;
    graph.mode.set(1);
    // P is reached only through M and Q, which the new mode marked Dirty, so P itself is
    // MaybeDirty and still has Q among its recorded dependencies.
    ASSERT_EQ(graph.p.state(), State::MaybeDirty);

    // Q asks P, whose old link leads back to the running Q. P cannot wait for Q to settle, so it
    // runs its own binding and gets 0 + 1 + 100 = 101, and Q becomes 102.
    EXPECT_EQ(graph.q.get(), 102);
    // P gave up its link to Q when it recomputed, so Q moving from 5 to 102 afterwards does not
    // mark it again.
    EXPECT_EQ(graph.p.state(), State::Clean);
    EXPECT_EQ(graph.p.get(), 101);
    ASSERT_EQ(graph.p.dependencies().size(), 1u);
    EXPECT_EQ(graph.p.dependencies()[0].other, &graph.m);
}

// Owns one stored value, so that destroying the owner destroys a dependency while its readers live
// on.
struct Source : PropertyOwner {
    BasicProperty<int, Source, &Source::emptySlot> value{this, 7};
};

// A computed middle link that can be destroyed on its own.
struct Middle : PropertyOwner {
    // The pointer is borrowed: the source must outlive every evaluation of this link.
    explicit Middle(Source* from) : source(from) {}
    int valueBinding() { return source->value.get() * 2; }

    Source* source;
    Property<int, Middle, &Middle::valueBinding, &Middle::emptySlot> value{this};
};

// Reads a source and a middle link when they exist, and a local stored value.
struct Reader : PropertyOwner {
    // Follows the raw pointers as they stand at the time of the run. A test that destroys a source
    // or middle link must therefore set the pointer to null before the next read.
    int sumBinding() {
        ++runs;
        int sum = local.get();
        // The value is read twice in a row on purpose: it counts twice in the sum but is linked
        // once. With a source of 7 the sum is 100 + 7 + 7 = 114.
        if (source) sum += source->value.get() + source->value.get();
        // The middle link doubles the source, so a source of 7 adds 14 and gives 114 on this path
        // too.
        if (middle) sum += middle->value.get();
        return sum;
    }

    Source* source = nullptr;
    Middle* middle = nullptr;
    int runs = 0;
    BasicProperty<int, Reader, &Reader::emptySlot> local{this, 100};
    Property<int, Reader, &Reader::sumBinding, &Reader::emptySlot> sum{this};
};

// Destroying a stored property has to mark every reader Dirty and remove the links on the readers'
// side at once, before anything is recomputed.
TEST(Property, DestroyedStoredDependencyMarksReadersAndIsForgotten) {
    auto source = std::make_unique<Source>();
    // Two readers, so that the destruction has more than one listener to mark and unlink.
    Reader reader, other;
    reader.source = other.source = source.get();
    ASSERT_EQ(reader.sum.get(), 114);
    ASSERT_EQ(other.sum.get(), 114);

    source.reset();
    reader.source = other.source = nullptr;
    EXPECT_EQ(reader.sum.state(), State::Dirty);
    EXPECT_EQ(other.sum.state(), State::Dirty);
    // Checked before the recomputation: the link to the destroyed value is already gone and only
    // the one to the local value is left.
    ASSERT_EQ(reader.sum.dependencies().size(), 1u);
    EXPECT_EQ(reader.sum.dependencies()[0].other, &reader.local);

    // Recomputing clears the old dependency links; none may still point at the source.
    EXPECT_EQ(reader.sum.get(), 100);
    EXPECT_EQ(other.sum.get(), 100);
    // Still one link after the recomputation, so reading the local value again did not add a
    // second.
    EXPECT_EQ(reader.local.listeners().size(), 1u);
}

// A computed property sits between two neighbours, so its destruction has to undo links both ways:
// its reader forgets it and becomes Dirty, and its source no longer lists it.
TEST(Property, DestroyedComputedDependencyUnlinksBothSides) {
    Source source;
    auto middle = std::make_unique<Middle>(&source);
    Reader reader;
    reader.middle = middle.get();
    ASSERT_EQ(reader.sum.get(), 114);
    // The only listener is the middle link. The reader has no source pointer here and depends on
    // the source just through the middle.
    ASSERT_EQ(source.value.listeners().size(), 1u);

    middle.reset();
    reader.middle = nullptr;
    EXPECT_EQ(reader.sum.state(), State::Dirty);
    EXPECT_TRUE(source.value.listeners().empty());

    source.value.set(8); // must not reach the destroyed middle link
    EXPECT_EQ(reader.sum.get(), 100);
    // From here on the count must stay 0: the reader recomputed from its local value alone and has
    // no path left to the source.
    reader.runs = 0;
    source.value.set(9);
    EXPECT_EQ(reader.sum.state(), State::Clean);
    EXPECT_EQ(reader.sum.get(), 100);
    EXPECT_EQ(reader.runs, 0);
}

// The reverse order of destruction: the reader goes first and must take its entry out of the
// listeners of a source that lives on.
TEST(Property, DestroyedReaderLeavesItsSourcesUnlinked) {
    Source source;
    auto reader = std::make_unique<Reader>();
    reader->source = &source;
    ASSERT_EQ(reader->sum.get(), 114);
    ASSERT_EQ(source.value.listeners().size(), 1u) << "two reads in a row make one link";

    reader.reset();
    EXPECT_TRUE(source.value.listeners().empty());
    source.value.set(1); // must not reach the destroyed reader
}

// A binding that always yields NaN from a float input.
struct NanOwner : PropertyOwner {
    // Anything times NaN is NaN, so the result is never equal to the previous one, while reading
    // the input still makes it a dependency.
    float ratioBinding() { return input.get() * std::numeric_limits<float>::quiet_NaN(); }
    // Yields 1 in every round, so its value cannot show whether it ran; the counter does.
    int readerBinding() { return ++readerRuns, std::isnan(ratio.get()) ? 1 : 0; }
    void onRatioChanged() { ++ratioChanges; }
    void onStoredChanged() { ++storedChanges; }

    int ratioChanges = 0, storedChanges = 0, readerRuns = 0;
    BasicProperty<float, NanOwner, &NanOwner::emptySlot> input{this, 1.0f};
    // Read by no binding; it serves to count the changes that a stored property reports.
    BasicProperty<float, NanOwner, &NanOwner::onStoredChanged> stored{this, 0.0f};
    Property<float, NanOwner, &NanOwner::ratioBinding, &NanOwner::onRatioChanged> ratio{this};
    Property<int, NanOwner, &NanOwner::readerBinding, &NanOwner::emptySlot> reader{this};
};

TEST(Property, NanNeverComparesEqualSoEveryRecomputationNotifies) {
    NanOwner owner;
    ASSERT_EQ(owner.reader.get(), 1);
    for (int round = 1; round <= 3; ++round) {
        // The input takes 2, 3 and 4, each different from the value before, so every round really
        // marks the ratio.
        owner.input.set(1.0f + static_cast<float>(round));
        EXPECT_EQ(owner.reader.get(), 1);
        // The extra 1 is the first evaluation, which called the change member too.
        EXPECT_EQ(owner.ratioChanges, 1 + round);
        EXPECT_EQ(owner.readerRuns, 1 + round);
    }
}

TEST(BasicProperty, NanIsNeverEqualToTheStoredNan) {
    NanOwner owner;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    owner.stored.set(nan);
    owner.stored.set(nan);
    // Going from 0 to NaN is one change, and storing NaN over NaN is another because NaN compares
    // unequal to itself. An ordinary value set twice would count once.
    EXPECT_EQ(owner.storedChanges, 2);
}

// Both computed forms, bound to members that yield the type's default value.
struct DefaultValues : PropertyOwner {
    // Yields what a value-initialized int already holds, so a bare comparison with the old value
    // would see no change on the first read.
    int zeroBinding() { return ++bindingRuns, 0; }
    std::string emptyBinding() { return ++bindingRuns, std::string(); }
    void onChanged() { ++changes; }
    // Does nothing; it fills the dirty-member parameter, which the other computed form does not
    // have.
    void onDirty() {}

    int bindingRuns = 0, changes = 0;
    Property<int, DefaultValues, &DefaultValues::zeroBinding, &DefaultValues::onChanged> plain{this};
    Property<std::string, DefaultValues, &DefaultValues::emptyBinding, &DefaultValues::onChanged> text{this};
    DirtySlotProperty<int, DefaultValues, &DefaultValues::zeroBinding, &DefaultValues::onChanged,
                      &DefaultValues::onDirty>
        slotted{this};
};

// The first evaluation must skip the equal-value cut-off. Otherwise an owner whose first result
// happens to be the default would never have its change member called.
TEST(Property, FirstReadRunsBindingAndChangeMemberEvenForTheDefaultValue) {
    DefaultValues owner;
    owner.plain.get();
    owner.text.get();
    owner.slotted.get();
    EXPECT_EQ(owner.bindingRuns, 3);
    EXPECT_EQ(owner.changes, 3);
    EXPECT_EQ(owner.plain.state(), State::Clean);
    EXPECT_EQ(owner.slotted.state(), State::Clean);
}

// The state machine, seen from a DirtySlotProperty (whose dirty member counts every
// call) and from a DirtySlotProperty that reads it (whose dirty member counts what
// reached it).
struct Marked : PropertyOwner {
    // Reading the input links the subject to it, and the listener below links to the subject, so a
    // mark can be followed over two steps.
    int subjectBinding() { return input.get(); }
    int listenerBinding() { return subject.get() + 1; }
    void onSubjectDirty() { ++subjectDirtyCalls; }
    void onListenerDirty() { ++listenerDirtyCalls; }

    int subjectDirtyCalls = 0, listenerDirtyCalls = 0;
    BasicProperty<int, Marked, &Marked::emptySlot> input{this, 1};
    DirtySlotProperty<int, Marked, &Marked::subjectBinding, &Marked::emptySlot, &Marked::onSubjectDirty>
        subject{this};
    DirtySlotProperty<int, Marked, &Marked::listenerBinding, &Marked::emptySlot, &Marked::onListenerDirty>
        listener{this};
};

// A mark travels on only when it raises the state. MaybeDirty to Dirty counts as a raise and is
// passed on again, whereas Dirty is never lowered to MaybeDirty.
TEST(DirtySlotProperty, MarkingFollowsTheStateAndAlwaysCallsTheDirtyMember) {
    enum class Op { SetDirty, SetMaybeDirty };
    struct Case {
        State from;
        Op op;
        State expected;
        int expectedListenerCalls; // did the marking propagate?
    };
    const Case cases[] = {
        {State::Uninitialized, Op::SetDirty, State::Uninitialized, 0},
        {State::Uninitialized, Op::SetMaybeDirty, State::Uninitialized, 0},
        {State::Clean, Op::SetDirty, State::Dirty, 1},
        {State::Clean, Op::SetMaybeDirty, State::MaybeDirty, 1},
        {State::Dirty, Op::SetDirty, State::Dirty, 0},
        {State::Dirty, Op::SetMaybeDirty, State::Dirty, 0},
        {State::MaybeDirty, Op::SetDirty, State::Dirty, 1},
        {State::MaybeDirty, Op::SetMaybeDirty, State::MaybeDirty, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "from state " << int(test.from) << ", "
                                        << (test.op == Op::SetDirty ? "setDirty" : "setMaybeDirty"));
        Marked owner;
        // Reading the listener evaluates the subject as well, so both become Clean and linked. For
        // the Uninitialized cases nothing may be read, since a read would leave that state.
        if (test.from != State::Uninitialized) owner.listener.get();
        if (test.from == State::Dirty) owner.subject.setDirty();
        if (test.from == State::MaybeDirty) owner.subject.setMaybeDirty();
        ASSERT_EQ(owner.subject.state(), test.from);
        // Bringing the subject into its starting state already called the dirty members; only the
        // marking under test may count.
        owner.subjectDirtyCalls = owner.listenerDirtyCalls = 0;

        if (test.op == Op::SetDirty) {
            owner.subject.setDirty();
        } else {
            owner.subject.setMaybeDirty();
        }
        EXPECT_EQ(owner.subject.state(), test.expected);
        // The dirty member is called once even where the state stays as it was, unlike the
        // propagation checked next.
        EXPECT_EQ(owner.subjectDirtyCalls, 1);
        EXPECT_EQ(owner.listenerDirtyCalls, test.expectedListenerCalls);
    }
}

// The dirty members are called while the input is being set, so an owner can react to a pending
// change without reading the property.
TEST(DirtySlotProperty, ChangeOfAnInputCallsTheDirtyMemberBeforeAnyRead) {
    Marked owner;
    ASSERT_EQ(owner.listener.get(), 2);
    owner.subjectDirtyCalls = owner.listenerDirtyCalls = 0;

    owner.input.set(5);
    EXPECT_EQ(owner.subjectDirtyCalls, 1);
    EXPECT_EQ(owner.listenerDirtyCalls, 1);
    // The late read still works as usual: the subject becomes 5 and the listener 5 + 1.
    EXPECT_EQ(owner.listener.get(), 6);
}

// A side-effect counter: `renderDirty` applies the inputs to a fake scene node once
// per change, whoever reads it and however often.
struct SceneEntity : PropertyOwner {
    // Both inputs are read in every run, so both stay linked. The returned count differs from the
    // last one, so the cut-off does not hide the run from a reader of this property.
    std::uint32_t renderDirtyBinding() {
        appliedColour = colour.get();
        appliedVisible = visible.get();
        ++applications;
        return renderDirty.nextCount();
    }

    int applications = 0;
    // Plain fields, not properties: writing them from the binding marks nothing.
    int appliedColour = 0;
    bool appliedVisible = false;
    BasicProperty<int, SceneEntity, &SceneEntity::emptySlot> colour{this, 3};
    BasicProperty<bool, SceneEntity, &SceneEntity::emptySlot> visible{this, true};
    Property<std::uint32_t, SceneEntity, &SceneEntity::renderDirtyBinding, &SceneEntity::emptySlot>
        renderDirty{this};
};

TEST(Property, SideEffectCounterAppliesOncePerChangeOfItsInputs) {
    SceneEntity entity;
    EXPECT_EQ(entity.renderDirty.get(), 0u) << "the first evaluation counts from 0";
    EXPECT_EQ(entity.applications, 1);

    entity.renderDirty.get(); // a frame without changes
    EXPECT_EQ(entity.applications, 1);

    entity.colour.set(4); // two changes between frames
    entity.visible.set(false);
    // The two edits mark the counter once or twice but run the binding only at this read, so the
    // count goes from 0 to 1 and both new inputs are applied together.
    EXPECT_EQ(entity.renderDirty.get(), 1u);
    EXPECT_EQ(entity.applications, 2);
    EXPECT_EQ(entity.appliedColour, 4);
    EXPECT_FALSE(entity.appliedVisible);

    // The colour is 4 already, so the set marks nothing and the read that follows finds the
    // counter Clean.
    entity.colour.set(4); // an equal value is no change
    entity.renderDirty.get();
    EXPECT_EQ(entity.applications, 2);
}

// An imposed value, as while an object is dragged.
struct Dragged : PropertyOwner {
    int positionBinding() { return ++runs, anchor.get(); }
    int labelBinding() { return position.get() * 10; }
    // Notes the label's state at the very moment of the call, which shows whether listeners are
    // marked before or after the change member. Asking for the state evaluates nothing.
    void onPositionChanged() {
        ++changes;
        labelStateInChange = label.state();
    }

    int runs = 0, changes = 0;
    State labelStateInChange = State::Uninitialized;
    BasicProperty<int, Dragged, &Dragged::emptySlot> anchor{this, 1};
    Property<int, Dragged, &Dragged::positionBinding, &Dragged::onPositionChanged> position{this};
    Property<int, Dragged, &Dragged::labelBinding, &Dragged::emptySlot> label{this};
};

// An imposed value counts as a change like a computed one: listeners become Dirty and the change
// member runs, but the binding does not. The value holds until the property is marked again.
TEST(Property, SetValueImposesAValueUntilTheBindingIsAskedAgain) {
    Dragged object;
    ASSERT_EQ(object.label.get(), 10);
    object.runs = object.changes = 0;

    object.position.setValue(4);
    EXPECT_EQ(object.position.state(), State::Clean);
    EXPECT_EQ(object.label.state(), State::Dirty);
    EXPECT_EQ(object.changes, 1);
    EXPECT_EQ(object.labelStateInChange, State::Dirty);
    // The label recomputes from the imposed 4, and the run count checked next shows that the
    // position's binding was not consulted.
    EXPECT_EQ(object.label.get(), 40);
    EXPECT_EQ(object.runs, 0);

    // Marking the position discards the imposed value at the next read: the binding runs, finds
    // the anchor still at 1, and the label returns to 10.
    object.position.setDirty();
    EXPECT_EQ(object.label.get(), 10);
    EXPECT_EQ(object.runs, 1);
}

TEST(Property, ChangeMemberRunsAfterTheListenersWereMarked) {
    Dragged object;
    ASSERT_EQ(object.label.get(), 10);
    // The label is only MaybeDirty until the position has recomputed. Going from 1 to 2 raises it
    // to Dirty during the read, and the change member must already see that.
    object.anchor.set(2);
    EXPECT_EQ(object.label.state(), State::MaybeDirty);
    EXPECT_EQ(object.label.get(), 20);
    EXPECT_EQ(object.labelStateInChange, State::Dirty);
}

// Nodes of one class share the per-thread scratch value of their `path` property: a
// node's binding reads its parent's path, and its change member reads a sibling's.
struct PathNode : PropertyOwner {
    PathNode(PathNode* parentNode, int id) : parent(parentNode), ownId(id) {}
    std::vector<int> pathBinding() {
        // The parent's path is copied into a vector of its own, so appending this node's id leaves
        // the parent's stored path as it is. A node without a parent starts from an empty path.
        std::vector<int> result = parent ? parent->path.get() : std::vector<int>();
        result.push_back(ownId);
        return result;
    }
    void onPathChanged() {
        // Reading here can start the sibling's whole evaluation while this node's own is not yet
        // finished, which is the overlap the shared scratch value has to survive.
        if (sibling) siblingSeen = sibling->path.get().size();
    }

    PathNode* parent;
    PathNode* sibling = nullptr;
    int ownId;
    std::size_t siblingSeen = 0;
    Property<std::vector<int>, PathNode, &PathNode::pathBinding, &PathNode::onPathChanged> path{this};
};

TEST(Property, NestedEvaluationsOfOneClassKeepTheirOwnValues) {
    PathNode root(nullptr, 1), middle(&root, 2), leaf(&middle, 3), other(&root, 9);
    // The sibling has not been read yet, so its path is first computed from within the leaf's
    // change member.
    leaf.sibling = &other;
    // Root, middle and leaf evaluate nested in one another, then the sibling builds {1, 9} before
    // this read returns. The leaf must still give {1, 2, 3}, not a value left by another node.
    EXPECT_EQ(leaf.path.get(), (std::vector<int>{1, 2, 3}));
    // The sibling's path {1, 9} has two entries.
    EXPECT_EQ(leaf.siblingSeen, 2u);
    EXPECT_EQ(middle.path.get(), (std::vector<int>{1, 2}));
    EXPECT_EQ(other.path.get(), (std::vector<int>{1, 9}));
}

TEST(Property, TypeNameTagsTheConcreteClass) {
    Chain chain;
    Marked marked;
    EXPECT_STREQ(chain.a.typeId(), chain.a.typeName());
    // Both are int properties of the same owner, so the names must tell apart the property form
    // and its bound members, not just the value type.
    EXPECT_STRNE(chain.a.typeName(), chain.b.typeName());
    EXPECT_STRNE(marked.subject.typeName(), chain.a.typeName());
    // Both are stored ints with an empty change member; only the owner class differs, and that
    // alone must change the name.
    EXPECT_STRNE(chain.s.typeName(), marked.input.typeName());
    EXPECT_STREQ(chain.s.typeId(), chain.s.typeName());
}

} // namespace
