/*
 * Runs both servers on one thread: a poll loop accepts connections, cuts the bytes it reads into
 * frames and hands each frame to a handler by message id and sub-id. Handlers read the body,
 * change the player's state and send answers, which gather in the connection's output buffer until
 * a flush writes them. Closing only marks a connection; the loop frees it at the end of the turn,
 * so references to it hold while a handler runs. Players are kept by face id, apart from the
 * connections, so login and game connections share them. A game connection has to log in before
 * its other requests are taken.
 */
#include "DevServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "net/CPacket.h"

namespace {

// A signal handler may do little more than set such a flag; the loop tests it before each turn.
volatile sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

// Work one connection gets per loop turn, so a flood on one cannot starve the others,
// and the output a client that does not read may leave waiting before it is dropped.
constexpr size_t kReadPerTurn = 16 * 1024;
constexpr size_t kSendPerTurn = 256 * 1024;
constexpr size_t kMaxPendingOut = 1024 * 1024;
constexpr int kAcceptsPerTurn = 16;
// Longest wait of one poll, so the loop looks at its lifetime about this often even without
// traffic.
constexpr int kTurnMs = 50;
// A client that does not answer a ping still gets one this often.
constexpr long long kUnansweredPingMs = 1000;
// A client that just sent a request counts its link's silence from there and is busy
// reading the answers: no ping for this long, so none gets in ahead of them.
constexpr long long kQuietAfterRequestMs = 500;

struct Ranker {
  const char* name;
  int32_t score;
  const char* url;
  const char* faceId;
};
// Indexed by the list number of message 3/0: list 0 is compared with the player's endlessBest,
// list 1 with stageWeekScore. Rows run from the highest score down, which SendWeekly needs to find
// the player's place.
const Ranker kWeekly[2][3] = {
    {{"Zed", 98000, "http://127.0.0.1/p/zed.jpg", "f-zed"},
     {"Mara", 54000, "http://127.0.0.1/p/mara.jpg", "f-mara"},
     {"Dok", 12000, "", "f-dok"}},
    {{"Mara", 310000, "http://127.0.0.1/p/mara.jpg", "f-mara"},
     {"Zed", 150000, "http://127.0.0.1/p/zed.jpg", "f-zed"},
     {"Dok", 40000, "", "f-dok"}},
};

struct Product {
  uint8_t code, picture;
  const char* name;
  int32_t amount, price;
};
// Indexed by the tab of a purchase: 0 adds energy and 1 adds gold, both paid in medals; 2 adds
// medals and goes through CreditStorePurchase, with the row's position as the slot.
const Product kCatalogue[3][2] = {
    {{1, 0, "Energy x1", 1, 1}, {2, 1, "Energy x5", 5, 4}},
    {{11, 0, "Gold 1,000", 1000, 2}, {12, 1, "Gold 6,000", 6000, 10}},
    {{21, 0, "Medal 10", 10, 1100}, {22, 1, "Medal 55", 55, 5500}},
};

// Prizes of the prize capsule in turn: item types, 4 being 10,000 gold.
const uint8_t kCapsulePrizes[] = {0, 7, 1, 8, 2, 9, 3, 4};
constexpr int32_t kCapsuleGold = 10000;

// A message to send, its id and sub-id already written.
struct Message : CPacket {
  Message(uint16_t id, uint8_t sub) {
    Create(id);
    SPacket(sub);
  }
};

// A row of a ranking list. On the wire a list is its row count, then each row with its
// place from 1.
struct RankRow {
  std::string name, url, face;
  int32_t score;
};
// Count and place are single bytes, so a list can hold at most 255 rows.
void putRankRows(CPacket& r, const std::vector<RankRow>& rows) {
  r.SPacket<uint8_t>(static_cast<uint8_t>(rows.size()));
  uint8_t place = 1;
  for (const RankRow& e : rows) {
    r.SPacket(place++);
    r.SPText8(e.name.c_str());
    r.SPacket<int32_t>(e.score);
    r.SPText16(e.url.c_str());
    r.SPText8(e.face.c_str());
  }
}

// Weapons with the same result share a slot, and equipping one takes off the others. Weapon 7 is
// the one that falls to 0, so it has a slot to itself.
int slotKind(int weapon) {
  switch (weapon) {
    case 0: case 1: case 2: case 9: case 10: return 1;
    case 3: case 4: case 5: case 11: case 12: return 2;
    case 6: case 8: return 3;
    default: return 0;
  }
}
int32_t secondsToMonday(time_t now) {
  const int64_t week = 7 * 86400;
  // 1970-01-01 was a Thursday: weeks start 4 days later.
  const int64_t since = (static_cast<int64_t>(now) - 4 * 86400) % week;
  // Monday 00:00 UTC itself gives the full 604800, not 0; one second earlier gives 1.
  return static_cast<int32_t>(week - since);
}

}  // namespace

