#pragma once
// Asset root and writable directory. File names are used literally:
// "data\\GameData" is one file name with a backslash in it.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::files {

void setAssetRoot(const std::string& dir);
const std::string& assetRoot();  // ends in "/" (or empty: current directory)

void setWritableDir(const std::string& dir);
const std::string& writableDir();  // always ends in "/"

// Asset-relative path to a full path. An absolute path is returned as it is.
std::string assetPath(const std::string& relative);

// No table, save or picture of the game comes near this; a larger file is refused.
constexpr size_t kMaxFileBytes = size_t{16} << 20;

enum class ReadResult { Ok, Missing, Refused, Failed };
// Whole-file read of a regular file of at most `maxBytes`. Anything else (a folder, a
// device, a larger file) is Refused with a log line; a missing file is not logged.
ReadResult readRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = kMaxFileBytes);

// Whole-file reads as above; false when the file is missing, refused or unreadable.
bool readAsset(const std::string& relative, std::vector<uint8_t>& out);
bool readFile(const std::string& path, std::vector<uint8_t>& out);
bool exists(const std::string& path);

// Atomic replace: writes a fresh temporary file beside `path` (mode 0600 whatever lay
// there before), syncs it, renames it over `path` and syncs the folder.
bool writeFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace eng::files
