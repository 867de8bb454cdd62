// The dependency graph as a whole: links stay paired through recomputations and
// destructions (including a reader linked twice to the same property), a
// recomputation links exactly what it read and leaves the links it read again in
// place, and a seeded random graph with changing dependencies always reads what a
// direct computation gives. The link vectors keep their links in order whether they
// hold them in place or on the heap.

#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using utilities::BasicProperty;
using utilities::IProperty;
using utilities::Property;
using utilities::PropertyDirty;
using utilities::PropertyOwner;

// Every link of `property` must have a partner that points back at it.
void expectLinksPaired(const IProperty& property) {
    const auto& listeners = property.listeners();
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        const auto* reader = static_cast<const PropertyDirty*>(listeners[i].other);
        ASSERT_LT(listeners[i].index, reader->dependencies().size());
        EXPECT_EQ(reader->dependencies()[listeners[i].index].other, &property);
        EXPECT_EQ(reader->dependencies()[listeners[i].index].index, i);
    }
    if (const auto* computed = dynamic_cast<const PropertyDirty*>(&property)) {
        const auto& dependencies = computed->dependencies();
        for (std::size_t i = 0; i < dependencies.size(); ++i) {
            const IProperty* read = dependencies[i].other;
            ASSERT_LT(dependencies[i].index, read->listeners().size());
            EXPECT_EQ(read->listeners()[dependencies[i].index].other, computed);
            EXPECT_EQ(read->listeners()[dependencies[i].index].index, i);
        }
    }
}

// R reads A, then B (which reads A), then A again: the last-reader test lets R hold
// two links to A.
struct Repeated : PropertyOwner {
    int bBinding() { return a.get() + 1; }
    int rBinding() { return a.get() + b->get() + a.get(); }

    using Computed = Property<int, Repeated, &Repeated::bBinding, &Repeated::emptySlot>;
    BasicProperty<int, Repeated, &Repeated::emptySlot> a{this, 1};
    std::unique_ptr<Computed> b = std::make_unique<Computed>(this);
    std::unique_ptr<Property<int, Repeated, &Repeated::rBinding, &Repeated::emptySlot>> r =
        std::make_unique<Property<int, Repeated, &Repeated::rBinding, &Repeated::emptySlot>>(this);
};

TEST(PropertyLink, DuplicateLinksStayPairedThroughRecomputeAndDestruction) {
    Repeated graph;
    ASSERT_EQ(graph.r->get(), 4);
    ASSERT_EQ(graph.r->dependencies().size(), 3u);
    ASSERT_EQ(graph.a.listeners().size(), 3u);
    expectLinksPaired(graph.a);
    expectLinksPaired(*graph.b);
    expectLinksPaired(*graph.r);

    graph.a.set(2);
    ASSERT_EQ(graph.r->get(), 7);
    EXPECT_EQ(graph.a.listeners().size(), 3u) << "recomputing replaces the links, it does not add to them";
    expectLinksPaired(graph.a);
    expectLinksPaired(*graph.r);

    graph.r.reset();
    ASSERT_EQ(graph.a.listeners().size(), 1u);
    EXPECT_EQ(graph.a.listeners()[0].other, graph.b.get());
    expectLinksPaired(graph.a);
    expectLinksPaired(*graph.b);
}

// A random graph: stored inputs and computed nodes, each node reading inputs and
// earlier nodes chosen by the current value of its selector input, so dependencies
// change from one evaluation to the next. Values are taken modulo 5 so that many
// recomputations yield the old value and exercise the cut-off.
constexpr int kInputs = 6;
constexpr int kNodes = 40;

struct Graph;

struct Node : PropertyOwner {
    Node(Graph* owner, int at) : graph(owner), index(at) {}
    int valueBinding();

    Graph* graph;
    int index;
    std::array<int, 4> reads{}; // the indices read, per selector parity: inputs < 0, nodes >= 0
    Property<int, Node, &Node::valueBinding, &Node::emptySlot> value{this};
};

struct Graph : PropertyOwner {
    std::vector<std::unique_ptr<BasicProperty<int, Graph, &Graph::emptySlot>>> inputs;
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<int> plainInputs; // the same inputs without properties, for the reference
    int bindingRuns = 0;

