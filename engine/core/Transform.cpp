#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::SetLocalRotation(const glm::quat& rotation) {
    m_localRotation = glm::normalize(rotation);
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::ToEuler(m_localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_localRotation = math::FromEuler(degrees);
}

glm::vec3 Transform::Position() const {
    return m_parent != nullptr ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    m_localPosition = m_parent != nullptr ? m_parent->InverseTransformPoint(position) : position;
}

glm::quat Transform::Rotation() const {
    return m_parent != nullptr ? glm::normalize(m_parent->Rotation() * m_localRotation) : m_localRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    m_localRotation =
        m_parent != nullptr ? glm::normalize(glm::inverse(m_parent->Rotation()) * world) : world;
}

glm::vec3 Transform::EulerAngles() const {
    return math::ToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::FromEuler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return m_parent != nullptr ? m_parent->LossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    return m_parent != nullptr ? m_parent->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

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
    m_localRotation = glm::normalize(m_localRotation * math::FromEuler(degrees));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
    const glm::vec3 direction = worldPoint - Position();
    if (glm::length(direction) > math::kNormalizeEpsilon) {
        SetRotation(math::LookRotation(direction, up));
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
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
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    World& world = object.GetWorld();
    world.DetachFromParent(*this);
    world.AttachToParent(*this, parent);

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = m_parent != nullptr ? m_parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) {
            m_localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        }
    }
    if (!object.IsTemplate()) {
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
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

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
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

std::string Transform::Path() const {
    std::string path = GetGameObject().Name();
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

} // namespace engine
