// The one include of the OpenGL ES 3.0 API; nothing beyond what WebGL 2 offers is used.
#pragma once

#include <GLES3/gl3.h>