    // Reads input `-1 - read` or node `read`; a destroyed node reads as 3.
    int readProperty(int read) {
        if (read < 0) return inputs[-1 - read]->get();
        return nodes[read] ? nodes[read]->value.get() : 3;
    }
    // Every node's value computed directly, with no property involved (nodes read
    // only earlier nodes, so one pass in index order suffices).
    std::vector<int> expectedValues() const {
        std::vector<int> values(kNodes, 3);
        auto plain = [&](int read) { return read < 0 ? plainInputs[-1 - read] : values[read]; };
        for (int i = 0; i < kNodes; ++i) {
            if (!nodes[i]) continue;
            const int selector = plainInputs[i % kInputs];
            const int first = (selector % 2) * 2;
            values[i] =
                (selector + plain(nodes[i]->reads[first]) + 2 * plain(nodes[i]->reads[first + 1])) % 5;
        }
        return values;
    }
};

int Node::valueBinding() {
    ++graph->bindingRuns;
    const int selector = graph->inputs[index % kInputs]->get();
    const int first = (selector % 2) * 2;
    return (selector + graph->readProperty(reads[first]) + 2 * graph->readProperty(reads[first + 1])) % 5;
}

TEST(PropertyGraph, RandomEditsAlwaysReadTheDirectlyComputedValue) {
    std::mt19937 random(20240611);
    auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };

    Graph graph;
    for (int i = 0; i < kInputs; ++i) {
        graph.plainInputs.push_back(pick(4));
        graph.inputs.push_back(
            std::make_unique<BasicProperty<int, Graph, &Graph::emptySlot>>(&graph, graph.plainInputs.back()));
    }
    for (int i = 0; i < kNodes; ++i) {
        auto node = std::make_unique<Node>(&graph, i);
        for (int& read : node->reads) read = (i == 0 || pick(3) == 0) ? -1 - pick(kInputs) : pick(i);
        graph.nodes.push_back(std::move(node));
    }

    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const int action = pick(10);
        if (action < 4) {
            const int input = pick(kInputs);
            graph.plainInputs[input] = pick(4);
            graph.inputs[input]->set(graph.plainInputs[input]);
        } else if (action == 4 && pick(10) == 0) {
            graph.nodes[pick(kNodes)].reset();
        } else {
            const int index = pick(kNodes);
            if (!graph.nodes[index]) continue;
            ASSERT_EQ(graph.nodes[index]->value.get(), graph.expectedValues()[index]);
            const int runs = graph.bindingRuns;
            graph.nodes[index]->value.get();
            EXPECT_EQ(graph.bindingRuns, runs) << "a second read recomputes nothing";
        }
        if (step % 100 == 0) {
            for (const auto& input : graph.inputs) expectLinksPaired(*input);
            for (const auto& node : graph.nodes) {
                if (node) expectLinksPaired(node->value);
            }
        }
    }
}

// A reader whose binding follows a script: step i >= 0 reads input i, step -1 - i
// destroys input i at that point of the binding.
struct Scripted : PropertyOwner {
    using Input = BasicProperty<int, Scripted, &Scripted::emptySlot>;
    int binding() {
        int sum = ++runs;
        for (int step : script) {
            if (step < 0)
                inputs[static_cast<std::size_t>(-1 - step)].reset();
            else
                sum += inputs[static_cast<std::size_t>(step)]->get();
        }
        return sum;
    }
    int otherBinding() { return inputs[0]->get() + inputs[1]->get(); }

    Scripted() {
        for (auto& input : inputs) input = std::make_unique<Input>(this, 1);
    }

    std::vector<int> script;
    int runs = 0;
    std::array<std::unique_ptr<Input>, 4> inputs;
    Property<int, Scripted, &Scripted::binding, &Scripted::emptySlot> reader{this};
    Property<int, Scripted, &Scripted::otherBinding, &Scripted::emptySlot> other{this};
};