DevServer::DevServer(DevOptions options) : m_opt(std::move(options)) {}

DevServer::~DevServer() {
  for (auto& c : m_conns)
    if (c->fd >= 0) ::close(c->fd);
  if (m_loginListener >= 0) ::close(m_loginListener);
  if (m_gameListener >= 0) ::close(m_gameListener);
}

// Returns the listening socket, or -1 on failure. For port 0 the system picks a port at bind, so
// getsockname reads the real one back for the caller.
int DevServer::Listen(int port, int* bound) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    std::fprintf(stderr, "devserver: cannot listen on port %d: %s\n", port, std::strerror(errno));
    ::close(fd);
    return -1;
  }
  *bound = ntohs(sa.sin_port);
  return fd;
}

bool DevServer::Start() {
  // No SA_RESTART: the loop's poll returns at once and sees the stop.
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // Writing to a socket or pipe whose reader has gone then returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  m_loginListener = Listen(m_opt.loginPort, &m_loginPort);
  m_gameListener = Listen(m_opt.gamePort, &m_gamePort);
  if (m_loginListener < 0 || m_gameListener < 0) return false;
  if (m_opt.refuse) {
    // The port is handed over but nobody listens there any more.
    ::close(m_gameListener);
    // poll ignores a negative descriptor, so the loop can keep a fixed entry for this listener.
    // m_gamePort stays set for the hand-over message.
    m_gameListener = -1;
  }
  std::printf("devserver login %d game %d\n", m_loginPort, m_gamePort);
  // Through a pipe the line would otherwise sit in the buffer, and a program waiting for the ports
  // would not get them.
  std::fflush(stdout);
  return true;
}

void DevServer::Accept(int listener, bool game) {
  for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // The listener does not block, so an empty backlog ends the loop here.
    if (fd < 0) return;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Conn>();
    c->fd = fd;
    c->game = game;
    c->first = game && !m_firstGameSeen;
    if (game) m_firstGameSeen = true;
    c->nextPing = 0;
    if (m_opt.verbose) std::fprintf(stderr, "devserver: %s connection %d\n", game ? "game" : "login", fd);
    // The vector holds pointers, so this reference outlasts the move and later growth of the
    // vector.
    Conn& ref = *c;
    m_conns.push_back(std::move(c));
    ref.nextPing = NowMs() + m_opt.pingMs;
    // Both servers open with their version.
    Message p(0, 1);
    p.SPacket<uint8_t>(static_cast<uint8_t>(game ? 1 : m_opt.loginMajor));
    p.SPacket<uint8_t>(static_cast<uint8_t>(game ? 5 : m_opt.loginMinor));
    Send(ref, p);
  }
}

void DevServer::Close(Conn& c, const char* why) {
  // The first reason wins. The descriptor stays open until Run sweeps the connection, so callers
  // may go on using c.
  if (c.closing) return;
  // A peer's own close is routine; everything else is worth a line.
  if (m_opt.verbose || std::strcmp(why, "peer closed") != 0)
    std::fprintf(stderr, "devserver: closing %s connection %d: %s\n", c.game ? "game" : "login", c.fd, why);
  c.closing = true;
}

void DevServer::Send(Conn& c, CPacket& p) {
  if (c.closing || (c.game && m_opt.silent)) return;
  if (!PlayFault(c, p)) return;
  p.End();
  c.out.append(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize());
  ++c.framesSent;
  // Both switches count from the version message on, so a value of 1 acts right after it. The
  // garbage itself is not counted, and garbageSent keeps it to one per connection.
  if (c.game && c.first && !c.garbageSent && m_opt.garbageAfter >= 0 && c.framesSent >= m_opt.garbageAfter) {
    c.garbageSent = true;
    static const char garbage[] = {9, 0, 0x13, 0x37, 0x42, 1, 2, 3, 4};
    c.out.append(garbage, sizeof garbage);
  }
  if (c.game && c.first && m_opt.closeAfter >= 0 && c.framesSent >= m_opt.closeAfter) {
    Flush(c);
    Close(c, "close-after switch");
  }
}

