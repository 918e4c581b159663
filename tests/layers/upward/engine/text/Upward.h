// A text header that reaches up into the renderer, which sits above it inside the engine.
#include "engine/render/UiBatch.h"
