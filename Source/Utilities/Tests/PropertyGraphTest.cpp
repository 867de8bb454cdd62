// The dependency graph as a whole: links stay paired through recomputations and
// destructions (including a reader linked twice to the same property), and a
// seeded random graph with changing dependencies always reads what a direct
// computation gives.

#include "Utilities/BasicProperty.h"
#include "Utilities/Property.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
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

} // namespace
