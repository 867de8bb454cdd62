#pragma once
// Internal to the wall's .cpp files: a container borrowed from a per-thread pool for the
// length of one call, empty when borrowed. The wall's queries run for every piece on
// every rebuild, so they reuse these lists instead of allocating. Borrowing nests: a
// query that runs while another holds a list (a neighbouring piece's binding, read
// from inside this one's) borrows a list of its own. Main thread only.
//
//     WallScratch<Node*> aligned;            // a std::vector<Node*>
//     WallScratchOf<math::Ring2<float>> ring; // any container with clear()

#include <cstddef>
#include <memory>
#include <vector>

namespace arch {

template <typename List> class WallScratchOf {
public:
    WallScratchOf() {
        Pool& pool = this->pool();
        if (pool.depth == pool.lists.size()) pool.lists.push_back(std::make_unique<List>());
        list_ = pool.lists[pool.depth++].get();
        list_->clear();
    }
    ~WallScratchOf() { --pool().depth; }
    WallScratchOf(const WallScratchOf&) = delete;
    WallScratchOf& operator=(const WallScratchOf&) = delete;

    List& operator*() { return *list_; }
    List* operator->() { return list_; }

private:
    struct Pool {
        std::vector<std::unique_ptr<List>> lists;
        std::size_t depth = 0;
    };
    static Pool& pool() {
        thread_local Pool instance;
        return instance;
    }

    List* list_;
};

template <typename T> using WallScratch = WallScratchOf<std::vector<T>>;

} // namespace arch
