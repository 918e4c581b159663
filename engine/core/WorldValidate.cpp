// The world's check of its own bookkeeping: lists, type buckets, parent links, destruction.
#include "engine/core/World.h"

#include <algorithm>
#include <bit>

namespace engine {

// Reports and repairs nothing; an empty result means that no check found a problem. The order
// counts: ValidateObjects works out the totals and each bucket's `scanned`, which the later checks
// compare against.
std::vector<std::string> World::Validate() const {
    std::vector<std::string> problems;
    // The systems first: a bucket their checks make is then checked in the same pass.
    for (const auto& system : m_systems) {
        system->Validate(problems);
    }
    const ValidationCounts counts = ValidateObjects(problems);
    ValidateLists(problems, counts);
    ValidateBuckets(problems);
    ValidateTree(problems, counts);
    return problems;
}

World::ValidationCounts World::ValidateObjects(std::vector<std::string>& problems) const {
    // FreeDoomed empties all three lists, so between destruction steps nothing may be left in
    // them.
    if (!m_doomedObjects.empty() || !m_doomedComponents.empty() || !m_doomedRoots.empty()) {
        problems.push_back("[World] - The destruction step left doomed objects or components behind.");
    }
    m_checkQueued.clear();
    for (const Handle<Object>& queued : m_destroyQueue) {
        if (const Object* object = queued.Get()) {
            m_checkQueued.push_back(object);
        }
    }
    // Sorted by address for the binary search in `queued`. Handles whose object is gone were left
    // out above, and an object queued twice does the search no harm.
    std::sort(m_checkQueued.begin(), m_checkQueued.end());
    auto queued = [this](const Object& object) {
        return std::binary_search(m_checkQueued.begin(), m_checkQueued.end(), &object);
    };
    // Destroying an object takes its subtree as it is at the end of the frame.
    auto waits = [&queued](const GameObject& object) {
        // Looks at the object itself and then at each ancestor: with A queued and C under B under
        // A, the climb from C passes B and finds A. A marked object that no longer sits below
        // anything queued fails this.
        for (const Transform* t = object.m_transform; t != nullptr; t = t->m_parent) {
            if (queued(t->GetGameObject())) {
                return true;
            }
        }
        return false;
    };
    // The scan below only adds to these totals, so those of an earlier pass must go first.
    for (detail::IndexBucket* bucket : m_bucketList) {
        bucket->scanned = 0;
    }

    ValidationCounts counts;
    for (const auto& [id, object] : m_objects) {
        counts.inScene += object->m_inScene ? 1 : 0;
        if (object->m_doomed) {
            problems.push_back("[World] - \"" + object->Name() +
                               "\" outlived the destruction step it was doomed in.");
        } else if (object->m_markedForDestroy && !waits(*object)) {
            problems.push_back("[World] - \"" + object->Name() +
                               "\" is marked for destruction, but no destruction waits for it.");
        }
        for (const auto& component : object->m_components) {
            // Each component is registered once; the lists hold the registered ones with the step.
            if (component->m_inUpdateList) {
                // A disabled component still counts, since MakeDormant leaves it registered. One
                // with both steps adds to both totals.
                counts.updates += (component->m_steps & detail::kHasUpdate) != 0 ? 1 : 0;
                counts.lates += (component->m_steps & detail::kHasLateUpdate) != 0 ? 1 : 0;
            }
            // Components outside the scene are not indexed, so counting them would make a good
            // bucket look too short.
            if (object->m_inScene) {
                for (std::uint64_t mask = BucketMask(*component); mask != 0; mask &= mask - 1) {
                    ++m_bucketList[static_cast<std::size_t>(std::countr_zero(mask))]->scanned;
                }
                for (std::size_t b = kMaskedBuckets; b < m_bucketList.size(); ++b) {
                    m_bucketList[b]->scanned += m_bucketList[b]->match(*component) != nullptr ? 1 : 0;
                }
            }
            // A component of a doomed object is not named here, as the object's own message covers
            // it. The test for marks below leaves out components of marked objects for the same
            // reason.
            if (component->m_doomed && !object->m_doomed) {
                problems.push_back("[World] - " + component->ToString() +
                                   " outlived the destruction step it was doomed in.");
            } else if (component->m_markedForDestroy && !object->m_markedForDestroy && !queued(*component) &&
                       !waits(*object)) {
                problems.push_back("[World] - " + component->ToString() +
                                   " is marked for destruction, but no destruction waits for it.");
            }
        }
    }
    return counts;
}

// The masks are worked out here and not read from m_bucketMatches, so a wrong mask there shows up
// as a bucket whose size does not fit. Buckets without a bit are counted by ValidateObjects
// itself.
std::uint64_t World::BucketMask(Component& component) const {
    // A component's dynamic type decides which buckets it matches, so each type is matched once;
    // the masks stay good until a bucket is added.
    if (m_checkTypesBuckets != m_bucketList.size()) {
        m_checkTypes.clear();
        m_checkTypesBuckets = m_bucketList.size();
    }
    const std::type_info* type = &typeid(component);
    // Gives either the type's entry or the place where it belongs, so inserting there keeps
    // m_checkTypes sorted by address.
    auto known = std::lower_bound(m_checkTypes.begin(), m_checkTypes.end(), type,
                                  [](const auto& entry, const std::type_info* t) { return entry.first < t; });
    if (known == m_checkTypes.end() || known->first != type) {
        std::uint64_t mask = 0;
        for (std::size_t b = 0; b < m_bucketList.size() && b < kMaskedBuckets; ++b) {
            if (m_bucketList[b]->match(component) != nullptr) {
                mask |= std::uint64_t{1} << b;
            }
        }
        // Inserting may move the storage, so the returned iterator replaces the old one.
        known = m_checkTypes.insert(known, {type, mask});
    }
    return known->second;
}

// The test of each entry finds what does not belong in a list; the comparison of sizes finds what
// the entries alone cannot show.
void World::ValidateLists(std::vector<std::string>& problems, const ValidationCounts& counts) const {
    auto check = [&problems](const std::vector<Component*>& list, std::size_t registered, const char* name) {
        for (const Component* component : list) {
            const GameObject& object = component->GetGameObject();
            if (component->m_doomed || object.m_doomed) {
                problems.push_back(std::string("[World] - The ") + name + " list holds " +
                                   component->ToString() + ", which is doomed.");
            } else if (object.m_isTemplate || !object.m_inScene || !component->m_inUpdateList) {
                problems.push_back(std::string("[World] - The ") + name + " list holds " +
                                   component->ToString() +
                                   ", which is not a registered component of a scene object.");
            }
        }
        // With five components registered and four listed, one is missing; six listed means a
        // surplus, such as one entered twice.
        if (list.size() != registered) {
            problems.push_back(std::string("[World] - The ") + name + " list holds " +
                               std::to_string(list.size()) + " components; the world has " +
                               std::to_string(registered) + " registered for it.");
        }
    };
    check(m_updateList, counts.updates, "update");
    check(m_lateList, counts.lates, "late update");
}

void World::ValidateBuckets(std::vector<std::string>& problems) const {
    // A bucket in strict key order whose every entry is a matching scene component, as many as the
    // scan found, holds what a fresh scan would give it, in the same order.
    for (std::size_t b = 0; b < m_bucketList.size(); ++b) {
        const detail::IndexBucket& bucket = *m_bucketList[b];
        auto report = [&](const std::string& what) {
            problems.push_back("[World] - Type bucket " + std::to_string(b) + " " + what);
        };
        // The first bad entry ends the check of its bucket, so one bucket gives at most one
        // message and its size is then not compared.
        bool sound = true;
        for (std::size_t i = 0; i < bucket.entries.size() && sound; ++i) {
            const detail::IndexEntry& entry = bucket.entries[i];
            const Component& component = *entry.component;
            // The null test is needed by itself: match gives null for a component of the wrong
            // type, and a null `typed` would compare equal to that.
            if (!component.GetGameObject().m_inScene || component.m_doomed ||
                entry.key != detail::IndexKey(component) || entry.typed == nullptr ||
                entry.typed != bucket.match(*entry.component)) {
                report("holds " + component.ToString() + ", which a scan of the scene does not give it.");
                sound = false;
            } else if (i > 0 && bucket.entries[i - 1].key >= entry.key) {
                // Equal keys fail too, which catches a component entered twice: keys 3, 7, 7 are
                // reported at the second 7.
                report("is out of creation order at " + component.ToString() + ".");
                sound = false;
            }
        }
        // By now every entry belongs and none is repeated, so an equal size means that nothing is
        // missing.
        if (sound && bucket.entries.size() != bucket.scanned) {
            report("holds " + std::to_string(bucket.entries.size()) +
                   " components where a scan of the scene finds " + std::to_string(bucket.scanned) + ".");
        }
    }
}

// Walks down from m_roots with an explicit stack and compares how many objects it reached with the
// number in the scene.
void World::ValidateTree(std::vector<std::string>& problems, const ValidationCounts& counts) const {
    m_checkStack.clear();
    for (const Transform* root : m_roots) {
        const GameObject& object = root->GetGameObject();
        if (root->m_parent != nullptr) {
            problems.push_back("[World] - The root \"" + object.Name() + "\" has a parent.");
        } else if (!object.m_isRoot || !object.m_inScene || object.m_isTemplate) {
            problems.push_back("[World] - The root \"" + object.Name() + "\" is not a scene root.");
        }
        m_checkStack.push_back(root);
    }
    // Every scene object is reached once from the roots when each child's parent lists it.
    std::size_t reached = 0;
    // A loop in the child lists would keep the walk going forever. With ten objects in the world
    // it stops once eleven have been reached, which is already too many.
    while (!m_checkStack.empty() && reached <= m_objects.size()) {
        const Transform* transform = m_checkStack.back();
        m_checkStack.pop_back();
        ++reached;
        for (const Transform* child : transform->m_children) {
            if (child->m_parent != transform) {
                problems.push_back("[World] - \"" + child->GetGameObject().Name() + "\" is listed under \"" +
                                   transform->GetGameObject().Name() + "\", which is not its parent.");
            }
            // Pushed even when its parent link is wrong, so that it is counted and the objects
            // below it are still checked.
            m_checkStack.push_back(child);
        }
    }
    if (reached == counts.inScene) {
        return;
    }
    // Only a broken tree pays for naming what is missing from it.
    for (const auto& [id, object] : m_objects) {
        // An object without a parent is looked for among the roots. Just the top of a lost branch
        // is named: if A does not list B, then C, which B does list, gets no message.
        const Transform* parent = object->m_transform->m_parent;
        const std::vector<Transform*>& siblings = parent != nullptr ? parent->m_children : m_roots;
        if (object->m_inScene &&
            std::find(siblings.begin(), siblings.end(), object->m_transform) == siblings.end()) {
            problems.push_back("[World] - \"" + object->Name() + "\" is not listed by " +
                               (parent != nullptr ? "its parent \"" + parent->GetGameObject().Name() + "\"."
                                                  : std::string("the roots.")));
        }
    }
    // A surplus means that an object was reached more than once or that one outside the scene
    // hangs in the tree. A shortfall gets no total here; the search above looks for its cause.
    if (reached > counts.inScene) {
        problems.push_back("[World] - The tree reaches " + std::to_string(reached) +
                           " objects from the roots; " + std::to_string(counts.inScene) +
                           " are in the scene.");
    }
}

} // namespace engine
