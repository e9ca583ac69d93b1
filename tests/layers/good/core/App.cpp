// A fixture of the floors check: includes that run down or stay in the module.
#include "core/App.h"
#include "engine/Node.h"
#include "support/Anything.h"
