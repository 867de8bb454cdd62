#pragma once
// The base of every reactive property: the stored ones (BasicProperty and its
// container forms) and the computed ones (Property, DirtySlotProperty, through
// PropertyDirty). A property is a member object of its owner, which constructs it
// with a pointer to itself and destroys it with itself.
//
// The dependency graph is kept as links stored twice: a read property holds one
// link per reader in its listener vector, and the reader (always a computed
// property) holds the matching link in its dependency vector (LinkVectors, which keep
// a lone link in place). Each link carries the
// position of its partner, so either side removes the edge in constant time.
//
// Reading a property is not const: a read records itself as a dependency of the binding
// being evaluated, and a computed property may evaluate on it. So a member function that
// reads properties is not const either, even when it changes nothing its caller can see;
// casting the constness away to read one hides a dependency edge from whoever holds the
// const reference.
//
// Main thread only: nothing here locks.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace utilities {

class IProperty;
class PropertyDirty;

// One edge of the dependency graph as seen from one side.
struct PropertyLink {
    // The property at the other end of the edge.
    IProperty* other;
    // Position of the partner link inside the other property's vector.
    std::uint64_t index;
};

// The links of one side of a property. Most properties that have links at all have one
// (a value read by a single binding): that one is kept in place, where the property's
// other fields already brought its cache line in, and costs no heap block. From the second
// link on they live in a heap array that grows by doubling and is kept until the property
// goes, as a vector's would. The same size as a std::vector. Main thread only.
class LinkVector {
public:
    LinkVector() : one_{nullptr, 0} {}
    ~LinkVector() {
        if (capacity_ > 1) ::operator delete(heap_);
    }
    LinkVector(const LinkVector&) = delete;
    LinkVector& operator=(const LinkVector&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    PropertyLink& operator[](std::size_t i) { return data()[i]; }
    const PropertyLink& operator[](std::size_t i) const { return data()[i]; }
    PropertyLink& back() { return data()[size_ - 1]; }
    const PropertyLink& back() const { return data()[size_ - 1]; }
    const PropertyLink* begin() const { return data(); }
    const PropertyLink* end() const { return data() + size_; }

    void push_back(const PropertyLink& link) {
        if (size_ == capacity_) grow();
        data()[size_++] = link;
    }
    void pop_back() { --size_; }
    // Keeps the storage, as a vector's clear does.
    void clear() { size_ = 0; }

private:
    PropertyLink* data() { return capacity_ > 1 ? heap_ : &one_; }
    const PropertyLink* data() const { return capacity_ > 1 ? heap_ : &one_; }
    void grow();

    union {
        PropertyLink one_;
        PropertyLink* heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
};
static_assert(sizeof(LinkVector) == sizeof(std::vector<PropertyLink>),
              "a link vector costs no more than a vector");

// One entry of the evaluation stack: a computed property whose binding is running.
// While `notificationDepth` is not 0 the property is announcing its new value
// (marking its listeners, running its change member), and reads made meanwhile are
// not recorded as its dependencies.
struct EvaluationEntry {
    PropertyDirty* property;
    std::uint8_t notificationDepth;
};

// The process-wide stack of computed properties being evaluated, innermost on top.
// Empty at start (constant-initialised, so it exists before any property) and kept
// until the process ends; its capacity is reserved up front and never released.
extern std::vector<EvaluationEntry> evaluationStack;

class IProperty {
public:
    // The freshness of a value. Stored properties are always Clean; computed ones
    // move through all four (see PropertyDirty).
    enum class State : std::uint8_t { Uninitialized = 0, Dirty = 1, MaybeDirty = 2, Clean = 3 };

    // Removes every listener link from the listeners' dependency vectors. Derived
    // classes mark their listeners Dirty before this runs.
    virtual ~IProperty();

    IProperty(const IProperty&) = delete;
    IProperty& operator=(const IProperty&) = delete;

    // Brings the value up to date (computed properties); stored properties do nothing.
    virtual void evaluate() = 0;
    // True while this property's evaluation runs (the guard against reading a
    // dependency that is itself mid-evaluation).
    virtual bool isEvaluating() const = 0;
    // A diagnostic tag: the platform's type name of a pointer to the concrete class.
    virtual const char* typeName() const = 0;
    // The same string as typeName.
    virtual const char* typeId() const = 0;

    // Records that the computed property on top of the evaluation stack depends on
    // this one. Does nothing when the stack is empty, when the top entry is
    // announcing its value, or when that property was already the last reader.
    // Defined in PropertyDirty.h, which every concrete property includes.
    inline void registerRead();

    // The computed properties that read this one during their last evaluation.
    const LinkVector& listeners() const { return listeners_; }

protected:
    static constexpr std::uint8_t kStateMask = 0x3;
    static constexpr std::uint8_t kEvaluatingBit = 0x4;

    explicit IProperty(State initial) : stateByte_(static_cast<std::uint8_t>(initial)) {}

    // `setDirty` on every listener, in listener order.
    void markListenersDirty();

    bool isClean() const { return (stateByte_ & kStateMask) == static_cast<std::uint8_t>(State::Clean); }

    // Bits 0-1: the state; bit 2: evaluating. Only computed properties change it; it
    // sits here so that a reader checking its dependencies sees a stored or clean
    // one without a virtual call.
    std::uint8_t stateByte_;
    // Computed properties only, while their binding runs: the number of dependency
    // links confirmed by the reads so far (see PropertyDirty::recordRead); 0 otherwise.
    // Kept here, in the padding after the state byte, so that it costs no space.
    std::uint32_t readCursor_ = 0;

private:
    friend class PropertyDirty;

    // Removes listener link `position`; the link moved into its place has its
    // partner's index updated.
    void removeListenerAt(std::uint64_t position);

    LinkVector listeners_;
};

// Mixin for owners: the no-op change member `emptySlot` that a property names when
// its owner has nothing to do on a change (every container property uses it).
// Owners that do not derive from it declare their own `void emptySlot() {}`.
class PropertyOwner {
public:
    void emptySlot() {}
};

} // namespace utilities
