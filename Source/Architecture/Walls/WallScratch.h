#pragma once
// Internal to the wall's .cpp files: a list borrowed from a per-thread pool for the
// length of one call, empty when borrowed. The wall's queries run for every piece on
// every rebuild, so they reuse these lists instead of allocating. Borrowing nests: a
// query that runs while another holds a list (a neighbouring piece's binding, read
// from inside this one's) borrows a list of its own. Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

namespace arch {

template <typename T> class WallScratch {
public:
    WallScratch() {
        Pool& pool = this->pool();
        if (pool.depth == pool.lists.size()) pool.lists.push_back(std::make_unique<std::vector<T>>());
        list_ = pool.lists[pool.depth++].get();
        list_->clear();
    }
    ~WallScratch() { --pool().depth; }
    WallScratch(const WallScratch&) = delete;
    WallScratch& operator=(const WallScratch&) = delete;

    std::vector<T>& operator*() { return *list_; }
    std::vector<T>* operator->() { return list_; }

private:
    struct Pool {
        std::vector<std::unique_ptr<std::vector<T>>> lists;
        std::size_t depth = 0;
    };
    static Pool& pool() {
        thread_local Pool instance;
        return instance;
    }

    std::vector<T>* list_;
};

} // namespace arch
