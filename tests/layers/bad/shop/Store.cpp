// A fixture of the floors check: one scene folder reaching into another.
#include "core/Link.h"
#include "lobby/Lobby.h"
