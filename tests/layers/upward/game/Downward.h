// A game header that includes only layers below it.
#include "engine/core/World.h"
#include <framework/core/Singleton.h>
