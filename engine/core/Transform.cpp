/*
 * Treats each node's local placement as the source and derives the world placement from it on
 * demand. Setters write local values and mark the subtree; a later world read rebuilds the stale
 * ancestors from the top down and then the node itself. World setters work backwards, turning a
 * world value into a local one through the parent's current placement. Parent changes are checked
 * here, carried out by the World, and followed by a correction of the local values when the world
 * placement is to stay.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
// Work lists for walking a tree without recursion (trees may be thousands deep). Each walk uses
// the part above the size it found, so a walk started inside another one leaves it intact.
thread_local std::vector<Transform*> t_markStack;
thread_local std::vector<const Transform*> t_rebuildChain;
} // namespace

std::unique_ptr<Transform> Transform::FromComponent(std::unique_ptr<Component> component) {
    auto* transform = dynamic_cast<Transform*>(component.get());
    if (transform == nullptr) {
        return nullptr;
    }
    // Ownership moves only after the cast has succeeded; on the early return `component` still
    // owns the object and frees it.
    component.release();
    return std::unique_ptr<Transform>(transform);
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    m_localPosition = position;
    MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Kept at unit length, because RebuildSelf turns it into a matrix that is a pure rotation only
    // for a unit quaternion.
    m_localRotation = glm::normalize(rotation);
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    m_localScale = scale;
    MarkChanged();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::ToEuler(LocalRotation());
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_localRotation = math::FromEuler(degrees);
    MarkChanged();
}

void Transform::MarkChanged() {
    // Ten writes between two reads therefore walk the subtree once.
    if (m_dirty) {
        return;
    }
    m_dirty = true;
    if (m_children.empty()) {
        return;
    }
    std::vector<Transform*>& stack = t_markStack;
    const std::size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        const Transform* node = stack.back();
        stack.pop_back();
        for (Transform* child : node->m_children) {
            // When UpdateLocal calls a setter, the node is clean but its children are still dirty,
            // so the walk ends at this level.
            if (!child->m_dirty) {
                child->m_dirty = true;
                if (!child->m_children.empty()) {
                    stack.push_back(child);
                }
            }
        }
    }
}

void Transform::Rebuild() const {
    if (m_parent == nullptr || !m_parent->m_dirty) {
        RebuildSelf();
        return;
    }
    std::vector<const Transform*>& chain = t_rebuildChain;
    const std::size_t base = chain.size();
    // With a above b above c, all dirty, a read of c pushes c, b, a and pops them as a, b, c, so
    // each node finds its parent already rebuilt.
    for (const Transform* node = this; node != nullptr && node->m_dirty; node = node->m_parent) {
        chain.push_back(node);
    }
    while (chain.size() > base) {
        const Transform* node = chain.back();
        chain.pop_back();
        node->RebuildSelf();
    }
}

// Needs a clean parent: the parent's cached values are read directly, without a refresh.
void Transform::RebuildSelf() const {
    if (m_computesLocal) {
        // Clean while the hook runs, so that its reads of local values do not start another rebuild;
        // the subtree stays dirty. Transforms are only made as non-const objects, so it may write.
        m_dirty = false;
        const_cast<Transform*>(this)->UpdateLocal();
    }
    const glm::mat3 rotation = glm::mat3_cast(m_localRotation);
    // Scaling the rotation's columns and putting the position in the fourth gives translation *
    // rotation * scale without multiplying three matrices.
    const glm::mat4 local(glm::vec4(rotation[0] * m_localScale.x, 0.0f),
                          glm::vec4(rotation[1] * m_localScale.y, 0.0f),
                          glm::vec4(rotation[2] * m_localScale.z, 0.0f), glm::vec4(m_localPosition, 1.0f));
    if (m_parent != nullptr) {
        m_localToWorld = m_parent->m_localToWorld * local;
        // Normalized at each level, so that rounding errors do not build up down a deep tree.
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        m_lossyScale = m_parent->m_lossyScale * m_localScale;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    m_hasInverse = false;
    // Counts rebuilds, not real differences: setting the same position again also raises it at the
    // next read.
    ++m_version;
    // Cleared again at the end, because local setters called by UpdateLocal have marked the node
    // through MarkChanged.
    m_dirty = false;
}

void Transform::SetPosition(const glm::vec3& position) {
    // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) becomes the
    // local (2, 0, 0).
    m_localPosition = m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position;
    MarkChanged();
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    // World is parent * local, so local is inverse(parent) * world; quaternion products do not
    // commute, so the order matters.
    m_localRotation =
        m_parent != nullptr ? glm::normalize(glm::inverse(m_parent->Rotation()) * world) : world;
    MarkChanged();
}

glm::vec3 Transform::EulerAngles() const {
    return math::ToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::FromEuler(degrees));
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Has to come before the flag is tested: a rebuild clears m_hasInverse, and testing first
    // could return the inverse of an older placement.
    const glm::mat4& localToWorld = LocalToWorldMatrix();
    if (!m_hasInverse) {
        m_worldToLocal = glm::inverse(localToWorld);
        m_hasInverse = true;
    }
    return m_worldToLocal;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Uses the rotation alone, so scale does not change the vector's length and position plays no
// part.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

void Transform::Translate(const glm::vec3& delta) {
    SetPosition(Position() + delta);
}

void Transform::Rotate(const glm::vec3& degrees) {
    // The new turn is multiplied on the right to act in the object's own frame; on the left it
    // would turn about the parent's axes.
    m_localRotation = glm::normalize(LocalRotation() * math::FromEuler(degrees));
    MarkChanged();
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    const glm::vec3 direction = worldPoint - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(direction) > math::kNormalizeEpsilon) {
        SetRotation(math::LookRotation(direction, up));
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // A childless node cannot have the new parent below it, so the walk up is skipped.
    if (parent == this || (parent != nullptr && !m_children.empty() && parent->IsChildOf(*this))) {
        Log::Error("[Transform] - Cannot parent \"" + GetGameObject().Name() +
                   "\" under itself or its own child.");
        return;
    }
    GameObject& object = GetGameObject();
    if (parent != nullptr && parent->GetGameObject().IsTemplate() != object.IsTemplate()) {
        Log::Error("[Transform] - Cannot mix template and scene objects in one tree: \"" + object.Name() +
                   "\".");
        return;
    }
    glm::vec3 worldPosition(0.0f);
    glm::quat worldRotation(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 worldScale(1.0f);
    // Read before the detach; afterwards the same calls would answer for the new parent.
    if (keepWorld) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }

    World& world = object.GetWorld();
    world.DetachFromParent(*this);
    world.AttachToParent(*this, parent);

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = m_parent != nullptr ? m_parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) {
            // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of 0
            // cannot be divided by, so the world value is used as it is.
            m_localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        }
        // The loop wrote m_localScale without its setter, so the mark is made here.
        MarkChanged();
    }
    if (!object.IsTemplate()) {
        // Being active depends on the ancestors, so it is worked out again for the new place; a
        // root counts as having an active parent.
        world.RefreshActive(object, m_parent == nullptr || m_parent->GetGameObject().ActiveInHierarchy());
    }
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent != nullptr) {
        t = t->m_parent;
    }
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const World& world = GetGameObject().GetWorld();
    const std::vector<Transform*>& siblings = m_parent != nullptr ? m_parent->m_children : world.m_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // An object that is not in the list also gets 0, so 0 alone does not prove that it comes
    // first.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    World& world = GetGameObject().GetWorld();
    if (m_parent == nullptr && !GetGameObject().m_isRoot) {
        return;
    }
    std::vector<Transform*>& siblings = m_parent != nullptr ? m_parent->m_children : world.m_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) {
        return;
    }
    siblings.erase(it);
    // Clamped after the removal: of 4 siblings 3 remain, so 0 to 3 are valid and 3 means the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Far past the end; the clamp in SetSiblingIndex brings it back to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes one name per turn and follows the first child that matches, without going back. If two
// children are named "arm" and only the second has a "hand", "arm/hand" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves the start, and that gives null, not this node.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// The walk begins at the node itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

std::string Transform::Path() const {
    // Sized first and filled from the end, so a deep path costs one pass, not one copy per level.
    std::size_t size = 0;
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        size += t->GetGameObject().Name().size() + (t == this ? 0 : 1);
    }
    // Filled with separators, so only names need copying: a, bc and d take 1 + 3 + 2 = 6
    // characters, and "d" goes to 5, "bc" to 2 and "a" to 0.
    std::string path(size, '/');
    std::size_t end = size;
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        const std::string& name = t->GetGameObject().Name();
        end -= name.size();
        path.replace(end, name.size(), name);
        // At the root `end` is 0, and stepping back once more would wrap the unsigned value.
        if (end > 0) {
            --end;
        }
    }
    return path;
}

} // namespace engine