void DevServer::Flush(Conn& c) {
  if (OutputOverCap(c)) return;
  // The budget shares the turns out: 600 KiB of waiting output needs at least three.
  size_t budget = kSendPerTurn;
  while (!c.out.empty() && budget > 0) {
    const size_t n = m_opt.byteAtATime ? 1 : std::min(c.out.size(), budget);
    const ssize_t r = ::send(c.fd, c.out.data(), n, MSG_NOSIGNAL);
    if (r <= 0) {
      // A full socket buffer is no failure: the rest stays in out and is tried again on a later
      // turn.
      if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      Close(c, "send failed");
      c.out.clear();
      return;
    }
    c.out.erase(0, static_cast<size_t>(r));
    budget -= static_cast<size_t>(r);
    if (m_opt.byteAtATime) return;  // one byte per loop turn
  }
}

bool DevServer::OutputOverCap(Conn& c) {
  // Exactly 1 MiB may wait; one byte more drops the connection.
  if (c.out.size() <= kMaxPendingOut) return false;
  char why[128];
  std::snprintf(why, sizeof why, "%zu bytes of output wait, over the %zu allowed (the client does not read)",
                c.out.size(), kMaxPendingOut);
  // Cleared after the size went into the text, and so that Run closes the connection without a
  // last attempt to send.
  c.out.clear();
  Close(c, why);
  return true;
}

void DevServer::ReadFrom(Conn& c) {
  char buf[4096];
  // At most a turn's share: what is left stays in the socket for the next turn.
  for (size_t budget = kReadPerTurn; budget > 0;) {
    // Reads at most 4096 bytes at a time, so a full turn takes four full reads or more short ones.
    const ssize_t r = ::recv(c.fd, buf, std::min(sizeof buf, budget), 0);
    if (r == 0) {
      HandleFrames(c);  // what came before the close still counts
      Close(c, "peer closed");
      return;
    }
    if (r < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Close(c, "receive failed");
      break;
    }
    c.in.append(buf, static_cast<size_t>(r));
    budget -= static_cast<size_t>(r);
  }
  // Also reached after a failed receive: the connection is then marked closing, and HandleFrames
  // drops its input without handling it.
  HandleFrames(c);
}

void DevServer::HandleFrames(Conn& c) {
  // Frames are taken by offset and the buffer cut once: linear in the bytes received.
  size_t at = 0;
  CPacket p;
  while (!c.closing && c.in.size() - at >= 2) {
    // The length comes low byte first and covers the whole frame, header included: 0x2C 0x01 is
    // 300 bytes. The casts keep bytes above 127 from turning negative where char is signed.
    const size_t total = static_cast<uint8_t>(c.in[at]) | (static_cast<uint8_t>(c.in[at + 1]) << 8);
    // Without the lower bound a length of 0 would not move the offset on; the upper bound limits
    // how much input can wait for one frame.
    if (total < static_cast<size_t>(CPacket::kHeaderSize) || total > CPacket::kWriteLimit) {
      std::fprintf(stderr, "devserver: malformed frame length %zu\n", total);
      Close(c, "malformed frame");
      break;
    }
    // The rest of the frame has not arrived; its start stays in the buffer for a later read.
    if (c.in.size() - at < total) break;
    if (!p.Set(c.in.data() + at, total)) {
      Close(c, "malformed frame header");
      break;
    }
    at += total;
    // The cap is tested after each frame because one turn's input can hold many small requests
    // with large answers.
    if (!HandleFrame(c, p) || OutputOverCap(c)) break;
  }
  // A closing connection takes no more frames, so its input goes. Otherwise the handled frames are
  // cut off and a partial one moves to the front.
  if (c.closing)
    c.in.clear();
  else
    c.in.erase(0, at);
}

// The connection is made at first use, without the version message that Accept sends, and stays
// outside m_conns, so the loop neither pings it nor releases its held answers. Once a bad frame
// has closed it, later calls return an empty string.
std::string DevServer::Replay(bool game, const std::string& requests) {
  std::unique_ptr<Conn>& c = m_offline[game ? 1 : 0];
  if (!c) {
    c = std::make_unique<Conn>();
    c->game = game;
  }
  c->in += requests;
  HandleFrames(*c);
  std::string out;
  out.swap(c->out);
  return out;
}