TEST(PropertyLink, RecomputationWithOtherReadsLinksExactlyWhatItRead) {
    struct Case {
        const char* name;
        std::vector<int> before, after;
        std::vector<int> expected; // the inputs linked afterwards
        bool inReadOrder;          // destructions move links: then compared as a set
    };
    const Case cases[] = {
        {"same reads", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, true},
        {"reordered", {0, 1, 2}, {2, 0, 1}, {2, 0, 1}, true},
        {"one dropped", {0, 1, 2}, {0, 2}, {0, 2}, true},
        {"one added in the middle", {0, 2}, {0, 1, 2}, {0, 1, 2}, true},
        {"none left", {0, 1}, {}, {}, true},
        {"repeats linked once", {0, 1, 2}, {1, 1, 0, 1}, {1, 0}, true},
        {"a confirmed one destroyed", {0, 1, 2, 3}, {0, 1, 2, -1, 3}, {1, 2, 3}, false},
        {"an unconfirmed one destroyed", {0, 1, 2, 3}, {0, -3, 1, 3}, {0, 1, 3}, false},
        // The last confirmed link is also the last link: it fills the gap once.
        {"a confirmed one destroyed after the last read", {0, 1, 2}, {0, 1, 2, -1}, {1, 2}, false},
        {"destroyed after the last read of a new link", {}, {0, 1, -1}, {1}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scripted graph;
        graph.script = test.before;
        graph.reader.get();
        graph.script = test.after;
        graph.reader.setDirty();
        graph.reader.get();

        std::vector<int> linked;
        for (const auto& link : graph.reader.dependencies()) {
            for (int i = 0; i < 4; ++i)
                if (graph.inputs[i].get() == link.other) linked.push_back(i);
        }
        ASSERT_EQ(linked.size(), graph.reader.dependencies().size()) << "a link to a destroyed input";
        std::vector<int> expected = test.expected;
        if (!test.inReadOrder) {
            std::sort(linked.begin(), linked.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(linked, expected);
        expectLinksPaired(graph.reader);
        graph.script = expected; // no destruction in the runs below
        for (int i = 0; i < 4; ++i) {
            if (!graph.inputs[i]) continue;
            SCOPED_TRACE(i);
            expectLinksPaired(*graph.inputs[i]);
            // Only what the last run read marks the reader.
            ASSERT_EQ(graph.reader.state(), utilities::IProperty::State::Clean);
            graph.inputs[i]->set(graph.inputs[i]->get() + 1);
            const bool read = std::find(expected.begin(), expected.end(), i) != expected.end();
            EXPECT_EQ(graph.reader.state(),
                      read ? utilities::IProperty::State::Dirty : utilities::IProperty::State::Clean);
            graph.reader.get();
        }
    }
}

// A recomputation that reads what the last one read leaves every listener vector as
// it was: the other readers of a shared property keep their places (and their
// notification order).
TEST(PropertyLink, RecomputationWithTheSameReadsKeepsEveryLinkInPlace) {
    Scripted graph;
    graph.script = {0, 1};
    graph.reader.get();
    graph.other.get();
    auto snapshot = [&graph](int input) {
        std::vector<std::pair<const IProperty*, std::uint64_t>> links;
        for (const auto& link : graph.inputs[input]->listeners()) links.emplace_back(link.other, link.index);
        return links;
    };
    const auto before0 = snapshot(0), before1 = snapshot(1);
    ASSERT_EQ(before0.size(), 2u);
    ASSERT_EQ(before0[0].first, &graph.reader);

    graph.inputs[0]->set(5);
    ASSERT_EQ(graph.reader.get(), 2 + 5 + 1);
    ASSERT_EQ(graph.other.get(), 5 + 1);
    EXPECT_EQ(snapshot(0), before0);
    EXPECT_EQ(snapshot(1), before1);
}

// A property read by one to nine readers: the first link sits in place, the later ones
// move it to the heap. Every count keeps the links paired and in read order, and a
// reader that goes leaves the others paired; emptied and filled again, the vector holds
// only the new links.
struct Readers : PropertyOwner {
    int readSource() { return source.get(); }
    using Reader = Property<int, Readers, &Readers::readSource, &Readers::emptySlot>;
    BasicProperty<int, Readers, &Readers::emptySlot> source{this, 7};
    std::vector<std::unique_ptr<Reader>> readers;
};

TEST(PropertyLink, ListenersStayPairedFromOneInPlaceToManyOnTheHeap) {
    for (std::size_t count = 1; count <= 9; ++count) {
        Readers graph;
        for (std::size_t i = 0; i < count; ++i) {
            graph.readers.push_back(std::make_unique<Readers::Reader>(&graph));
            EXPECT_EQ(graph.readers.back()->get(), 7);
        }
        ASSERT_EQ(graph.source.listeners().size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(graph.source.listeners()[i].other, graph.readers[i].get()) << count << " readers";
        expectLinksPaired(graph.source);

        graph.readers.erase(graph.readers.begin());
        EXPECT_EQ(graph.source.listeners().size(), count - 1);
        expectLinksPaired(graph.source);

        graph.readers.clear();
        EXPECT_TRUE(graph.source.listeners().empty());
        graph.readers.push_back(std::make_unique<Readers::Reader>(&graph));
        graph.source.set(8);
        EXPECT_EQ(graph.readers.back()->get(), 8);
        ASSERT_EQ(graph.source.listeners().size(), 1u);
        EXPECT_EQ(graph.source.listeners()[0].other, graph.readers.back().get());
        expectLinksPaired(graph.source);
        for (const auto& reader : graph.readers) expectLinksPaired(*reader);
    }
}

} // namespace
