/*
 * Registers the mask's component type under the name "RectMask".
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Reflection.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(RectMask, "RectMask");

} // namespace engine::ui
