#include "core/FileUtil.h"

#include <cstdio>
#include <new>
#include <string>

#include "core/Util.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {
char* readWhole(const char* name, long* size, const char* who, const char* openFail) {
  if (size) *size = 0;
  std::string path = eng::files::writableDir() + name;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    eng::log("%s", openFail);
    return nullptr;
  }
  long len = -1;
  if (fseek(f, 0, SEEK_END) == 0) len = ftell(f);
  if (len < 0 || fseek(f, 0, SEEK_SET) != 0) {
    eng::log("%s file reading error", who);
    fclose(f);
    return nullptr;
  }
  char* buf = new (std::nothrow) char[len > 0 ? len : 1];
  if (!buf) {
    eng::log("%s memory error", who);
    fclose(f);
    return nullptr;
  }
  size_t got = len > 0 ? fread(buf, 1, static_cast<size_t>(len), f) : 0;
  if (got < static_cast<size_t>(len)) eng::log("%s file reading error", who);
  fclose(f);
  if (size) *size = static_cast<long>(got);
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
