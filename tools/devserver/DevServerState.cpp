// The players' state at the end of a run, for scripts and tests that check what a road left.
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "DevServer.h"

// Builds the whole text in memory, one line per player with "-" for an empty id or world, and only
// then replaces the file, returning false if it can't be opened, fully written or closed.
bool DevServer::WriteState(const std::string& path) const {
  std::string text;
  const time_t now = std::time(nullptr);
  for (const auto& [id, stored] : m_players) {
    // UpdateTicket changes the player, so it works on a copy and the stored one stays as it was.
    DevPlayer p = stored;
    p.UpdateTicket(now);
    text += "player " + (id.empty() ? std::string("-") : id) + " ticket " + std::to_string(p.ticket) + " gold " +
            std::to_string(p.gold) + " medals " + std::to_string(p.medals) + " endless " +
            std::to_string(p.endlessBest);
    for (int w = 0; w < 7; ++w) {
      text += " world" + std::to_string(w + 1) + " ";
      std::string scores;
      for (int32_t s : p.stages[w]) scores += (scores.empty() ? "" : ",") + std::to_string(s);
      text += scores.empty() ? "-" : scores;
    }
    text += " charged " + std::to_string(p.goldCharged) + " hp " + std::to_string(p.hpLevel) + "\n";
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close comes first in the test, so it runs even after a failed write.
  ok = ::close(fd) == 0 && ok;
  return ok;
}
