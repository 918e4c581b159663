// Copying live objects and templates with their reflected fields.
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

// Builds the tree and carries over the plain members, but leaves reflected fields to CopyDetached:
// a reference may point at a node not copied yet. `remap` collects original to copy, `pairs` the
// components whose fields are still to be copied. It recurses once per tree level.
GameObject& World::CopyNode(const GameObject& original, Transform* parent, bool asTemplate, RemapTable& remap,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    const Transform& originalTransform = original.GetTransform();
    const ComponentType* kind = nullptr;
    std::unique_ptr<Transform> kindCopy;
    // typeid of a reference gives the dynamic type, so this holds only for a subclass of
    // Transform. If its type is not registered, `kind` stays null, and the copy's transform is
    // plain and gets no field pass.
    if (typeid(originalTransform) != typeid(Transform)) {
        kind = registry.Find(typeid(originalTransform));
        if (kind != nullptr) {
            kindCopy = Transform::FromComponent(kind->create());
        } else {
            Log::Error("[World] - \"" + original.Name() + "\" has a transform of an unregistered kind, " +
                       originalTransform.TypeName() +
                       ", which a copy cannot carry; the copy gets a plain one.");
        }
    }
    GameObject& copy = CreateDetached(original.Name(), asTemplate, std::move(kindCopy));
    copy.m_tag = original.m_tag;
    copy.m_layer = original.m_layer;
    copy.m_lookOnly = original.m_lookOnly;
    // Written directly, so no activation step runs here; those wait for Adopt.
    copy.m_activeSelf = original.m_activeSelf;
    copy.m_components.reserve(original.m_components.size());
    Transform& transform = copy.GetTransform();
    transform.m_children.reserve(original.GetTransform().m_children.size());
    transform.m_localPosition = original.GetTransform().LocalPosition();
    transform.m_localRotation = original.GetTransform().LocalRotation();
    transform.m_localScale = original.GetTransform().LocalScale();
    // The local values were written straight to the members, so the change has to be announced by
    // hand.
    transform.MarkChanged();
    if (parent != nullptr) {
        AttachToParent(transform, parent);
    }
    // Object and transform are both mapped, since a reference may name either.
    remap.map[&original] = &copy;
    remap.map[&original.GetTransform()] = &transform;
    if (kind != nullptr) {
        pairs.emplace_back(&originalTransform, &transform);
    }

    for (const auto& component : original.m_components) {
        // CreateDetached has already made the copy's transform.
        if (component.get() == original.m_transform) {
            continue;
        }
        const Component& source = *component;
        const ComponentType* type = registry.Find(typeid(source));
        if (type == nullptr) {
            Log::Error("[World] - \"" + original.Name() + "\" has a component of an unregistered type, " +
                       component->TypeName() + ", which a copy cannot carry.");
            continue;
        }
        auto created = type->create();
        Component* target = created.get();
        target->m_gameObject = &copy;
        target->m_enabled = component->m_enabled;
        copy.m_components.push_back(std::move(created));
        remap.map[component.get()] = target;
        pairs.emplace_back(component.get(), target);
    }
    for (const Transform* child : original.GetTransform().Children()) {
        CopyNode(child->GetGameObject(), &transform, asTemplate, remap, pairs);
    }
    return copy;
}

GameObject& World::CopyDetached(const GameObject& original, bool asTemplate, RemapTable& remap) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& copy = CopyNode(original, nullptr, asTemplate, remap, pairs);
    const TypeRegistry& registry = TypeRegistry::Instance();
    // Runs once the whole tree is mapped: if A refers to a later sibling B, A's copy can now find
    // B's copy.
    for (const auto& [source, target] : pairs) {
        const ComponentType* type = registry.Find(typeid(*source));
        // `type` cannot be null: CopyNode makes pairs only for types the registry found.
        for (const FieldInfo* field : registry.AllFields(*type)) {
            field->copy(*source, *target, remap);
        }
        if (target == &target->GetGameObject().GetTransform()) {
            // The fields of a transform kind were written behind its setters.
            target->GetGameObject().GetTransform().MarkChanged();
        }
    }
    return copy;
}

GameObject& World::Clone(const GameObject& original, Transform* parent, RemapTable* remap) {
    RemapTable local;
    GameObject& copy = CopyDetached(original, false, remap != nullptr ? *remap : local);
    Transform& transform = copy.GetTransform();
    // A live original copied to the root takes its world position and rotation as local ones, so
    // it appears in the same place: a child at x 2 under an unrotated, unscaled parent at x 10
    // gives a copy at x 12. The scale stays the local one. Templates keep their local values.
    if (parent == nullptr && !original.IsTemplate()) {
        transform.m_localPosition = original.GetTransform().Position();
        transform.m_localRotation = original.GetTransform().Rotation();
        transform.MarkChanged();
    }
    // Last, because the lifecycle steps it runs must see the finished fields and placement.
    Adopt(copy, parent);
    return copy;
}

// Clones the whole object with its subtree, then looks up the counterpart. The result is null when
// the component's type is not registered, though the cloned object still exists.
Component* World::CloneFor(const Component& component, Transform* parent) {
    RemapTable remap;
    Clone(component.GetGameObject(), parent, &remap);
    auto it = remap.map.find(&component);
    return it == remap.map.end() ? nullptr : static_cast<Component*>(it->second);
}

} // namespace engine