bool DevServer::HandleFrame(Conn& c, CPacket& p) {
  uint16_t id = 0;
  uint8_t sub = 0;
  p.RPacket(id);
  p.RPacket(sub);
  if (p.IsShort()) {
    Close(c, "frame without id and sub-id");
    return false;
  }
  if (m_opt.verbose) std::fprintf(stderr, "devserver: %s <- %u/%u\n", c.game ? "game" : "login", id, sub);
  // A ping answer ends the wait for one. Any other request at 900 ms moves a ping due at 1000 to
  // 1400, and max leaves a later one where it is.
  if (id == 0 && sub == 0) c.pingSentAt = -1;
  else c.nextPing = std::max(c.nextPing, NowMs() + kQuietAfterRequestMs);
  ArmFault(c, id, sub);
  const bool ok = c.game ? HandleGame(c, id, sub, p) : HandleLogin(c, id, sub, p);
  // Disarmed before the next frame or ping, so the fault covers only what this request's handler
  // sent.
  m_armedFault = nullptr;
  // The body must be read to its exact end. This holds for all messages, so a handler tests
  // Remaining itself only where a longer body must not change any state.
  if (!ok || p.IsShort() || p.Remaining() != 0) {
    std::fprintf(stderr, "devserver: bad %s message %u/%u (%s)\n", c.game ? "game" : "login", id, sub,
                 p.IsShort() ? "short body" : ok ? "trailing bytes" : "unknown or invalid");
    Close(c, "malformed message");
    return false;
  }
  return true;
}

// Creates the player the first time a face id is seen; an empty name keeps the one already known.
// The reference stays valid when others are added, as map nodes do not move.
DevPlayer& DevServer::PlayerOf(const std::string& faceId, const std::string& name) {
  auto it = m_players.find(faceId);
  if (it == m_players.end()) it = m_players.emplace(faceId, DevPlayer(faceId, name)).first;
  if (!name.empty()) it->second.name = name;
  return it->second;
}

// --- login server ---

bool DevServer::HandleLogin(Conn& c, uint16_t id, uint8_t sub, CPacket& p) {
  char faceId[256], name[256], url[1024];
  if (id == 0 && sub == 0) return true;  // ping answer
  if (id == 1 && sub == 0) {             // social login
    uint8_t zero, telecom, language;
    p.RPacket(zero);
    p.RPacket(telecom);
    p.RPacket(language);
    p.RPText8(faceId, sizeof faceId);
    p.RPText8(name, sizeof name);
    p.RPText16(url, sizeof url);
    // Tested before PlayerOf, so a malformed login creates no player.
    if (p.IsShort() || p.Remaining() != 0) return false;
    if (!faceId[0]) {  // no identity: refuse the login, the client shows its popup
      Message refuse(1, 1);
      refuse.SPacket<uint8_t>(0);
      Send(c, refuse);
      return true;
    }
    PlayerOf(faceId, name).url = url;
    Message push(1, 2);
    Send(c, push);
    Message notice(1, 0);
    notice.SPText16(m_opt.notice.c_str());
    // The link follows only a notice that has text; otherwise the message ends after the empty
    // text.
    if (!m_opt.notice.empty()) notice.SPText16("http://127.0.0.1/notice");
    Send(c, notice);
    return true;
  }
  if (id == 1 && sub == 1) {  // guest login: link a new account
    // Each guest login makes another player: guest-1 named Guest1, then guest-2. The client learns
    // both texts from the answer.
    std::snprintf(faceId, sizeof faceId, "guest-%d", m_nextGuest);
    std::snprintf(name, sizeof name, "Guest%d", m_nextGuest);
    ++m_nextGuest;
    PlayerOf(faceId, name);
    Message link(1, 1);
    link.SPText8(faceId);
    link.SPText8(name);
    Send(c, link);
    return true;
  }
  if (id == 1 && sub == 2) {  // push id
    // Read only to consume and check the body; the value is not kept.
    p.RPText16(url, sizeof url);
    return !p.IsShort();
  }
  if (id == 2 && sub == 0) {  // notice seen: hand over to the game server
    uint8_t seen;
    p.RPacket(seen);
    if (p.IsShort()) return false;
    Message hand(2, 0);
    // A fixed field without a terminator of its own: 15 bytes fit the longest dotted IPv4 address,
    // and the nine characters copied here leave six zeros behind them.
    char addr[15] = {};
    std::memcpy(addr, "127.0.0.1", 9);
    hand.SPPacket(addr, sizeof addr);
    hand.SPacket<int32_t>(m_gamePort);
    Send(c, hand);
    return true;
  }
  return false;
}

