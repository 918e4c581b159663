// The world's index of scene components by type, and the allocation-free view that walks one type.
#pragma once

#include "engine/core/Checks.h"
#include "engine/core/GameObject.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

// Which indexed components a walk visits.
enum class ComponentFilter {
    All,              // on any scene object, active or not
    Active,           // on objects active in the hierarchy
    ActiveAndEnabled, // on active objects, and enabled themselves
};

namespace detail {

// A small number per queried type, so that its bucket is found without hashing.
int NextIndexSlot();
template <class T>
int IndexSlot() {
    static const int slot = NextIndexSlot();
    return slot;
}

// The component as a T, or null; T may be any base or interface of the component's type.
template <class T>
void* MatchAs(Component& component) {
    return dynamic_cast<T*>(&component);
}

struct IndexEntry {
    std::uint64_t key; // the object's instance id in the high half, the component's in the low half
    Component* component;
    void* typed; // the component as the bucket's type
};

// Every scene component that matches one queried type, in key order.
struct IndexBucket {
    void* (*match)(Component&) = nullptr;
    std::vector<IndexEntry> entries;
    // Bumped by every insertion and removal, so that a walk can tell that the index changed under it.
    std::uint64_t changes = 0;
    // How many entries a scan of the scene gives the bucket, as the world's validation last counted.
    std::size_t scanned = 0;
};

inline std::uint64_t IndexKey(const Component& component) {
    return (static_cast<std::uint64_t>(component.GetGameObject().GetInstanceID()) << 32) |
           static_cast<std::uint32_t>(component.GetInstanceID());
}

inline bool Passes(const Component& component, ComponentFilter filter) {
    switch (filter) {
    case ComponentFilter::All:
        return true;
    case ComponentFilter::Active:
        return component.GetGameObject().ActiveInHierarchy();
    case ComponentFilter::ActiveAndEnabled:
        return component.IsActiveAndEnabled();
    }
    return false;
}

} // namespace detail

// A walk over the indexed components of T (see World::Each). The index of T must not change while
// the walk goes on: no component of T joins the scene, and no destruction step runs; debug builds
// stop when it does.
template <class T>
class ComponentView {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        T* operator*() const {
            Check();
            return static_cast<T*>(m_bucket->entries[m_index].typed);
        }
        Iterator& operator++() {
            ++m_index;
            Skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return m_index >= m_bucket->entries.size(); }

    private:
        friend class ComponentView;
        Iterator(const detail::IndexBucket& bucket, ComponentFilter filter)
            : m_bucket(&bucket), m_filter(filter), m_changes(bucket.changes) {
            Skip();
        }
        void Skip() {
            Check();
            const auto& entries = m_bucket->entries;
            while (m_index < entries.size() && !detail::Passes(*entries[m_index].component, m_filter)) {
                ++m_index;
            }
        }
        void Check() const {
            ENGINE_CHECK(m_bucket->changes == m_changes, "[World] - The components of " + TypeNameOf<T>() +
                                                             " changed while a walk over them went on.");
        }

        const detail::IndexBucket* m_bucket = nullptr;
        std::size_t m_index = 0;
        ComponentFilter m_filter = ComponentFilter::All;
        std::uint64_t m_changes = 0;
    };

    ComponentView(const detail::IndexBucket& bucket, ComponentFilter filter)
        : m_bucket(&bucket), m_filter(filter) {}
    Iterator begin() const { return Iterator(*m_bucket, m_filter); }
    std::default_sentinel_t end() const { return {}; }
    // How many components of T the scene holds, whatever the filter.
    std::size_t IndexedCount() const { return m_bucket->entries.size(); }

private:
    const detail::IndexBucket* m_bucket;
    ComponentFilter m_filter;
};

} // namespace engine
