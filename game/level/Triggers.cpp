/*
 * Turns trigger entries into game events and slides a transform forward frame by frame. Obstacle
 * and FinishLine pass over colliders without the player tag and report through the shared event
 * manager, so neither needs to know who listens. MoveForward sends nothing; it reads the game
 * manager's state each update to decide whether to move.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"
#include "game/flow/Consts.h"
#include "game/flow/EGameEventTypes.h"
#include "game/flow/MainGameManager.h"
#include "game/level/FinishLine.h"
#include "game/level/MoveForward.h"
#include "game/level/Obstacle.h"

ENGINE_REGISTER_COMPONENT(Obstacle, "Obstacle");
ENGINE_REGISTER_COMPONENT(FinishLine, "FinishLine");
ENGINE_REGISTER_COMPONENT(MoveForward, "MoveForward");

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(Consts::Tag::Player)) {
        Zor::Singleton<Zor::Event::EventManager>::Instance().SendEvent(MainGame_OnHitByObstacle);
    }
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    if (m_isTrigger || !other.GetGameObject().CompareTag(Consts::Tag::Player)) {
        return;
    }
    // Set before the event goes out, so that an entry raised while it is being handled cannot
    // report a second finish.
    m_isTrigger = true;
    Zor::Singleton<Zor::Event::EventManager>::Instance().SendEvent(MainGame_OnLandingFinish, true);
}

void MoveForward::Reflect(engine::TypeBuilder<MoveForward>& t) {
    t.Field(ENGINE_FIELD(StartMove))
        .Field(ENGINE_FIELD(Speed))
        .Field(ENGINE_FIELD(SpeedRatio))
        .Field(ENGINE_FIELD(UseWorldDirection))
        .Field(ENGINE_FIELD(UseNegativeDirection))
        .Field(ENGINE_FIELD(m_objectTransform));
}

void MoveForward::OnCreate() {
    if (!m_objectTransform) {
        m_objectTransform = GetTransform();
    }
}

void MoveForward::OnUpdate() {
    // Fetched anew each update, since the moved transform may belong to another object and be gone
    // by now.
    engine::Transform* moved = m_objectTransform.Get();
    if (moved == nullptr || !StartMove) {
        return;
    }
    if (const MainGameManager* game = MainGameManager::Instance();
        game != nullptr && !game->InGameState(MainGameManager::GAME_STATE::PLAYING)) {
        return;
    }
    glm::vec3 direction = moved->Forward();
    if (UseWorldDirection) {
        direction = UseNegativeDirection ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    // Scaling by frame time keeps the speed independent of the frame rate: at speed 5 and ratio 1,
    // a frame of 0.02 seconds moves 0.1 units.
    moved->Translate(direction * engine::Time::DeltaTime() * GetSpeed());
}
