/*
 * Asks the current UI system to cast at the pointer's position and returns the hits it collects.
 */
#include "engine/input/Input.h"
#include "framework/utils/ZorGameUtility.h"

namespace Zor::Utils {

std::vector<engine::ui::RaycastResult> ZorGameUtility::GetEventSystemRaycastResults() {
    std::vector<engine::ui::RaycastResult> results;
    engine::ui::UiSystem::Current().RaycastAll(engine::Input::PointerPosition(), results);
    return results;
}

} // namespace Zor::Utils
