// A UI toolkit header that reaches across to the platform, a module of its own tier.
#include "engine/platform/Platform.h"
