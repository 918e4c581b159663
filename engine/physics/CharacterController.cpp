#include "engine/physics/CharacterController.h"

#include "engine/core/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController, "CharacterController");

namespace {
constexpr int kSlideIterations = 4;
constexpr int kPushIterations = 4;
constexpr float kMinMove = 1e-5f;
// How far past the skin a surface still counts as touched: moves end a skin away from what they
// hit, and a sweep ending exactly at a surface does not see it.
constexpr float kContactSlack = 0.01f;
// How far a step may rise above the step offset and still be climbed: what the measure of its
// height can be off by.
constexpr float kStepSlack = 1e-3f;
// How far past a contact the surface under it is looked for.
constexpr float kEdgeProbe = 0.02f;
// A contact normal within about 8 degrees of the surface under it is on that surface, not an edge.
constexpr float kSameSurface = 0.99f;
} // namespace

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    ReflectCollider(t);
    t.Field("Radius", &CharacterController::m_radius)
        .NonNegative()
        .Field("Height", &CharacterController::m_height)
        .NonNegative()
        .Field("SkinWidth", &CharacterController::m_skinWidth)
        .Field("StepOffset", &CharacterController::m_stepOffset)
        .Field("SlopeLimit", &CharacterController::m_slopeLimit);
}

ColliderShape CharacterController::WorldShape() const {
    return ScaledCapsule(m_radius, m_height, GetTransform().LossyScale());
}

CollisionFlags CharacterController::Move(const glm::vec3& delta) {
    PhysicsSystem* physics = PhysicsSystem::Of(*this);
    if (physics == nullptr) {
        return CollisionFlags::None;
    }
    // Things may have moved since the last step (tweens, other movers): see them where they are.
    physics->Sync();
    const glm::vec3 start = physics->BodyCentre(*this);
    const glm::vec3 from = Depenetrate(*physics, start);

    const bool walking = glm::length(glm::vec2(delta.x, delta.z)) > kMinMove;
    const float stepUp = m_grounded && walking ? std::max(0.0f, m_stepOffset) : 0.0f;
    CollisionFlags flags = CollisionFlags::None;
    Landing landing;
    glm::vec3 end = Passes(*physics, from, delta, stepUp, flags, landing);
    // A grounded capsule rests a skin above what it stands on: step heights count from there.
    const float ground = from.y - WorldShape().size.y * 0.5f - m_skinWidth;
    const float rise = landing.height - ground;
    if (stepUp > 0.0f && (landing.steep || rise > stepUp + kStepSlack ||
                          (rise <= kStepSlack && TooHighWithinSkin(*physics, end, delta, ground + stepUp)))) {
        // The step led onto a slope too steep to stand on, onto something higher than a step, or
        // back down to the ground beside something the lifted capsule passed over: walk as if
        // there were no step.
        flags = CollisionFlags::None;
        end = Passes(*physics, from, delta, 0.0f, flags, landing);
    }

    Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + (end - start));
    // The contact tests left the body where they last tried it.
    physics->Sync(*this);
    m_grounded = HasFlag(flags, CollisionFlags::Below);
    return flags;
}

glm::vec3 CharacterController::Passes(PhysicsSystem& physics, glm::vec3 position, const glm::vec3& delta,
                                      float stepUp, CollisionFlags& flags, Landing& landing) const {
    // Up by the step (and any upward motion), across, then down by the step (and any fall).
    const float startY = position.y;
    const float rise = stepUp + std::max(delta.y, 0.0f);
    if (rise > 0.0f) {
        position = Slide(physics, position, {0.0f, rise, 0.0f}, Pass::Up, flags, landing);
    }
    const float lifted = position.y - startY;
    const glm::vec3 across(delta.x, 0.0f, delta.z);
    if (across != glm::vec3(0.0f)) {
        position = Slide(physics, position, across, Pass::Side, flags, landing);
    }
    const float drop = std::min(lifted, stepUp) + std::max(-delta.y, 0.0f);
    if (drop > 0.0f) {
        position = Slide(physics, position, {0.0f, -drop, 0.0f}, Pass::Down, flags, landing);
    }
    return position;
}

