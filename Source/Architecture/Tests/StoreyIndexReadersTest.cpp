// The readers of the storey's node-list index: which of them an edit marks (inside a
// command and outside, through every kind of move), and, over random gestures with undo
// and redo, that a reader left unmarked still finds what a search of every list finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "Architecture/Tests/StoreyIndexTestSupport.h"

namespace {

using arch::Node;
using arch::NodeList;
using model_test::Building;
using model_test::PlanBuilder;
using model_test::Probe;
using storey_index_test::boxesMeet;
using storey_index_test::sorted;
using storey_index_test::StoreyIndexRandomPlan;

// Two open lists far apart, and readers of the index around the first one, around the
// second one's start (x 30) and where its end lands when moved to x 20.
class StoreyIndexMoves : public ::testing::Test {
protected:
    StoreyIndexMoves() {
        plan.node(near, {0, 0});
        plan.node(near, {1, 0});
        end = plan.node(moving, {30, 0});
        plan.node(moving, {31, 0});
        // The readers read the plan as built.
        nearProbe.emplace([this] { listsIn(aroundNear); });
        landingProbe.emplace([this] { listsIn(landing); });
        startProbe.emplace([this] { listsIn(aroundStart); });
    }

    std::vector<NodeList*> listsIn(const math::AABB2<float>& box) {
        std::vector<NodeList*> out;
        storey.queryNodeLists(box, out);
        return out;
    }
    // Each reader reads again, so the next change is seen afresh.
    void refreshReaders() {
        nearProbe->refresh();
        landingProbe->refresh();
        startProbe->refresh();
    }

