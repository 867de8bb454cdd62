// The storey's lists of elements and their indices by id.
//
// An entry holds the first element listed under its id and how many are listed under it.
// Lists only grow at their end and keep their order when an element leaves, so a new
// element never becomes the first of its id, and when the first one leaves while others
// remain, the next one listed after it takes its place. The no-id value is an id like the
// others here: a search of the list finds the first element without id (a wall piece
// among all the elements), and so does the index.

#include "Architecture/StoreyElementList.h"

#include <algorithm>
#include <iterator>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Platform/Assert.h"

namespace arch {

template <typename E> void StoreyElementList<E>::append(E* element) {
    this->mutableValue().push_back(element);
    enter(element);
    this->changed();
}

template <typename E> bool StoreyElementList<E>::erase(E* element) {
    std::vector<E*>& list = this->mutableValue();
    auto found = std::find(list.rbegin(), list.rend(), element);
    if (found == list.rend()) return false;
    auto at = list.erase(std::next(found).base());
    if (element != nullptr) forget(element, static_cast<std::size_t>(at - list.begin()));
    this->changed();
    return true;
}

template <typename E> void StoreyElementList<E>::clear() {
    if (this->value().empty()) return;
    this->mutableValue().clear();
    entries_.clear();
    this->changed();
}

template <typename E> E* StoreyElementList<E>::find(Id id) const {
    auto found = entries_.find(id);
    return found != entries_.end() ? found->second.first : nullptr;
}

template <typename E> void StoreyElementList<E>::enter(E* element) {
    Entry& entry = entries_[element->id()];
    if (entry.count++ == 0) entry.first = element;
}

template <typename E> void StoreyElementList<E>::forget(E* element, std::size_t position) {
    const std::vector<E*>& list = this->value();
    const Id id = element->id();
    auto found = entries_.find(id);
    if (found == entries_.end()) {
        // Its id changed while it was listed: the index is made again from the list, so
        // that no entry keeps pointing at it once it is deleted.
        entries_.clear();
        for (E* listed : list)
            if (listed != nullptr) enter(listed);
        VMR_ASSERT_VOID(false, "element %u left its storey under another id than it was listed with",
                        static_cast<unsigned>(id.value()));
    }
    Entry& entry = found->second;
    if (--entry.count == 0) {
        entries_.erase(found);
        return;
    }
    if (entry.first != element) return;
    // The first one left: the next with its id comes after where it stood.
    auto next = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(position), list.end(),
                             [id](E* listed) { return listed != nullptr && listed->id() == id; });
    if (next != list.end())
        entry.first = *next;
    else
        entries_.erase(found);
}

template class StoreyElementList<Element>;
template class StoreyElementList<Room>;
template class StoreyElementList<Object>;
template class StoreyElementList<Wire>;
template class StoreyElementList<Comment>;
template class StoreyElementList<Node>;
template class StoreyElementList<NodeList>;

} // namespace arch
