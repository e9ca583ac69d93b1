// A fixture of the floors check: core reaching up into the server link.
#include "core/Link.h"
#include "net/Socket.h"
