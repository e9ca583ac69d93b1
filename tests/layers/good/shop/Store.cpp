// A fixture of the floors check: a scene that includes only floors below it.
#include "core/App.h"
