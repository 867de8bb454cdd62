// The storey's indices by id, one beside each list of elements with ids.
//
// An entry holds the first element listed under its id and how many are listed under it.
// Lists only grow at their end and keep their order when an element leaves, so a new
// element never becomes the first of its id, and when the first one leaves while others
// remain, the next one listed after it takes its place. The no-id value is an id like the
// others here: a search of the list finds the first element without id (a wall piece in
// `elements`), and so does the index.

#include <algorithm>
#include <iterator>

#include "Architecture/Annotations/Comment.h"
#include "Architecture/Annotations/Wire.h"
#include "Architecture/Element.h"
#include "Architecture/Objects/Object.h"
#include "Architecture/Rooms/Room.h"
#include "Architecture/Storey.h"
#include "Architecture/Walls/Node.h"
#include "Architecture/Walls/NodeList.h"
#include "Platform/Assert.h"

namespace arch {

template <typename E> void Storey::IdIndex<E>::append(List& list, E* element) {
    list.push_back(element);
    enter(element);
}

template <typename E> bool Storey::IdIndex<E>::erase(List& list, E* element) {
    const std::vector<E*>& value = list.mutableValue();
    auto found = std::find(value.rbegin(), value.rend(), element);
    if (found == value.rend()) return false;
    auto at = list.erase(std::next(found).base());
    if (element != nullptr) forget(element, value, static_cast<std::size_t>(at - value.begin()));
    return true;
}

template <typename E> E* Storey::IdIndex<E>::find(Id id) const {
    auto found = entries_.find(id);
    return found != entries_.end() ? found->second.first : nullptr;
}

template <typename E> void Storey::IdIndex<E>::enter(E* element) {
    Entry& entry = entries_[element->id()];
    if (entry.count++ == 0) entry.first = element;
}

template <typename E>
void Storey::IdIndex<E>::forget(E* element, const std::vector<E*>& list, std::size_t position) {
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

template class Storey::IdIndex<Element>;
template class Storey::IdIndex<Room>;
template class Storey::IdIndex<Object>;
template class Storey::IdIndex<Wire>;
template class Storey::IdIndex<Comment>;
template class Storey::IdIndex<Node>;
template class Storey::IdIndex<NodeList>;

} // namespace arch
