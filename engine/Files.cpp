#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace eng::files {
namespace {
std::string g_assetRoot;
std::string g_writableDir = "./";

std::string withSlash(const std::string& dir) {
  if (dir.empty() || dir.back() == '/') return dir;
  return dir + "/";
}
}  // namespace

void setAssetRoot(const std::string& dir) { g_assetRoot = withSlash(dir); }
const std::string& assetRoot() { return g_assetRoot; }

void setWritableDir(const std::string& dir) { g_writableDir = withSlash(dir.empty() ? "." : dir); }
const std::string& writableDir() { return g_writableDir; }

std::string assetPath(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  return g_assetRoot + relative;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  out.clear();
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

bool readAsset(const std::string& relative, std::vector<uint8_t>& out) {
  return readFile(assetPath(relative), out);
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool writeFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string tmp = path + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) {
    log("write failed: cannot create temporary file (%s)", strerror(errno));
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t w = write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      log("write failed: %s", strerror(errno));
      close(fd);
      unlink(tmp.c_str());
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    log("write failed: cannot flush (%s)", strerror(errno));
    unlink(tmp.c_str());
    return false;
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    log("write failed: cannot rename (%s)", strerror(errno));
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace eng::files
