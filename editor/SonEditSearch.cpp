// The editor engine's search state (see SonEditSearch.h).
#include "editor/SonEditSearch.h"
