// A header of an engine folder that the tiers do not list yet.
#include "engine/core/Log.h"
