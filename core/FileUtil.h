#pragma once
// Whole-file reads and writes of the save files in the writable directory.
// Names are used as they stand ("data\\GameData" is one file name).

// A new buffer with the whole file (caller deletes it with delete[]), or null: missing,
// not a regular file, or larger than any save (logged).
// The size goes to *size when given.
char* readDataToFile(const char* name, long* size = nullptr);
// Replaces the file (temporary file, then rename; mode 0600). 1 written, 0 not.
int WriteFileToData(const char* name, void* data, long length);
