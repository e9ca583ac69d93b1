#pragma once
// A fixture of the floors check.
#include "engine/Node.h"
