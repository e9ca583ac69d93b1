#pragma once
// A fixture of the floors check: the ground floor.
struct Node {};
