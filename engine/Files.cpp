/*
 * Resolves asset and save paths and moves whole files between disk and memory. Reads go through
 * readRegularFile, which checks the opened file before reading and leaves the buffer empty unless
 * the result is Ok. Writes go to a temporary neighbour that takes the real name only once its
 * bytes are synced, so a failure before the rename leaves the old file as it was. The two folder
 * settings are plain globals without a lock.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace eng::files {
namespace {
std::string g_assetRoot;
std::string g_writableDir = "./";

std::string withSlash(const std::string& dir) {
  // An empty folder stays empty; adding a slash would turn the current directory into the
  // filesystem root.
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

ReadResult readRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  // Non-blocking open: a FIFO put where a file belongs must not hang the reader.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    log("read failed: cannot open %s (%s)", path.c_str(), strerror(errno));
    return ReadResult::Failed;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the file checked is the very file read below.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    log("read refused: %s is not a regular file", path.c_str());
    close(fd);
    return ReadResult::Refused;
  }
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    log("read refused: %s holds %lld bytes, more than the %zu allowed", path.c_str(),
        static_cast<long long>(st.st_size), maxBytes);
    close(fd);
    return ReadResult::Refused;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  ReadResult result = ReadResult::Ok;
  for (;;) {
    // A full buffer does not prove the end of the file; only a read of 0 bytes does. A 100-byte
    // file fills its 100 bytes, the buffer grows to 4196 if the cap allows, and the next read
    // returns 0.
    if (got == out.size()) {
      // The file grew since fstat: read on, one byte past the cap at most.
      if (got > maxBytes) {
        log("read refused: %s grew past the %zu bytes allowed", path.c_str(), maxBytes);
        result = ReadResult::Refused;
        break;
      }
      out.resize(std::min(maxBytes + 1, got + 4096));
    }
    const ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      log("read failed: %s (%s)", path.c_str(), strerror(errno));
      result = ReadResult::Failed;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  // Trims the spare room added while looking for the end, or drops partial data after a failure.
  out.resize(result == ReadResult::Ok ? got : 0);
  return result;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  return readRegularFile(path, out) == ReadResult::Ok;
}

bool readAsset(const std::string& relative, std::vector<uint8_t>& out) {
  return readFile(assetPath(relative), out);
}

// True for folders and devices as well as regular files.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

namespace {
// Makes the rename durable; a folder that cannot be synced is logged, the file stays written.
void syncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "save/a.dat" gives "save", "/a.dat" gives "/", and a bare "a.dat" gives ".".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) log("write: cannot sync the folder %s (%s)", dir.c_str(), strerror(errno));
  if (fd >= 0) close(fd);
}
}  // namespace

bool writeFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string tmp = path + ".tmp";
  // A temporary file left by a crash keeps its old mode (and may be a link): start afresh.
  if (unlink(tmp.c_str()) != 0 && errno != ENOENT)
    log("write: cannot remove the stale temporary file (%s)", strerror(errno));
  // O_EXCL makes the open fail if something still has the temporary name, so an existing file is
  // never written through.
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    log("write failed: cannot create temporary file (%s)", strerror(errno));
    return false;
  }
  fchmod(fd, 0600);  // whatever the umask says
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  // One write may take fewer bytes than asked, so the loop moves on by what was taken.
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
  const bool synced = fsync(fd) == 0;
  // Saved at once, because close may overwrite errno before the log line is made.
  const int syncErr = errno;
  const bool closed = close(fd) == 0;  // also after a failed sync
  if (!synced || !closed) {
    log("write failed: cannot flush (%s)", strerror(synced ? errno : syncErr));
    unlink(tmp.c_str());
    return false;
  }
  // Comes after the sync, so the final name is not given to a file whose contents may still be
  // unwritten.
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    log("write failed: cannot rename (%s)", strerror(errno));
    unlink(tmp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

}  // namespace eng::files
