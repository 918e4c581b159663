// An engine header that reaches up into the UI layer, which the layer check must refuse.
#include "ui/Window.h"