// --- game server ---

bool DevServer::HandleGame(Conn& c, uint16_t id, uint8_t sub, CPacket& p) {
  // Comes before the player check because pings also go to connections that have not logged in
  // yet.
  if (id == 0 && sub == 0) return true;
  if (id == 1) return HandleGameLogin(c, sub, p);
  auto it = m_players.find(c.player);
  if (c.player.empty() || it == m_players.end()) return false;  // not logged in
  DevPlayer& pl = it->second;
  // Settles the recharges once per request, so the handlers below start from current energy.
  pl.UpdateTicket(time(nullptr));
  switch (id) {
    case 2: return HandlePlayer(c, pl, sub, p);
    case 3: return HandleRanking(c, pl, sub, p);
    case 4: return HandlePlay(c, pl, sub, p);
    case 5: return HandleMail(c, pl, sub, p);
    case 6: return HandleCharge(c, pl, sub, p);
    default: return false;
  }
}

bool DevServer::HandleGameLogin(Conn& c, uint8_t sub, CPacket& p) {
  char account[256] = {}, faceId[256], name[256], url[1024];
  if (sub > 1) return false;
  // Sub-id 1 carries one more text in front, which is read past and not used.
  if (sub == 1) p.RPText8(account, sizeof account);
  p.RPText8(faceId, sizeof faceId);
  p.RPText8(name, sizeof name);
  p.RPText16(url, sizeof url);
  uint8_t relogin;
  p.RPacket(relogin);
  if (p.IsShort() || p.Remaining() != 0 || !faceId[0]) return false;
  // Creates the player if the login server has not seen it, so a client can start directly here.
  DevPlayer& pl = PlayerOf(faceId, name);
  pl.url = url;
  c.player = faceId;
  Message r(1, 0);
  // With duplicateLogin the answer is 0, but the player is already attached to the connection, so
  // its later requests are still handled.
  r.SPacket<uint8_t>(m_opt.duplicateLogin ? 0 : 1);
  Send(c, r);
  return true;
}

void DevServer::SendCounters(Conn& c, DevPlayer& pl) {
  Message r(2, 0);
  r.SPacket<int32_t>(pl.medals);
  r.SPacket<int32_t>(pl.gold);
  // The order is the wire order; types 4, 5 and 6 have no place in this message.
  for (int type : {0, 1, 2, 3, 7, 8, 9}) r.SPacket<uint8_t>(pl.items[type]);
  r.SPacket<uint8_t>(pl.hpLevel);
  r.SPacket<uint8_t>(pl.reviewed);
  Send(c, r);
}

void DevServer::SendTicket(Conn& c, DevPlayer& pl, uint8_t sub) {
  Message r(2, sub);
  // AddTicket can lift energy above kMaxTicket, so it is capped at what one byte holds.
  r.SPacket<uint8_t>(static_cast<uint8_t>(std::min(pl.ticket, 255)));
  r.SPacket<uint16_t>(static_cast<uint16_t>(pl.SecondsToNextTicket(time(nullptr))));
  Send(c, r);
}

void DevServer::SendWeapons(Conn& c, DevPlayer& pl) {
  Message r(2, 2);
  uint8_t n = 0;
  // Summing the owned flags gives the row count, which has to match the rows written below or the
  // client would misread the rest.
  for (auto& w : pl.weapons) n += w.owned;
  r.SPacket<uint8_t>(n);
  for (int i = 0; i < 13; ++i) {
    const DevWeapon& w = pl.weapons[i];
    if (!w.owned) continue;
    for (uint8_t v : {static_cast<uint8_t>(i), w.equipped, w.tier, w.power, w.reload, w.magazine}) r.SPacket(v);
  }
  Send(c, r);
}

void DevServer::SendStages(Conn& c, DevPlayer& pl) {
  Message r(2, 3);
  // Worlds go out up to the last one with a cleared stage, and at least one, so a new player gets
  // world 0 with no stages. Scores in worlds 0 and 2 alone give three entries, the middle one
  // empty.
  uint8_t worlds = 1;
  for (uint8_t w = 0; w < 7; ++w)
    if (!pl.stages[w].empty()) worlds = static_cast<uint8_t>(w + 1);
  r.SPacket(worlds);
  for (uint8_t w = 0; w < worlds; ++w) {
    r.SPacket<uint8_t>(w);
    r.SPacket<uint8_t>(static_cast<uint8_t>(pl.stages[w].size()));
    for (size_t j = 0; j < pl.stages[w].size(); ++j) {
      // Stages count from 1 on the wire, while worlds count from 0.
      r.SPacket<uint8_t>(static_cast<uint8_t>(j + 1));
      r.SPacket<int32_t>(pl.stages[w][j]);
    }
  }
  Send(c, r);
}

