// The one include of the OpenGL ES 3.0 API; the renderer uses nothing beyond what WebGL 2 offers.
#pragma once

#include <GLES3/gl3.h>