    Building building;
    arch::Storey& storey = building.storey();
    PlanBuilder plan{storey};
    NodeList* near = plan.list();
    NodeList* moving = plan.list();
    Node* end = nullptr;
    const math::AABB2<float> aroundNear{{-1, -1}, {2, 1}};
    const math::AABB2<float> landing{{19, -1}, {21, 1}};
    const math::AABB2<float> aroundStart{{29, -1}, {32, 1}};
    std::optional<Probe> nearProbe, landingProbe, startProbe;
};

// Inside a command, a list whose box changes marks the readers around its old box at once
// and, when the command is done, those around its new box; readers elsewhere keep their
// answers. Undone from the history, the list is found where it was again.
TEST_F(StoreyIndexMoves, CommandsMarkOnlyTheListReadersAroundTheChange) {
    ASSERT_TRUE(listsIn(landing).empty());

    end->setPosition({20, 0});
    EXPECT_FALSE(nearProbe->isStale());
    EXPECT_TRUE(landingProbe->isStale());
    EXPECT_TRUE(startProbe->isStale());
    EXPECT_EQ(listsIn(landing), std::vector<NodeList*>{moving});
    refreshReaders();

    // Taken back by the history: the list leaves the landing place.
    building.history.undo();
    EXPECT_TRUE(landingProbe->isStale());
    EXPECT_TRUE(listsIn(landing).empty());
    EXPECT_EQ(listsIn(aroundStart), std::vector<NodeList*>{moving});
}

// A node moved without a command (a tool's own edit, the history stepping) settles the
// index as a command does: each move marks the readers around the box the list leaves and
// the one it reaches, and a reader elsewhere keeps its answer.
TEST_F(StoreyIndexMoves, MovesOutsideCommandsMarkOnlyTheListReadersAroundTheChange) {
    // Each step moves the end between 30 (the list off the landing box) and 20 (on it).
    struct Step {
        const char* name;
        std::function<void()> move;
        bool onLanding;
    };
    const Step steps[] = {
        {"moved without command",
         [&] {
             end->setPositionWithoutCommand({20, 0});
         },
         true},
        {"moved back by a command",
         [&] {
             end->setPosition({30, 0});
         },
         false},
        {"the command undone", [&] { building.history.undo(); }, true},
        {"the command redone", [&] { building.history.redo(); }, false},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_FALSE(nearProbe->isStale()) << step.name;
        EXPECT_TRUE(landingProbe->isStale()) << step.name;
        EXPECT_TRUE(startProbe->isStale()) << step.name;
        EXPECT_EQ(listsIn(landing),
                  step.onLanding ? std::vector<NodeList*>{moving} : std::vector<NodeList*>{})
            << step.name;
        EXPECT_EQ(listsIn(aroundNear), std::vector<NodeList*>{near}) << step.name;
        refreshReaders();
    }
}

// A reader is marked by the boxes it queried, not by the cells of the plane they fall in:
// through every kind of move, a reader whose box the list's old or new box meets (touching
// counts) is marked, and one beside the list in the same cell keeps its answer.
TEST_F(StoreyIndexMoves, MovesMarkTheReadersWhoseBoxTheListMeets) {
    const math::AABB3<float>& box = moving->aabb();
    // Just off the list's box, in the cell of the plane it stands in (cells are 4 m).
    const math::AABB2<float> beside{{box.min.x, box.max.y + 0.25f}, {box.max.x, box.max.y + 1.0f}};
    // Meeting the list's box only along its right edge.
    const math::AABB2<float> touching{{box.max.x, box.min.y}, {box.max.x + 0.5f, box.max.y}};
    Probe besideProbe([&] { listsIn(beside); });
    Probe touchingProbe([&] { listsIn(touching); });
    ASSERT_TRUE(listsIn(beside).empty());
    ASSERT_EQ(listsIn(touching), std::vector<NodeList*>{moving});

    // Each step moves the end between 30 and 20: the list stretches over the landing box and
    // back, never leaving its starting box.
    struct Step {
        const char* name;
        std::function<void()> move;
    };
    const Step steps[] = {
        {"moved by a command",
         [&] {
             end->setPosition({20, 0});
         }},
        {"the command undone", [&] { building.history.undo(); }},
        {"the command redone", [&] { building.history.redo(); }},
        {"moved back without command",
         [&] {
             end->setPositionWithoutCommand({30, 0});
         }},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_TRUE(landingProbe->isStale()) << step.name;
        EXPECT_TRUE(startProbe->isStale()) << step.name;
        EXPECT_TRUE(touchingProbe.isStale()) << step.name;
        EXPECT_FALSE(besideProbe.isStale()) << step.name;
        EXPECT_FALSE(nearProbe->isStale()) << step.name;
        EXPECT_EQ(listsIn(touching), std::vector<NodeList*>{moving}) << step.name;
        EXPECT_TRUE(listsIn(beside).empty()) << step.name;
        refreshReaders();
        touchingProbe.refresh();
        besideProbe.refresh();
    }
}

// A reader whose box spans more of the plane than the cells follow is marked by a small list
// that moves into it from outside, inside a command as outside, and sees it arrive.
TEST_F(StoreyIndexMoves, AReaderOfAWideBoxSeesAListArriveFromAfar) {
    const math::AABB2<float> wide{{-300, -300}, {300, 300}};
    NodeList* far = plan.list();
    Node* farEnd = plan.node(far, {310, 0});
    plan.node(far, {311, 0});
    Probe wideProbe([&] { listsIn(wide); });
    const std::vector<NodeList*> before = listsIn(wide);
    ASSERT_EQ(std::count(before.begin(), before.end(), far), 0);
    wideProbe.refresh();

    struct Step {
        const char* name;
        std::function<void()> move;
        bool inside;
    };
    const Step steps[] = {
        {"moved in by a command",
         [&] {
             farEnd->setPosition({299, 0});
         },
         true},
        {"the command undone", [&] { building.history.undo(); }, false},
        {"moved in without command",
         [&] {
             farEnd->setPositionWithoutCommand({299, 0});
         },
         true},
    };
    for (const Step& step : steps) {
        step.move();
        EXPECT_TRUE(wideProbe.isStale()) << step.name;
        const std::vector<NodeList*> found = listsIn(wide);
        EXPECT_EQ(std::count(found.begin(), found.end(), far), step.inside ? 1 : 0) << step.name;
        wideProbe.refresh();
    }
}

// Readers of the node-list tree all over a plan, some reading again between edits and some
// not, through gestures of several moves (no reader reading between them, some far off),
// moves without command, undo and redo: a reader left unmarked by an edit still finds what
// a search of every list finds, the lists whose boxes meet its box, or for a covering query
// (every other reader, marked only by boxes that cover its own) those whose boxes cover it.
TEST(StoreyIndex, NoNodeListReaderMissesAMove) {
    for (const unsigned seed : {1216u, 7u, 42u, 2027u}) {
        SCOPED_TRACE(seed);
        Building building;
        arch::Storey& storey = building.storey();
        StoreyIndexRandomPlan plan(building, seed);

        struct Reader {
            math::AABB2<float> box;
            bool covering = false;
            std::vector<NodeList*> found;
            std::optional<Probe> probe;
        };
        std::vector<std::unique_ptr<Reader>> readers;
        const auto addReader = [&](const math::AABB2<float>& box) {
            auto reader = std::make_unique<Reader>();
            Reader* r = reader.get();
            r->box = box;
            r->covering = readers.size() % 2 == 1;
            r->probe.emplace([r, &storey] {
                r->found.clear();
                if (r->covering)
                    storey.queryNodeListsCovering(r->box, r->found);
                else
                    storey.queryNodeLists(r->box, r->found);
                r->found = sorted(r->found);
            });
            readers.push_back(std::move(reader));
        };
        for (int i = 0; i < 24; ++i) addReader(plan.box());
        // Points, which many boxes cover.
        for (int i = 0; i < 8; ++i) {
            const math::Vector2<float> p{plan.grid(-10, 10), plan.grid(-10, 10)};
            addReader({p, p});
        }
        // Across several cells of the plane, and across more of them than are followed one by one.
        addReader({{-12, -12}, {12, 12}});
        addReader({{-12, -12}, {12, 12}});
        addReader({{-300, -300}, {300, 300}});
        addReader({{-300, -300}, {300, 300}});

        const auto listsFound = [&](const Reader& reader) {
            std::vector<NodeList*> out;
            for (NodeList* list : plan.lists) {
                const math::AABB3<float>& b = list->aabb();
                if (b.isEmpty()) continue;
                const math::AABB2<float> indexed{{b.min.x, b.min.y}, {b.max.x, b.max.y}};
                const math::AABB2<float>& box = reader.box;
                const bool found = reader.covering
                                       ? indexed.min.x <= box.min.x && indexed.min.y <= box.min.y &&
                                             indexed.max.x >= box.max.x && indexed.max.y >= box.max.y
                                       : boxesMeet(indexed, box);
                if (found) out.push_back(list);
            }
            return sorted(out);
        };
        // Mostly nearby, now and then far enough for the list to span many cells, or too many.
        const auto somewhere = [&]() -> math::Vector2<float> {
            const std::size_t reach = plan.pick(10);
            const float scale = reach == 0 ? 40.0f : reach == 1 ? 12.0f : 1.0f;
            return {plan.grid(-10, 10) * scale, plan.grid(-10, 10) * scale};
        };

        int undoable = 0, redoable = 0;
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            std::vector<Node*> nodes = plan.nodes();
            switch (plan.pick(4)) {
            case 0:
            case 1: {
                // A gesture: moves by commands in a group of their own, nobody reading between them.
                building.openGroup();
                const std::size_t moves = 1 + plan.pick(4);
                for (std::size_t m = 0; m < moves; ++m)
                    nodes[plan.pick(nodes.size())]->setPosition(somewhere());
                ++undoable;
                redoable = 0;
                break;
            }
            case 2:
                nodes[plan.pick(nodes.size())]->setPositionWithoutCommand(somewhere());
                break;
            default:
                if (redoable > 0 && plan.pick(3) == 0) {
                    building.history.redo();
                    --redoable;
                    ++undoable;
                } else if (undoable > 0) {
                    building.history.undo();
                    --undoable;
                    ++redoable;
                }
            }
            std::vector<Reader*> unmarked;
            for (const auto& reader : readers)
                if (!reader->probe->isStale()) unmarked.push_back(reader.get());
            for (Reader* reader : unmarked) EXPECT_EQ(reader->found, listsFound(*reader));
            // About half of the readers read again; the others stay as they are.
            for (const auto& reader : readers)
                if (plan.pick(2) == 0) reader->probe->refresh();
        }
    }
}

} // namespace
