// Creating objects, placing them in the tree, the type index, and the create/enable/disable steps.
#include "engine/core/World.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace detail {
int NextIndexSlot() {
    static int next = 0;
    return next++;
}
} // namespace detail

// Makes an object that m_objects owns but that no sibling list holds yet; Adopt or AttachToParent
// gives it its place in the tree.
GameObject& World::CreateDetached(std::string name, bool isTemplate, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> object(
        new GameObject(*this, std::move(name), isTemplate, std::move(transform)));
    GameObject& ref = *object;
    m_objects.emplace(ref.GetInstanceID(), std::move(object));
    return ref;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    GameObject& object = CreateDetached(std::move(name), false);
    Adopt(object, parent);
    return object;
}

// Places the object first and runs its steps second, so that OnCreate and OnEnable find it in the
// tree and in the type index. A null parent counts as active.
void World::Adopt(GameObject& root, Transform* parent) {
    AttachToParent(root.GetTransform(), parent);
    RefreshActive(root, parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
}

// Does not take the transform out of an old sibling list: one that already has a place must go
// through DetachFromParent first, or two lists would hold it. A template without a parent enters
// no list.
void World::AttachToParent(Transform& transform, Transform* parent, int index) {
    transform.MarkChanged();
    GameObject& object = transform.GetGameObject();
    std::vector<Transform*>* siblings = nullptr;
    if (parent != nullptr) {
        transform.m_parent = parent;
        siblings = &parent->m_children;
    } else if (!object.IsTemplate()) {
        object.m_isRoot = true;
        siblings = &m_roots;
    } else {
        return;
    }
    // With three siblings, index 1 makes the transform second; 3, -1 and 7 all put it last.
    if (index < 0 || index > static_cast<int>(siblings->size())) {
        siblings->push_back(&transform);
    } else {
        siblings->insert(siblings->begin() + index, &transform);
    }
    const GameObject* above = parent != nullptr ? &parent->GetGameObject() : nullptr;
    // Leaving a parent does not clear m_inScene, so an object moved within the scene is not
    // indexed twice. Index itself does not look for duplicates.
    if (!object.m_inScene && (above == nullptr || above->m_inScene)) {
        JoinScene(object);
    }
    // What is put under an object that is being destroyed goes with it.
    if (above != nullptr && above->m_doomed && !object.m_doomed) {
        // Doom lists the subtree for freeing; the raised count makes DestroyMarked run the destroy
        // steps again before it frees anything.
        Doom(object);
        ++m_doomChanges;
    }
}

// Leaves the transform with neither a parent nor a place among the roots, but its scene membership
// and active state stay as they were.
void World::DetachFromParent(Transform& transform) {
    transform.MarkChanged();
    GameObject& object = transform.GetGameObject();
    std::vector<Transform*>* siblings = nullptr;
    if (transform.m_parent != nullptr) {
        siblings = &transform.m_parent->m_children;
    } else if (object.m_isRoot) {
        siblings = &m_roots;
    }
    if (siblings != nullptr) {
        std::erase(*siblings, &transform);
    }
    transform.m_parent = nullptr;
    object.m_isRoot = false;
}

void World::RefreshActive(GameObject& root, bool parentActive) {
    if (root.m_isTemplate) {
        return;
    }
    const StepGuard guard(*this);
    // Depth first without recursion: each entry is an object to bring in line with its parent's
    // state. Entries above `base` belong to this walk, so a walk started by a step stacks its own.
    const std::size_t base = m_activationStack.size();
    m_activationStack.push_back({&root.GetTransform(), nullptr, parentActive});
    while (m_activationStack.size() > base) {
        const ActivationEntry entry = m_activationStack.back();
        m_activationStack.pop_back();
        // A step run earlier in this walk may have moved the object elsewhere.
        if (entry.parent != nullptr && entry.transform->m_parent != entry.parent) {
            continue;
        }
        GameObject& object = entry.transform->GetGameObject();
        const bool active = entry.parentActive && object.m_activeSelf;
        // The branch below is taken to be in line already. Under a parent switched on, an object
        // with m_activeSelf false stays inactive and its children get no steps.
        if (active == object.m_activeInHierarchy) {
            continue;
        }
        // Set before the steps run, so that OnComponentAttached and any nested walk see the new
        // state.
        object.m_activeInHierarchy = active;
        // Steps may add components or children, or switch the object back; walk what was there
        // when the change began, and stop once the change is undone. Components added meanwhile
        // have had their steps from the add.
        const std::size_t count = object.m_components.size();
        for (std::size_t i = 0; i < count && object.m_activeInHierarchy == active; ++i) {
            Component& component = *object.m_components[i];
            if (active) {
                if (!component.m_created) {
                    component.m_created = true;
                    component.OnCreate();
                }
                // OnCreate may have disabled the component, marked it for destruction or switched
                // the object off, so all three are looked at afterwards.
                if (component.m_enabled && !component.m_markedForDestroy && object.m_activeInHierarchy) {
                    MakeLive(component);
                }
            } else {
                MakeDormant(component);
            }
        }
        if (object.m_activeInHierarchy != active) {
            continue;
        }
        // The children as they are now, the first on top.
        const std::vector<Transform*>& children = entry.transform->m_children;
        // Pushed last to first because the stack pops from its end: children A, B, C go on as C,
        // B, A, and A's branch is done before B.
        for (std::size_t i = children.size(); i-- > 0;) {
            m_activationStack.push_back({children[i], entry.transform, active});
        }
    }
}

// m_live is set before OnEnable, so a nested call does not run the step twice. The transform is
// turned away here and gets neither OnEnable nor an update registration.
void World::MakeLive(Component& component) {
    if (component.m_live || &component == component.m_gameObject->m_transform) {
        return;
    }
    component.m_live = true;
    component.OnEnable();
    RegisterForUpdate(component);
}

// Does nothing for a component that is not live, so callers need not check. The component keeps
// its place in the update lists until FreeDoomed takes it out.
void World::MakeDormant(Component& component) {
    if (!component.m_live) {
        return;
    }
    component.m_live = false;
    component.OnDisable();
}

void World::RegisterForUpdate(Component& component) {
    // Registration outlasts being disabled, so switching a component off and on neither duplicates
    // it in the lists nor moves it.
    if (!component.m_inUpdateList) {
        component.m_inUpdateList = true;
        if (component.m_steps & detail::kHasUpdate) {
            m_updateList.push_back(&component);
        }
        if (component.m_steps & detail::kHasLateUpdate) {
            m_lateList.push_back(&component);
        }
    }
    if (!component.m_started) {
        m_startQueue.push_back(&component);
    }
}

// On an inactive object no step runs; m_created stays false and RefreshActive runs OnCreate when
// the object comes on. Outside the scene, indexing is left to JoinScene.
void World::OnComponentAttached(Component& component) {
    GameObject& object = component.GetGameObject();
    if (object.m_inScene) {
        Index(component);
    }
    // On an active object the newcomer still gets OnCreate, but the mark keeps it from OnEnable.
    // The counted change makes DestroyMarked run RunDoomSteps again, which calls its OnDestroy.
    if (object.m_doomed) {
        component.m_markedForDestroy = true;
        component.m_doomed = true;
        ++m_doomChanges;
    }
    if (!object.m_activeInHierarchy) {
        return;
    }
    const StepGuard guard(*this);
    component.m_created = true;
    component.OnCreate();
    if (component.m_enabled && !component.m_markedForDestroy && object.m_activeInHierarchy) {
        MakeLive(component);
    }
}

// Builds the bucket by a scan on first use; Index and FreeDoomed keep it current. Later calls
// ignore `match`, so a slot must come with the same one each time. The bucket is held by pointer,
// so its address survives a resize of m_buckets.
const detail::IndexBucket& World::Bucket(int slot, void* (*match)(Component&)) const {
    const auto at = static_cast<std::size_t>(slot);
    if (at < m_buckets.size() && m_buckets[at]) {
        return *m_buckets[at];
    }
    if (at >= m_buckets.size()) {
        m_buckets.resize(at + 1);
    }
    m_buckets[at] = std::make_unique<detail::IndexBucket>();
    detail::IndexBucket& bucket = *m_buckets[at];
    bucket.match = match;
    for (const auto& [id, object] : m_objects) {
        if (!object->m_inScene) {
            continue;
        }
        for (const auto& component : object->m_components) {
            if (void* typed = match(*component)) {
                bucket.entries.push_back({detail::IndexKey(*component), component.get(), typed});
            }
        }
    }
    std::sort(bucket.entries.begin(), bucket.entries.end(),
              [](const detail::IndexEntry& a, const detail::IndexEntry& b) { return a.key < b.key; });
    m_bucketList.push_back(&bucket);
    // The cached masks know nothing of the new bucket: a type with mask 1 from the first bucket
    // may now need 3.
    m_bucketMatches.clear();
    return bucket;
}

void World::JoinScene(GameObject& root) {
    VisitSubtree(root, [this](GameObject& object) {
        object.m_inScene = true;
        for (const auto& component : object.m_components) {
            Index(*component);
        }
        return true;
    });
}

void World::Index(Component& component) const {
    if (m_bucketList.empty()) {
        return;
    }
    // The first component of a type is tried against the buckets and the matches kept as bits;
    // later ones of that type reuse them. Buckets from kMaskedBuckets on have no bit and are asked
    // directly below.
    auto [known, added] = m_bucketMatches.try_emplace(&typeid(component), 0);
    if (added) {
        for (std::size_t b = 0; b < m_bucketList.size() && b < kMaskedBuckets; ++b) {
            if (m_bucketList[b]->match(component) != nullptr) {
                known->second |= std::uint64_t{1} << b;
            }
        }
    }
    const std::uint64_t key = detail::IndexKey(component);
    auto insert = [key, &component](detail::IndexBucket& bucket, void* typed) {
        auto& entries = bucket.entries;
        // Newcomers usually belong at the end; otherwise find their place.
        auto at =
            entries.empty() || entries.back().key < key
                ? entries.end()
                : std::upper_bound(entries.begin(), entries.end(), key,
                                   [](std::uint64_t k, const detail::IndexEntry& e) { return k < e.key; });
        entries.insert(at, {key, &component, typed});
        ++bucket.changes;
    };
    // Each turn clears the lowest set bit: mask 10 (binary 1010) gives bucket 1, then 8 gives
    // bucket 3, then 0 ends the loop. The typed pointer belongs to this one component, so match is
    // called for it again.
    for (std::uint64_t mask = known->second; mask != 0; mask &= mask - 1) {
        detail::IndexBucket& bucket = *m_bucketList[static_cast<std::size_t>(std::countr_zero(mask))];
        insert(bucket, bucket.match(component));
    }
    for (std::size_t b = kMaskedBuckets; b < m_bucketList.size(); ++b) {
        if (void* typed = m_bucketList[b]->match(component)) {
            insert(*m_bucketList[b], typed);
        }
    }
}

} // namespace engine
