#include "core/FileUtil.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {
// Far above the largest save the game writes; a bigger "save" is no save of ours.
constexpr size_t kMaxSaveBytes = size_t{1} << 20;

char* readWhole(const char* name, long* size, const char* who, const char* openFail) {
  if (size) *size = 0;
  std::string path = eng::files::writableDir() + name;
  std::vector<uint8_t> bytes;
  switch (eng::files::readRegularFile(path, bytes, kMaxSaveBytes)) {
    case eng::files::ReadResult::Ok: break;
    case eng::files::ReadResult::Failed:
      eng::log("%s file reading error", who);
      return nullptr;
    default:  // missing, or refused with its own line
      eng::log("%s", openFail);
      return nullptr;
  }
  char* buf = new (std::nothrow) char[bytes.empty() ? 1 : bytes.size()];
  if (!buf) {
    eng::log("%s memory error", who);
    return nullptr;
  }
  if (!bytes.empty()) memcpy(buf, bytes.data(), bytes.size());
  if (size) *size = static_cast<long>(bytes.size());
  return buf;
}

int writeWhole(const char* name, void* data, long length) {
  if (length < 0 || (!data && length > 0)) return 0;
  std::string path = eng::files::writableDir() + name;
  return eng::files::writeFileAtomic(path, data, static_cast<size_t>(length)) ? 1 : 0;
}
}  // namespace

char* readDataToFile(const char* name, long* size) { return readWhole(name, size, "Util::readDataToFile()", "Util::readDataToFile(1) file open fail!!"); }
int WriteFileToData(const char* name, void* data, long length) { return writeWhole(name, data, length); }


char* Tav::Util::ReadDataToFile(const char* name, long* size) {
  return readWhole(name, size, "Tav::Util::ReadDataToFile()", "Tav::Util::ReadDataToFile() file open fail!!");
}
int Tav::Util::writeFileToData(const char* name, void* data, long length) { return writeWhole(name, data, length); }
