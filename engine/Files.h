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

// Whole-file reads; false when the file is missing or unreadable.
bool readAsset(const std::string& relative, std::vector<uint8_t>& out);
bool readFile(const std::string& path, std::vector<uint8_t>& out);
bool exists(const std::string& path);

// Atomic replace: writes a temporary file beside `path` (mode 0600), then renames it over.
bool writeFileAtomic(const std::string& path, const void* data, size_t size);

}  // namespace eng::files
