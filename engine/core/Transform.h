// Placement of a scene object: parent, ordered children, local and world position, rotation, scale.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// The world placement is cached. Every write (a setter here, or a parent change by the world)
// marks the node and its subtree dirty; a world query rebuilds only the dirty nodes on the way up
// to the first clean ancestor. Marking stops at nodes that are dirty already, since a dirty node's
// subtree is always dirty too.
//
// Kinds: an object may carry a subclass as its transform (see World::CreateGameObject<TKind>).
// Registered like a component (ENGINE_REGISTER_COMPONENT), a kind can be named in content and is
// kept, with its reflected fields, by copies. A transform of any kind gets no lifecycle steps.
// A kind that computes its local values itself, such as a layout rectangle, constructs the base
// with `ComputesLocal{}`, overrides UpdateLocal and calls MarkChanged from its own setters.
class Transform : public Component {
public:
    Transform() = default;

    // Takes a freshly made component that is a transform kind; null, with the component freed,
    // when it is not one.
    static std::unique_ptr<Transform> FromComponent(std::unique_ptr<Component> component);

    const glm::vec3& LocalPosition() const {
        RefreshLocal();
        return m_localPosition;
    }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const {
        RefreshLocal();
        return m_localRotation;
    }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const {
        RefreshLocal();
        return m_localScale;
    }
    void SetLocalScale(const glm::vec3& scale);
    // Degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }
    void SetPosition(const glm::vec3& position);
    const glm::quat& Rotation() const {
        Refresh();
        return m_worldRotation;
    }
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The product of the local scales up to the root; exact only without rotated non-uniform scale.
    const glm::vec3& LossyScale() const {
        Refresh();
        return m_lossyScale;
    }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorldMatrix() const {
        Refresh();
        return m_localToWorld;
    }
    // Inverted on first use after each change, then kept.
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    // Changes whenever this node's world placement may have changed, through any ancestor too:
    // a reader keeps the number it last saw and skips the node while it stays the same. Numbers are
    // per node, so compare only numbers read from the same transform.
    std::uint64_t Version() const {
        Refresh();
        return m_version;
    }
    // Marks this node and its subtree for rebuild. Setters do it; call it after writing placement
    // state another way (the reflected fields of a kind, for instance).
    void MarkChanged();

    // Moves by `delta` in world space.
    void Translate(const glm::vec3& delta);
    // Turns by Euler angles in degrees about the object's own axes.
    void Rotate(const glm::vec3& degrees);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));

    Transform* Parent() const { return m_parent; }
    // With `keepWorld` the world placement stays and the local values change; without, the
    // local values stay. A parent inside this object's own subtree is refused.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    // Names from the root down, separated by '/'.
    std::string Path() const;

protected:
    struct ComputesLocal {};
    explicit Transform(ComputesLocal) : m_computesLocal(true) {}

    // For kinds built with ComputesLocal: runs when the cached placement is rebuilt because this
    // node or an ancestor changed (so at most once per change, and only when something reads it),
    // after the parent is rebuilt and before this node's matrix is. It brings the local values up
    // to date from its own fields and the parent's, through the local setters. While it runs the
    // node's own world placement still reads as before the change.
    virtual void UpdateLocal() {}

private:
    friend class World;
    friend struct detail::InvariantBreaker;

    void Refresh() const {
        if (m_dirty) {
            Rebuild();
        }
    }
    void RefreshLocal() const {
        if (m_computesLocal && m_dirty) {
            Rebuild();
        }
    }
    void Rebuild() const;
    void RebuildSelf() const;

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::mat4 m_worldToLocal{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_lossyScale{1.0f};
    mutable std::uint64_t m_version = 0;
    mutable bool m_dirty = true;
    mutable bool m_hasInverse = false;
    bool m_computesLocal = false;
};

} // namespace engine