glm::vec3 CharacterController::Slide(PhysicsSystem& physics, glm::vec3 position, glm::vec3 motion, Pass pass,
                                     CollisionFlags& flags, Landing& landing) const {
    const float walkable = static_cast<float>(math::Cos(static_cast<double>(m_slopeLimit) * math::kDeg2Rad));
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < kMinMove) {
            break;
        }
        const glm::vec3 direction = motion / length;
        // Looks a skin further than the move, so that a move ending close to a surface also stops
        // a skin short of it.
        const float reach = length + m_skinWidth + kContactSlack;
        const auto hit = physics.Sweep(*this, position, position + direction * reach);
        if (!hit) {
            position += motion;
            break;
        }
        const float travel = std::clamp(hit->fraction * reach - m_skinWidth, 0.0f, length);
        position += direction * travel;
        motion -= direction * travel;
        glm::vec3 normal = hit->normal;
        // A rounded foot meets an edge at a slant, so the surface just past the contact decides:
        // landing on an edge stands on it, walking into one is walking into a wall (steps are
        // climbed by the step offset, not by rolling over them). It is looked up only when the
        // contact's own normal leaves the answer open.
        switch (pass) {
        case Pass::Up:
            flags = flags | CollisionFlags::Above;
            return position;
        case Pass::Down: {
            flags = flags | CollisionFlags::Below;
            // A rounded foot landing on an edge touches it below the top (edges are rounded by the
            // shapes' margin), so the top just past the contact is the height it stepped onto.
            const auto surface = SurfaceUnder(physics, *hit, position);
            landing.height = std::max(landing.height, surface ? surface->point.y : hit->point.y);
            if (normal.y >= walkable || (surface && surface->normal.y >= walkable)) {
                return position;
            }
            landing.steep = true;
            break;
        }
        case Pass::Side: {
            bool ground = false;
            if (normal.y >= walkable) {
                const auto surface = SurfaceUnder(physics, *hit, position);
                ground = surface && glm::dot(surface->normal, normal) > kSameSurface;
            }
            flags = flags | (ground ? CollisionFlags::Below : CollisionFlags::Sides);
            if (!ground) {
                // Too steep to climb: push against it as against a wall.
                normal = math::Normalize(glm::vec3(normal.x, 0.0f, normal.z));
                if (normal == glm::vec3(0.0f)) {
                    return position;
                }
            }
            break;
        }
        }
        motion -= normal * glm::dot(motion, normal);
    }
    return position;
}

bool CharacterController::TooHighWithinSkin(PhysicsSystem& physics, const glm::vec3& centre,
                                            const glm::vec3& delta, float highest) const {
    // The descent keeps a skin below the capsule only: a step too high to climb, whose edge the
    // lifted capsule was carried over, can be left nearer than that ahead of it.
    const glm::vec3 ahead = math::Normalize(glm::vec3(delta.x, 0.0f, delta.z));
    const float reach = m_skinWidth - kContactSlack;
    if (reach <= 0.0f) {
        return false;
    }
    const auto hit = physics.Sweep(*this, centre, centre + ahead * reach);
    if (!hit) {
        return false;
    }
    const auto surface = SurfaceUnder(physics, *hit, centre);
    return !surface || surface->point.y > highest + kStepSlack;
}

std::optional<PhysicsSystem::Hit> CharacterController::SurfaceUnder(PhysicsSystem& physics,
                                                                    const PhysicsSystem::Hit& hit,
                                                                    const glm::vec3& centre) const {
    const glm::vec3 outward =
        math::Normalize(glm::vec3(hit.point.x - centre.x, 0.0f, hit.point.z - centre.z));
    const glm::vec3 probe = hit.point + outward * kEdgeProbe;
    const glm::vec3 reach(0.0f, kEdgeProbe * 2.0f, 0.0f);
    return physics.Raycast(probe + reach, probe - reach, &GetTransform());
}

glm::vec3 CharacterController::Depenetrate(PhysicsSystem& physics, glm::vec3 position) const {
    for (int i = 0; i < kPushIterations; ++i) {
        const auto overlap = physics.DeepestPenetration(*this, position);
        if (!overlap) {
            break;
        }
        position += overlap->normal * (overlap->depth + m_skinWidth);
    }
    return position;
}

} // namespace engine