bool DevServer::HandlePlayer(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p) {
  switch (sub) {
    case 0: SendCounters(c, pl); return true;
    case 1: SendTicket(c, pl, 1); return true;
    case 2: SendWeapons(c, pl); return true;
    case 3: SendStages(c, pl); return true;
    case 4: return AnswerGameStart(c, pl, p);
    case 5: return AnswerLevelUp(c, pl, p);
    case 6: return AnswerBuyWeapon(c, pl, p);
    case 7: {  // equip or unequip
      uint8_t weapon, equip;
      p.RPacket(weapon);
      p.RPacket(equip);
      if (p.IsShort()) return false;
      // The range test stands first because weapon comes from the client and indexes the array.
      uint8_t ok = weapon < 13 && equip <= 1 && pl.weapons[weapon].owned ? 1 : 0;
      if (ok && equip) {
        // Takes off everything in the slot, this weapon included; the assignment after the loop
        // puts it back on. With 9 equipped, choosing 1 leaves only 1 in that slot.
        for (int i = 0; i < 13; ++i)
          if (slotKind(i) == slotKind(weapon)) pl.weapons[i].equipped = 0;
      }
      if (ok) pl.weapons[weapon].equipped = equip;
      Message r(2, 7);
      r.SPacket(ok);
      r.SPacket<uint8_t>(0);
      Send(c, r);
      return true;
    }
    default: return false;
  }
}

void DevServer::SendWeekly(Conn& c, DevPlayer& pl, uint8_t list) {
  const int32_t own = list == 0 ? pl.endlessBest : pl.stageWeekScore;
  // The player is one of the friends, below every friend with a higher score.
  std::vector<RankRow> rows;
  for (const Ranker& e : kWeekly[list]) {
    const std::string url = m_opt.pictureBase.empty() ? e.url : m_opt.pictureBase + "/" + e.faceId + ".jpg";
    rows.push_back({e.name, url, e.faceId, e.score});
  }
  // A tie puts the player above the friend: in list 0 an own score of 54000 passes the 98000 and
  // stops at the equal one, so the rank sent is 2.
  size_t mine = 0;
  while (mine < rows.size() && rows[mine].score > own) ++mine;
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(mine), RankRow{pl.name, pl.url, pl.faceId, own});
  Message r(3, 0);
  r.SPacket(list);
  putRankRows(r, rows);
  r.SPacket<uint16_t>(static_cast<uint16_t>(mine + 1));
  r.SPacket<int32_t>(own);
  if (list == 0) r.SPacket<int32_t>(secondsToMonday(time(nullptr)));
  Send(c, r);
}

bool DevServer::HandleRanking(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p) {
  uint8_t arg;
  // The three sub-ids share one argument byte. Only the weekly list checks its range here, since
  // there it indexes kWeekly.
  p.RPacket(arg);
  if (p.IsShort()) return false;
  switch (sub) {
    case 0:
      if (arg > 1) return false;
      SendWeekly(c, pl, arg);
      return true;
    case 1: SendStageRanking(c, pl, arg); return true;
    case 2: OpenStage(c, pl, arg); return true;
    default: return false;
  }
}

