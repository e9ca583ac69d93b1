#pragma once
// A fixture of the floors check.
