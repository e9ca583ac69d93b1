/*
 * Reads and writes whole save files in the writable directory and keeps unusable ones under a
 * spare name. The public readers and writers are thin wrappers around readWhole and writeWhole;
 * the two reader names differ only in their log texts. A file that exists but cannot be read is
 * moved aside during the read itself, so the caller just sees null.
 */
#include "core/FileUtil.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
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

// Bounds the search and so the number of copies kept per save name.
constexpr int kRefusedCopies = 9;

std::string pathOf(const std::string& name) { return eng::files::writableDir() + name; }

// The first free "<name>.refused[.N]"; the last one is reused when all are taken.
std::string refusedName(const char* name) {
  // Tries "x.refused", then "x.refused.2" up to "x.refused.9". If all exist, the loop ends with
  // the ninth name still in pick, and that copy gets replaced.
  std::string pick;
  for (int n = 1; n <= kRefusedCopies; ++n) {
    pick = std::string(name) + ".refused" + (n == 1 ? "" : "." + std::to_string(n));
    // lstat does not follow links, so even a dangling link counts as a taken name.
    struct stat st;
    if (lstat(pathOf(pick).c_str(), &st) != 0) break;
  }
  return pick;
}

char* readWhole(const char* name, long* size, const char* who, const char* openFail) {
  if (size) *size = 0;
  std::string path = pathOf(name);
  std::vector<uint8_t> bytes;
  switch (eng::files::readRegularFile(path, bytes, kMaxSaveBytes)) {
    case eng::files::ReadResult::Ok: break;
    case eng::files::ReadResult::Failed:
      eng::log("%s file reading error", who);
      KeepRefusedSave(name);
      return nullptr;
    case eng::files::ReadResult::Refused:  // with its own line
      eng::log("%s", openFail);
      KeepRefusedSave(name);
      return nullptr;
    // Nothing exists to keep here, so unlike the two cases above no file is moved.
    case eng::files::ReadResult::Missing:
      eng::log("%s", openFail);
      return nullptr;
  }
  // An empty file still gets a one-byte buffer, so it returns non-null with size 0 and differs
  // from a failure. The bytes are not zero-terminated; callers must go by the size.
  char* buf = new (std::nothrow) char[bytes.empty() ? 1 : bytes.size()];
  if (!buf) {
    eng::log("%s memory error", who);
    return nullptr;
  }
  if (!bytes.empty()) memcpy(buf, bytes.data(), bytes.size());
  if (size) *size = static_cast<long>(bytes.size());
  return buf;
}

int writeWhole(const char* name, const void* data, long length) {
  // Null data is accepted only with length 0, which writes an empty file.
  if (length < 0 || (!data && length > 0)) return 0;
  std::string path = pathOf(name);
  return eng::files::writeFileAtomic(path, data, static_cast<size_t>(length)) ? 1 : 0;
}
}  // namespace

char* readDataToFile(const char* name, long* size) { return readWhole(name, size, "Util::readDataToFile()", "Util::readDataToFile(1) file open fail!!"); }
int WriteFileToData(const char* name, void* data, long length) { return writeWhole(name, data, length); }

int KeepRefusedSave(const char* name) {
  const std::string aside = refusedName(name);
  const std::string to = pathOf(aside);
  if (std::rename(pathOf(name).c_str(), to.c_str()) != 0) {
    eng::log("%s: refused, and it cannot be kept aside (%s)", name, strerror(errno));
    return 0;
  }
  // A rename keeps the file's old mode, so it is tightened afterwards. If that fails the save is
  // still kept, hence only a log line and a result of 1.
  if (chmod(to.c_str(), 0600) != 0) eng::log("%s: cannot make it private (%s)", aside.c_str(), strerror(errno));
  eng::log("%s: refused, kept as %s", name, aside.c_str());
  return 1;
}

int KeepRefusedSave(const char* name, const void* data, long length) {
  const std::string aside = refusedName(name);
  // Goes through writeWhole and leaves the file called name as it is.
  if (!writeWhole(aside.c_str(), data, length)) {
    eng::log("%s: refused, and it cannot be kept aside", name);
    return 0;
  }
  eng::log("%s: refused, kept as %s", name, aside.c_str());
  return 1;
}


char* Tav::Util::ReadDataToFile(const char* name, long* size) {
  return readWhole(name, size, "Tav::Util::ReadDataToFile()", "Tav::Util::ReadDataToFile() file open fail!!");
}
int Tav::Util::writeFileToData(const char* name, void* data, long length) { return writeWhole(name, data, length); }
