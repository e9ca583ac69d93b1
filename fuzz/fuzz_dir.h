#pragma once
// A private folder for a fuzzer's files, in memory where the system has such a folder:
// every save is synced to disk, which would otherwise cost most of a run.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string FuzzTempDir(const char* name) {
  const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string templ = base + "/" + name + "-XXXXXX";
  if (!mkdtemp(templ.data())) std::abort();
  return templ;
}
