// Seeds of the scene fuzzers: the answers the development server gives a client's session,
// each written in both input forms (the wire bytes as sent, and the plain messages).
//   answer_seeds <seed dir>
// writes <seed dir>/<target>/<name>.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "net/CPacket.h"
#include "net/NetTestUtil.h"
#include "tools/devserver/DevServer.h"

namespace {

std::string frame(uint16_t id, uint8_t sub, const std::function<void(CPacket&)>& body = [](CPacket&) {}) {
  return nettest::makeFrame(id, sub, body);
}

// The plain form of wire bytes: each frame's id, sub-id and body behind a uint16 length;
// `idBits` are set in each id (the title's fuzzer routes by them).
std::string plain(const std::string& wire, uint16_t idBits = 0) {
  std::string out;
  for (size_t at = 0; at + 2 <= wire.size();) {
    const size_t total = static_cast<uint8_t>(wire[at]) | (static_cast<uint8_t>(wire[at + 1]) << 8);
    CPacket p;
    if (total < 2 || at + total > wire.size() || !p.Set(wire.data() + at, total)) break;
    const size_t n = p.GetPacketSize();
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    out.append(reinterpret_cast<const char*>(p.GetPacket()), n);
    out[out.size() - n + 1] = static_cast<char>(out[out.size() - n + 1] | (idBits >> 8));
    at += total;
  }
  return out;
}

void makeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "answer_seeds: cannot create %s\n", path.c_str());
    std::exit(1);
  }
}

void writeSeed(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "answer_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// One seed in both forms: input byte 0 the wait, byte 1 the form, then the answers.
void seed(const std::string& dir, const std::string& name, uint8_t wait, const std::string& answers) {
  writeSeed(dir + "/" + name + "_wire", std::string{static_cast<char>(wait), 0} + answers);
  writeSeed(dir + "/" + name + "_plain", std::string{static_cast<char>(wait), 1} + plain(answers));
}

// A fresh server with a player logged in on the game connection.
struct Session {
  Session() : server(DevOptions{}) {
    server.Replay(true, frame(1, 0, [](CPacket& p) {
      p.SPText8("seed-player");
      p.SPText8("Seed");
      p.SPText16("");
      p.SPacket<uint8_t>(0);
    }));
  }
  std::string ask(const std::string& request) { return server.Replay(true, request); }
  DevServer server;
};

std::function<void(CPacket&)> bytes(std::vector<uint8_t> b) {
  return [b](CPacket& p) {
    for (uint8_t v : b) p.SPacket(v);
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: answer_seeds <seed dir>\n");
    return 2;
  }
  const std::string root = argv[1];
  makeDir(root);
  auto target = [&](const char* name) {
    makeDir(root + "/" + name);
    return root + "/" + name;
  };
  {
    const std::string dir = target("stage_select_answers");
    Session s;
    seed(dir, "ranking", 0, s.ask(frame(3, 1, bytes({1}))));
    seed(dir, "opening", 1, s.ask(frame(3, 2, bytes({2}))));
    seed(dir, "opening_again", 1, s.ask(frame(3, 2, bytes({2}))));
  }
  {
    const std::string dir = target("mailbox_answers");
    Session s;
    seed(dir, "list", 0, s.ask(frame(5, 0)));
    seed(dir, "collect_all", 1, s.ask(frame(5, 1, [](CPacket& p) { p.SPacket<int32_t>(0); })));
    seed(dir, "list_empty", 0, s.ask(frame(5, 0)));
  }
  {
    const std::string dir = target("charge_answers");
    Session s;
    seed(dir, "catalogue", 0, s.ask(frame(6, 0, bytes({1}))));
    seed(dir, "energy", 1, s.ask(frame(6, 1, bytes({1, 0, 1}))));
    seed(dir, "gold", 1, s.ask(frame(6, 1, bytes({1, 1, 11}))));
  }
  {
    const std::string dir = target("shop_answers");
    Session s;
    seed(dir, "start", 0, s.ask(frame(2, 4, bytes({1}))));
    seed(dir, "hp_level", 1, s.ask(frame(2, 5, bytes({255, 0}))));
    seed(dir, "item", 2, s.ask(frame(4, 2, bytes({3, 1}))));
    seed(dir, "buy_weapon", 3, s.ask(frame(2, 6, bytes({1}))));
    seed(dir, "equip", 4, s.ask(frame(2, 7, bytes({1, 1}))));
  }
  {
    const std::string dir = target("battle_result_answers");
    Session s;
    const auto post = [](uint8_t where, int32_t score, int16_t gold) {
      return [=](CPacket& p) {
        p.SPacket(where);
        p.SPacket(score);
        p.SPacket(gold);
      };
    };
    seed(dir, "stage_post", 0, s.ask(frame(4, 0, post(2, 4999, 50))));
    seed(dir, "endless_post", 1, s.ask(frame(4, 3, post(6, 4650, 7))));
    seed(dir, "endless_best", 1, s.ask(frame(4, 3, post(12, 90000, 20))));
    seed(dir, "review", 2, s.ask(frame(4, 4)));
    seed(dir, "result_item", 3, s.ask(frame(4, 2, bytes({2, 2}))));
  }
  {
    // A first-run guest: the login server links an account, shows no notice and hands
    // over; the game server logs the player in and sends the player's data.
    const std::string dir = target("title_login_answers");
    DevServer server{DevOptions{}};
    const std::string version = frame(0, 1, bytes({1, 5}));
    std::string login = version + server.Replay(false, frame(1, 1));
    const auto identity = [](CPacket& p) {
      p.SPText8("guest-1");
      p.SPText8("Guest1");
      p.SPText16("");
    };
    login += server.Replay(false, frame(1, 0, [&](CPacket& p) {
      for (uint8_t b : {0, 0, 0}) p.SPacket(b);
      identity(p);
    }));
    login += server.Replay(false, frame(2, 0, bytes({1})));
    std::string game = version + server.Replay(true, frame(1, 0, [&](CPacket& p) {
                         identity(p);
                         p.SPacket<uint8_t>(0);
                       }));
    for (uint8_t sub = 0; sub <= 3; ++sub) game += server.Replay(true, frame(2, sub));
    for (uint8_t list = 0; list <= 1; ++list) game += server.Replay(true, frame(3, 0, bytes({list})));
    writeSeed(dir + "/guest_plain", std::string{0, 1} + plain(login) + plain(game, 0x8000));
    writeSeed(dir + "/login_only_plain", std::string{0, 1} + plain(login));
  }
  return 0;
}