bool DevServer::HandlePlay(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p) {
  // Sent for cases 1 and 2 only; the other cases return before the send below and leave their
  // answer to another method.
  Message r(4, sub);
  switch (sub) {
    case 0:
    case 3: return AnswerScorePost(c, pl, sub, p);
    case 1: {  // item used in play
      uint8_t type;
      p.RPacket(type);
      if (p.IsShort()) return false;
      // An item the player does not have is no error: the count stays at 0 and the type is echoed
      // as usual.
      if (type <= 9 && pl.items[type] > 0) --pl.items[type];
      r.SPacket(type);
      break;
    }
    case 2: {  // item purchase
      uint8_t type, origin;
      p.RPacket(type);
      p.RPacket(origin);
      if (p.IsShort()) return false;
      const int32_t price = ItemPrice(type);
      uint8_t ok = 0, shown = type;
      int32_t prizeGold = 0;
      // PayGold stands last, so gold is taken only once type and origin have passed.
      if (type <= 9 && origin <= 2 && pl.PayGold(price)) {
        ok = 1;
        if (type == 4) {
          // A capsule opens at once: the answer names its prize, which the shop adds itself
          // (gold prizes on top of the balance sent here).
          shown = kCapsulePrizes[pl.capsulesOpened++ % (sizeof kCapsulePrizes)];
          if (shown == 4) prizeGold = kCapsuleGold;
          else if (pl.items[shown] < 255) ++pl.items[shown];
        } else if (type != 6 && pl.items[type] < 255) {
          // Counts stop at 255, as one more would wrap the byte to 0.
          ++pl.items[type];
        }
      }
      r.SPacket(origin);
      r.SPacket(ok);
      r.SPacket(shown);
      r.SPacket<int32_t>(pl.gold);
      // Added only after the balance went into the answer: from 12000 gold at a price of 500, the
      // client is sent 11500 and both sides end at 21500.
      pl.gold += prizeGold;
      break;
    }
    case 4: return AnswerReview(c, pl);
    default: return false;
  }
  Send(c, r);
  return true;
}

void DevServer::SendMail(Conn& c, DevPlayer& pl) {
  Message r(5, 0);
  // The count and the loop share the limit of 255, so they agree; mail beyond it is left out of
  // this answer.
  r.SPacket<uint8_t>(static_cast<uint8_t>(std::min<size_t>(pl.mail.size(), 255)));
  for (size_t i = 0; i < pl.mail.size() && i < 255; ++i) {
    const DevMail& m = pl.mail[i];
    r.SPacket<int32_t>(m.id);
    r.SPacket(m.kind);
    r.SPacket(m.line);
    r.SPacket<int32_t>(m.amount);
    r.SPText8(m.from.c_str());
    r.SPText16(m.text.c_str());
  }
  Send(c, r);
}

bool DevServer::HandleMail(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p) {
  if (sub == 0) {
    SendMail(c, pl);
    return true;
  }
  if (sub != 1) return false;
  int32_t id;
  p.RPacket(id);
  if (p.IsShort()) return false;
  CollectMail(c, pl, id);
  return true;
}

void DevServer::SendCatalogue(Conn& c) {
  Message r(6, 0);
  for (uint8_t list = 0; list < 3; ++list) {
    r.SPacket(list);
    // The number of products per list; it has to match the second dimension of kCatalogue.
    r.SPacket<uint8_t>(2);
    for (const Product& pr : kCatalogue[list]) {
      r.SPacket(pr.code);
      r.SPacket(pr.picture);
      r.SPText8(pr.name);
      r.SPacket<int32_t>(pr.amount);
      r.SPacket<int32_t>(pr.price);
    }
  }
  Send(c, r);
}

bool DevServer::HandleCharge(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p) {
  uint8_t one;
  // Both requests begin with this byte, which is read past and not used.
  p.RPacket(one);
  if (sub == 0) {
    if (p.IsShort()) return false;
    SendCatalogue(c);
    return true;
  }
  if (sub != 1) return false;
  uint8_t tab, code;
  p.RPacket(tab);
  p.RPacket(code);
  if (p.IsShort() || tab > 2) return false;
  const Product* found = nullptr;
  for (const Product& pr : kCatalogue[tab])
    if (pr.code == code) found = &pr;
  uint8_t ok = 0;
  if (found && tab == 2) {
    // The price is not charged here, as medals are bought with a store purchase. The row's
    // position is the slot: code 22 gives slot 1 and 55 medals.
    ok = CreditStorePurchase(pl, static_cast<int>(found - kCatalogue[2]), found->amount) ? 1 : 0;
  } else if (found && pl.medals >= found->price) {
    // Code 12, for example, takes 10 medals and adds 6000 gold.
    pl.medals -= found->price;
    if (tab == 0) pl.AddTicket(found->amount, time(nullptr));
    else pl.gold += found->amount;
    ok = 1;
  }
  Message r(6, 1);
  r.SPacket(ok);
  Send(c, r);
  // The new balances follow the answer; a refused purchase gets the answer alone.
  if (ok) {
    SendCounters(c, pl);
    SendTicket(c, pl, 1);
  }
  return true;
}

