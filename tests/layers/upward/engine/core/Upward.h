// An engine header that reaches up into the game's UI layer, which the layer check must refuse.
#include "ui/Window.h"
