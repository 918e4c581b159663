/*
 * Registers the component whose inline pointer handlers maintain the Pressed flag.
 */
#include "ui/UIPresser.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_COMPONENT(UIPresser, "UIPresser");
