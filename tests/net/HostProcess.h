#pragma once
// The game host as a child process, and reading what it and the server wrote.
#include <string>
#include <vector>

namespace nettest {

std::string readAll(const std::string& path);
// Runs the host to its end (killed after `limitSeconds` of real time); its exit status, -1 when killed.
int runHost(const std::vector<std::string>& args, const std::string& out, const std::string& err, int limitSeconds);
// Matches of `pattern` in `text`, the first group of each.
std::vector<std::string> grab(const std::string& text, const std::string& pattern);
// True when `want` appears in `seen` in this order (other entries may come between).
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& want);

}  // namespace nettest
