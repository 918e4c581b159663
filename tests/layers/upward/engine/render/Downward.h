// A renderer header that includes only modules below it and its own.
#include "engine/core/World.h"
#include "engine/platform/Gl.h"
#include "engine/render/UiBatch.h"
#include "engine/text/GlyphPage.h"
#include "engine/ui/Canvas.h"
