#pragma once
// The recently used catalogue items that the catalogue lists in its virtual "Recent"
// categories. The scene manager keeps the lists (most recent first, at most 40 ids,
// using an id again moves it to the front), implements this interface and registers it
// at start-up; tests register a small fake. Not owned by the registry. Main thread.

#include <string>
#include <vector>

namespace core {

class CatalogueRecentItems {
public:
    CatalogueRecentItems() = default;
    // Unregisters the lists when they are the registered ones.
    virtual ~CatalogueRecentItems() {
        if (instance_ == this) instance_ = nullptr;
    }
    CatalogueRecentItems(const CatalogueRecentItems&) = delete;
    CatalogueRecentItems& operator=(const CatalogueRecentItems&) = delete;

    static CatalogueRecentItems* getInstance() { return instance_; }
    // Null unregisters.
    static void setInstance(CatalogueRecentItems* items) { instance_ = items; }

    // Ids of the recently used furniture, most recent first.
    virtual std::vector<std::string> getRecentObjects() = 0;
    // Ids of the recently used joineries (doors, windows, roofs...), most recent first.
    virtual std::vector<std::string> getRecentJoineries() = 0;

private:
    static inline CatalogueRecentItems* instance_ = nullptr;
};

} // namespace core
