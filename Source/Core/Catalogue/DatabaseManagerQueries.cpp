// The catalogue's listings and searches: sub-categories, the objects and materials of a
// category (virtual categories included), and the searches by folded text.
#include <algorithm>

#include "Core/Catalogue/CatalogueFavoriteObjects.h"
#include "Core/Catalogue/CatalogueRecentItems.h"
#include "Core/Catalogue/DatabaseManager.h"
#include "Platform/Logger.h"
#include "Utilities/SearchFold.h"

namespace core {

namespace {

// Tree by room (content counted by categoryId) and tree by furnishing.
constexpr size_t kByCategory = 0;
// Both constants index contentCount, whose two entries computeContentCounts() fills in this same
// order; swapping one side alone would hide the wrong categories.
constexpr size_t kByFurnishing = 1;

// The roots of the trees; what is filed directly under one is never found by a search.
const std::string kObjectRoot = "objects";
const std::string kFurnishingRoot = "furnishings";
const std::string kMaterialRoot = "materials";

bool isRecentObjects(const std::string& id) {
    return id == "RecentObjectsRooms" || id == "RecentObjectsFurnishings";
}

bool isFavoriteObjects(const std::string& id) {
    return id == "FavoritesObjectsRooms" || id == "FavoritesObjectsFurnishings";
}

// Any id that is not one of the recent ones falls through to the favourites, so callers must first
// check that the id is virtual, as listObjects() does. The rooms and furnishings variants of an id
// share one list.
std::vector<std::string> virtualObjectIds(const std::string& id) {
    if (isRecentObjects(id) || id == "RecentJoineries") {
        CatalogueRecentItems* recents = CatalogueRecentItems::getInstance();
        if (!recents) return {};
        return id == "RecentJoineries" ? recents->getRecentJoineries() : recents->getRecentObjects();
    }
    CatalogueFavoriteObjects* favorites = CatalogueFavoriteObjects::getInstance();
    return favorites ? favorites->getFavoriteObjectIds() : std::vector<std::string>();
}

// The first tag whose folded name begins with `folded`, by binary search over the tags
// sorted by folded name; null when no name begins with it.
const TagInformation* findTag(const std::vector<std::unique_ptr<TagInformation>>& tags,
                              const std::string& folded) {
    // Names sharing a prefix stand together in the sorted tags, so the first name not below the
    // text is the only candidate. With "chair", "lamp", "lampshade" and the text "lam", the search
    // lands on "lamp". An empty text lands on the first tag and matches it.
    const auto found =
        std::lower_bound(tags.begin(), tags.end(), folded,
                         [](const auto& tag, const std::string& text) { return tag->foldedName < text; });
    if (found == tags.end() || (*found)->foldedName.compare(0, folded.size(), folded) != 0) return nullptr;
    return found->get();
}

} // namespace

std::vector<const CategoryInformation*> DatabaseManager::getSubCategories(const std::string& parentId,
                                                                          bool lookIntoCategory) {
    const size_t count = lookIntoCategory ? kByCategory : kByFurnishing;
    std::vector<const CategoryInformation*> listed;
    for (const auto& category : categories_) {
        if (isHiddenCategory(category->id)) continue;
        // Sub-category rows count as content: a category with two child rows and no items has a
        // count of 2 and is listed, even if both children are themselves empty. Virtual ones are
        // exempt because the lists held by the recent and favourite seams are not part of the
        // count.
        if (category->contentCount[count] == 0 && !isVirtualCategory(category->id)) continue;
        if (category->parentId != parentId) continue;
        // Written into the shared record, not a copy, so earlier pointers to this category see it
        // too. A category skipped above does not get its title here.
        category->title = category->titles[languageIndex_];
        listed.push_back(category.get());
    }
    // Stable, so categories with equal order keep their table order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto* a, const auto* b) { return a->order < b->order; });
    return listed;
}

// Goes one level down only: items filed under a grandchild of the id are not searched. It relies
// on getSubCategories(), so a search also sets the titles of the children it lists.
std::vector<std::string> DatabaseManager::searchedCategoryIds(const std::string& id, const std::string& root,
                                                              bool lookIntoCategory) {
    std::vector<std::string> ids;
    for (const CategoryInformation* category : getSubCategories(id, lookIntoCategory))
        ids.push_back(category->id);
    // Added without the hidden or empty checks, so a category without children still searches
    // itself.
    ids.push_back(id);
    // Items filed directly under a root are left out of every search.
    ids.erase(std::remove(ids.begin(), ids.end(), root), ids.end());
    // Both searches look ids up with std::binary_search, which needs this order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Looks at the direct parent only. An id missing from the table gives false, and
// getObjectsBySearch() then uses the tree by room.
bool DatabaseManager::isInFurnishingTree(const std::string& id) const {
    if (id == kFurnishingRoot) return true;
    const CategoryInformation* category = getCategoryInformation(id);
    return category && category->parentId == kFurnishingRoot;
}

std::vector<const ObjectInformation*> DatabaseManager::listObjects(const std::string& id,
                                                                   bool byCategory) const {
    std::vector<const ObjectInformation*> listed;
    // Virtual ids are resolved before the table is scanned, and byCategory then changes only the
    // log text. Ids the catalogue does not have are dropped, so the list can be shorter than the
    // stored one.
    if (isRecentObjects(id) || id == "RecentJoineries" || isFavoriteObjects(id)) {
        // Most recent first from the seams; listed least recent first, unsorted.
        for (const std::string& objectId : virtualObjectIds(id))
            if (const ObjectInformation* object = getObjectInformation(objectId)) listed.push_back(object);
        std::reverse(listed.begin(), listed.end());
    } else {
        for (const auto& object : objects_)
            if ((byCategory ? object->categoryId : object->furnishingId) == id)
                listed.push_back(object.get());
        std::stable_sort(listed.begin(), listed.end(), [byCategory](const auto* a, const auto* b) {
            // An object has a separate rank in each tree: with order 5 and furnishingOrder 1 it
            // can come late by room and first by furnishing.
            return byCategory ? a->order < b->order : a->furnishingOrder < b->furnishingOrder;
        });
    }
    // The cast matches %d; a size_t passed there could have another width.
    VMR_LOG_INFO("Object from %s '%s' : %d", byCategory ? "category" : "furnishings", id.c_str(),
                 static_cast<int>(listed.size()));
    return listed;
}

std::vector<const ObjectInformation*> DatabaseManager::getObjectsFromCategory(const std::string& id) const {
    return listObjects(id, true);
}

std::vector<const ObjectInformation*> DatabaseManager::getObjectsFromFurnishing(const std::string& id) const {
    return listObjects(id, false);
}

std::vector<MaterialInformation>
DatabaseManager::getMaterialsFromCategory(const std::string& categoryId) const {
    std::vector<MaterialInformation> listed;
    for (const MaterialInformation& material : materials_)
        if (material.categoryId == categoryId) listed.push_back(material);
    // These two ignore the order column; the reversal puts the last table row first.
    if (categoryId == "FavoritesMaterials" || categoryId == "RecentMaterials")
        std::reverse(listed.begin(), listed.end());
    else
        std::stable_sort(listed.begin(), listed.end(),
                         [](const auto& a, const auto& b) { return a.order < b.order; });
    return listed;
}

std::vector<const ObjectInformation*> DatabaseManager::getObjectsBySearch(const std::string& text,
                                                                          const std::string& categoryId) {
    const std::string folded = utilities::foldForSearch(text);
    const TagInformation* tag = findTag(tags_, folded);
    // The tree by furnishing files its objects by furnishingId: searched by categoryId,
    // as the tree by room is, it would never find anything.
    const bool byFurnishing = isInFurnishingTree(categoryId);
    const std::vector<std::string> searched = byFurnishing
                                                  ? searchedCategoryIds(categoryId, kFurnishingRoot, false)
                                                  : searchedCategoryIds(categoryId, kObjectRoot, true);
    std::vector<const ObjectInformation*> found;
    // The index pairs each object with its folded title, so objects_ and objectSearchTexts_ must
    // keep the same order and length; sorting only one would match the wrong titles.
    for (size_t i = 0; i < objects_.size(); ++i) {
        const ObjectInformation& object = *objects_[i];
        const std::string& filedUnder = byFurnishing ? object.furnishingId : object.categoryId;
        if (!std::binary_search(searched.begin(), searched.end(), filedUnder)) continue;
        // One test covers title and tag, so an object matching both is found once. An empty folded
        // text is contained in every title and returns all objects of the searched categories.
        if (objectSearchTexts_[i].find(folded) != std::string::npos || (tag && object.hasTag(tag->key)))
            found.push_back(&object);
    }
    std::stable_sort(found.begin(), found.end(), [byFurnishing](const auto* a, const auto* b) {
        return byFurnishing ? a->furnishingOrder < b->furnishingOrder : a->order < b->order;
    });
    return found;
}

std::vector<MaterialInformation> DatabaseManager::getMaterialsBySearch(const std::string& text,
                                                                       const std::string& categoryId) {
    // Folded like the material ids it is compared with, so that "ÉRABLE" finds
    // "erable_clair" (lowering ASCII letters alone leaves "É" unmatched).
    const std::string folded = utilities::foldForSearch(text);
    // Materials count as content in both trees, and the tree by room is the one used here to
    // decide which children are listed.
    const std::vector<std::string> searched = searchedCategoryIds(categoryId, kMaterialRoot, true);
    std::vector<MaterialInformation> found;
    for (size_t i = 0; i < materials_.size(); ++i) {
        const MaterialInformation& material = materials_[i];
        if (!std::binary_search(searched.begin(), searched.end(), material.categoryId)) continue;
        // Only the id is compared; unlike the object search, tags play no part. The folded ids
        // share their index with materials_.
        if (materialSearchTexts_[i].find(folded) != std::string::npos) found.push_back(material);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return found;
}

} // namespace core
