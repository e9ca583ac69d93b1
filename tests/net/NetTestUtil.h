#pragma once
// Helpers of the server-link tests: frames, a scripted loopback peer, and the
// development server as a child process.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/CPacket.h"
#include "support/Frames.h"
#include "support/Spoil.h"

namespace nettest {

// A whole frame: header and scrambled payload, as the server would send it.
template <class F>
std::string makeFrame(uint16_t id, uint8_t sub, F&& body) {
  CPacket p;
  p.Create(id);
  p.SPacket(sub);
  body(p);
  p.End();
  return std::string(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize());
}
inline std::string makeFrame(uint16_t id, uint8_t sub) {
  return makeFrame(id, sub, [](CPacket&) {});
}

using Message = SentMessage;

// A listener on a free loopback port that the client under test connects to.
class TestPeer {
 public:
  TestPeer();
  ~TestPeer();
  int port() const { return port_; }
  bool accept(int timeoutMs = 5000);
  void write(const std::string& bytes);
  void closeClient();
  // Reads whole frames until `count` arrived or the time is up.
  std::vector<Message> readMessages(size_t count, int timeoutMs = 2000);
  std::vector<Message> drain(int quietMs = 50) { return readMessages(1000000, quietMs); }
  int clientFd() const { return client_; }

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  std::string in_;
};

// A spoilt answer (support/Spoil.h) played on `peer`.
void spoilAnswer(TestPeer& peer, Spoil s, uint16_t id, uint8_t sub);

// The game socket opened anew to `peer` and taken there, as after a login; false when the peer saw nothing.
bool relinkGameSocket(TestPeer& peer);

// Polls until the descriptor has data to read (bounded), so a scripted poll sees the bytes.
bool waitReadable(int fd, int timeoutMs = 2000);

// The development server on free ports; `args` follow the port and lifetime flags. With
// `stderrFile`, the server's stderr is written to that file.
class DevServerProcess {
 public:
  explicit DevServerProcess(const std::vector<std::string>& args, const std::string& stderrFile = "");
  ~DevServerProcess();
  bool ok() const { return loginPort_ > 0; }
  int loginPort() const { return loginPort_; }
  int gamePort() const { return gamePort_; }
  pid_t pid() const { return pid_; }
  // SIGTERM, then waits; true when it exited within the time (it is killed otherwise).
  bool stop(int timeoutMs);

 private:
  pid_t pid_ = -1;
  int loginPort_ = 0;
  int gamePort_ = 0;
};

}  // namespace nettest
