#pragma once
// Whole-file reads and writes of the save files in the writable directory.
// Names are used as they stand ("data\\GameData" is one file name).

// A new buffer with the whole file (caller deletes it with delete[]), or null: missing,
// not a regular file, larger than any save or unreadable (logged). A file that is there
// but refused is first moved aside (KeepRefusedSave), so no later write loses it.
// The size goes to *size when given.
char* readDataToFile(const char* name, long* size = nullptr);
// Replaces the file (temporary file, then rename; mode 0600). 1 written, 0 not.
int WriteFileToData(const char* name, void* data, long length);

// A save the game cannot use keeps its bytes next to it, "<name>.refused" (or
// ".refused.2" to ".refused.9" when taken), mode 0600; only the copy's name is logged.
// The first form moves the file itself aside; the second writes a copy of bytes in hand.
// 1 kept, 0 not (logged).
int KeepRefusedSave(const char* name);
int KeepRefusedSave(const char* name, const void* data, long length);
