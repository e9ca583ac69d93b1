/*
 * Plays the server's side of the link, either as a scripted TestPeer inside the test process or as
 * a real development server in a child process. TestPeer listens on a loopback port, holds one
 * client at a time and cuts the received byte stream into frames. DevServerProcess forks the
 * server, learns its ports from the first line it prints, and makes sure it is gone when the
 * object dies. Every wait is bounded by a steady clock, so a silent partner fails a test instead
 * of hanging it.
 */
#include "NetTestUtil.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "tests/support/Loopback.h"

namespace nettest {

namespace {
long long nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void spoilAnswer(TestPeer& peer, Spoil s, uint16_t id, uint8_t sub) {
  spoilAnswer(
      s, id, sub, [&](const std::string& bytes) { peer.write(bytes); }, [&] { peer.closeClient(); });
}

bool relinkGameSocket(TestPeer& peer) {
  if (!g_pGameSock || g_pGameSock->Connect("127.0.0.1", peer.port()) != 1 || !peer.accept()) return false;
  g_pGameSock->m_nWaitCnt = 0;
  g_pGameSock->ConnectionOK();
  return true;
}

bool waitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // A hang-up also makes poll return a positive count, so true can mean that the next read finds
  // the end of the stream.
  return ::poll(&p, 1, timeoutMs) > 0;
}

TestPeer::TestPeer() { listener_ = listenOnLoopback(port_, SOCK_CLOEXEC, 4); }

TestPeer::~TestPeer() {
  closeClient();
  if (listener_ >= 0) ::close(listener_);
}

bool TestPeer::accept(int timeoutMs) {
  if (!waitReadable(listener_, timeoutMs)) return false;
  closeClient();
  client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  // Bytes left from the previous client would otherwise be glued to the front of the new client's
  // first frame.
  in_.clear();
  return client_ >= 0;
}

void TestPeer::write(const std::string& bytes) {
  size_t off = 0;
  while (off < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the test process. A send may take only part of the bytes, hence the loop.
    const ssize_t r = ::send(client_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
    if (r <= 0) return;
    off += static_cast<size_t>(r);
  }
}

void TestPeer::closeClient() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
}

std::vector<Message> TestPeer::readMessages(size_t count, int timeoutMs) {
  std::vector<Message> out;
  // The deadline covers the whole call and is not renewed by arriving data. drain asks for a
  // million messages, so it normally lasts its full quietMs.
  const long long end = nowMs() + timeoutMs;
  while (out.size() < count) {
    while (in_.size() >= 2 && out.size() < count) {
      const size_t total = frameLength(in_);
      // An incomplete frame stays in in_ for the next recv or the next call, as do whole frames
      // beyond `count`.
      if (in_.size() < total) break;
      out.push_back(decodeFrame(in_.data(), total));
      // A length of 0 or 1 would erase less than the length field itself, and 0 would loop
      // forever, so at least two bytes go.
      in_.erase(0, total < 2 ? 2 : total);
    }
    if (out.size() >= count) break;
    const long long left = end - nowMs();
    if (left <= 0 || client_ < 0 || !waitReadable(client_, static_cast<int>(left))) break;
    char buf[65536];
    const ssize_t r = ::recv(client_, buf, sizeof buf, 0);
    if (r <= 0) break;
    in_.append(buf, static_cast<size_t>(r));
  }
  return out;
}

DevServerProcess::DevServerProcess(const std::vector<std::string>& args, const std::string& stderrFile) {
  int pipeFd[2];
  // Close-on-exec keeps the pipe's own descriptors out of the server; the dup2 copy on stdout does
  // not inherit the flag and survives the exec.
  if (::pipe2(pipeFd, O_CLOEXEC) != 0) return;
  std::vector<std::string> all = {ZD_DEVSERVER, "--login-port", "0", "--game-port", "0", "--lifetime", "120"};
  all.insert(all.end(), args.begin(), args.end());
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come, so the child checks
    // its parent and leaves.
    if (::getppid() != parent) ::_exit(1);
    ::dup2(pipeFd[1], 1);
    if (!stderrFile.empty()) {
      const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) ::dup2(err, 2);
    }
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  std::string line;
  const long long end = nowMs() + 10000;
  while (line.find('\n') == std::string::npos && nowMs() < end) {
    // Short waits let the loop look at the clock again. If the server dies early, read returns 0
    // and ends the loop.
    if (!waitReadable(pipeFd[0], 200)) continue;
    char buf[256];
    const ssize_t r = ::read(pipeFd[0], buf, sizeof buf);
    if (r <= 0) break;
    line.append(buf, static_cast<size_t>(r));
  }
  ::close(pipeFd[0]);
  // A line such as "devserver login 4001 game 4002" fills both ports. A partial match may already
  // have set loginPort_, so it is reset to make ok() false.
  if (std::sscanf(line.c_str(), "devserver login %d game %d", &loginPort_, &gamePort_) != 2) loginPort_ = 0;
}

DevServerProcess::~DevServerProcess() { stop(3000); }

bool DevServerProcess::stop(int timeoutMs) {
  // After a stop pid_ is -1, which makes the destructor's call a no-op. The guard matters, since
  // kill with -1 signals every process it may reach.
  if (pid_ <= 0) return true;
  ::kill(pid_, SIGTERM);
  const long long end = nowMs() + timeoutMs;
  bool exited = false;
  while (!exited && nowMs() < end) {
    // Reaps the child as well as testing it, so no zombie remains. The exit status is not looked
    // at: a crash within the time also returns true.
    exited = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    if (!exited) ::usleep(5000);
  }
  if (!exited) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  return exited;
}

}  // namespace nettest
