#pragma once
// The user's favourite objects, which the catalogue lists in its virtual "Favorites"
// object categories. The application core keeps the list (most recently added first,
// rebuilt after every catalogue reload), implements this interface and registers it at
// start-up; tests register a small fake. Not owned by the registry. Main thread.
//
// The list is handed over as ids, not record pointers, so that a list built against an
// earlier catalogue can never hand the catalogue a freed record: the catalogue looks
// each id up again and skips those it no longer holds.

#include <string>
#include <vector>

namespace core {

class CatalogueFavoriteObjects {
public:
    CatalogueFavoriteObjects() = default;
    // Unregisters the list when it is the registered one.
    virtual ~CatalogueFavoriteObjects() {
        if (instance_ == this) instance_ = nullptr;
    }
    CatalogueFavoriteObjects(const CatalogueFavoriteObjects&) = delete;
    CatalogueFavoriteObjects& operator=(const CatalogueFavoriteObjects&) = delete;

    static CatalogueFavoriteObjects* getInstance() { return instance_; }
    // Null unregisters.
    static void setInstance(CatalogueFavoriteObjects* favorites) { instance_ = favorites; }

    // Ids of the favourite objects, the most recently added first.
    virtual std::vector<std::string> getFavoriteObjectIds() = 0;

private:
    static inline CatalogueFavoriteObjects* instance_ = nullptr;
};

} // namespace core