long long DevServer::NowMs() {
  using namespace std::chrono;
  // Setting the system clock does not move this one, so pings, held answers and the lifetime keep
  // their pace. Energy and the ranking week use time() instead.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A client reads one frame a poll: pings stacked behind one it has not read yet would
// crowd out the answers it waits for.
void DevServer::SendPing(Conn& c, long long now) {
  if (c.closing || now < c.nextPing) return;
  // With pingMs at 200, a client that answers is pinged about every 200 ms, one that does not
  // about once a second.
  if (c.pingSentAt >= 0 && now - c.pingSentAt < kUnansweredPingMs) return;
  c.nextPing = now + m_opt.pingMs;
  c.pingSentAt = now;
  Message ping(0, 0);
  Send(c, ping);
}

void DevServer::ReleaseHeld(Conn& c, long long now) {
  for (auto it = c.held.begin(); it != c.held.end();) {
    if (it->dueMs > now) {
      ++it;
      continue;
    }
    if (!c.closing) {
      // The frame goes straight into the output, not through Send, which could play a fault on it
      // again. For a closing connection it is dropped.
      c.out += it->frame;
      ++c.framesSent;
    }
    it = c.held.erase(it);
  }
}

int DevServer::UntilDue(long long now, int cap) const {
  long long wait = cap;
  for (const auto& c : m_conns) {
    for (const Conn::Held& h : c->held) wait = std::min(wait, h.dueMs - now);
    // An unanswered ping is left out: nextPing may have passed while SendPing still holds back,
    // and a wait of 0 would make the loop spin.
    if (c->pingSentAt < 0) wait = std::min(wait, c->nextPing - now);
  }
  // Something overdue gives 0, so poll returns at once; a ping due in 20 ms with a cap of 50 gives
  // 20.
  return static_cast<int>(std::max(0LL, wait));
}

int DevServer::Run() {
  const long long end = NowMs() + 1000LL * m_opt.lifetimeSec;
  while (!g_stop && NowMs() < end) {
    std::vector<pollfd> fds;
    fds.push_back({m_loginListener, POLLIN, 0});
    fds.push_back({m_gameListener, POLLIN, 0});
    bool pending = false;
    for (auto& c : m_conns) {
      short ev = POLLIN;
      // Byte by byte, the bytes are also spread out in time so they arrive apart.
      if (!c->out.empty()) pending = true;
      // A socket is nearly always writable, so asking for POLLOUT in byte mode would end the poll
      // at once and undo the 1 ms spacing.
      if (!c->out.empty() && !m_opt.byteAtATime) ev |= POLLOUT;
      // Connection i sits at entry i + 2, behind the two listeners.
      fds.push_back({c->fd, ev, 0});
    }
    ::poll(fds.data(), fds.size(), pending && m_opt.byteAtATime ? 1 : UntilDue(NowMs(), kTurnMs));
    if (fds[0].revents & POLLIN) Accept(m_loginListener, false);
    if (m_gameListener >= 0 && (fds[1].revents & POLLIN)) Accept(m_gameListener, true);
    const long long now = NowMs();
    // Accept may have added connections since the poll. They have no entry in fds, so they wait
    // for the next turn.
    const size_t known = fds.size() - 2;
    for (size_t i = 0; i < known && i < m_conns.size(); ++i) {
      Conn& c = *m_conns[i];
      // A hang-up or error also goes to ReadFrom, where recv reports it and the connection is
      // closed.
      if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(c);
      // Held answers come before the ping and the flush, so those now due leave this turn and
      // ahead of a new ping.
      ReleaseHeld(c, now);
      SendPing(c, now);
      Flush(c);
    }
    for (auto it = m_conns.begin(); it != m_conns.end();) {
      Conn& c = **it;
      // In byte mode a closing connection stays until its output has drained, one byte a turn.
      // Otherwise it gets one last flush and is closed even if some output is left.
      if (c.closing && (c.out.empty() || m_opt.byteAtATime == false)) {
        if (!c.out.empty()) Flush(c);
        ::close(c.fd);
        it = m_conns.erase(it);
      } else {
        ++it;
      }
    }
  }
  // What the clients sent before the stop is still handled, so the state holds it.
  for (auto& c : m_conns)
    if (!c->closing) ReadFrom(*c);
  if (!m_opt.stateFile.empty() && !WriteState(m_opt.stateFile))
    std::fprintf(stderr, "devserver: cannot write the state file\n");
  return 0;
}
