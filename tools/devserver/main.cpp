// Development server for the game's login and game protocol, on 127.0.0.1 only.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DevServer.h"

namespace {

// Turns the command line into one DevOptions, plus two starting balances kept as statics of
// DevPlayer, then starts and runs a server with them. The loop in main handles one option per pass
// and sends integer values through number(). The first bad option prints the usage and ends with
// 2, a failed start ends with 1, and otherwise the exit code is what Run returns.
void usage() {
  std::fprintf(stderr,
               "usage: devserver [--login-port N] [--game-port N] [--ping-ms N] [--lifetime S]\n"
               "                 [--silent] [--close-after N] [--garbage-after N] [--refuse]\n"
               "                 [--byte-at-a-time] [--notice TEXT] [--verbose]\n"
               "                 [--login-version MAJOR.MINOR] [--duplicate-login] [--picture-base URL]\n"
               "                 [--store-ledger FILE] [--fault ID/SUB:MODE[:TIMES]]...\n"
               "                 [--tables DIR] [--gold N] [--medals N] [--state-file FILE]\n"
               "--tables DIR reads the shop's prices from DIR/data/Weapon.dat and Item.dat;\n"
               "--gold and --medals set what a new player starts with;\n"
               "--state-file FILE: at the end, one line per player's state.\n"
               "--fault spoils the game server's answer to request ID/SUB, MODE being silent, close,\n"
               "short (no body), unknown-sub, misroute (first body byte names nobody) or late-MS (the\n"
               "answer goes out MS milliseconds late); TIMES requests (default every one).\n"
               "--ping-ms N: a ping every N ms (default 1000), none while the last is unanswered nor\n"
               "within half a second of a request.\n"
               "Ports 0 pick free ports; the first line on stdout names both.\n");
}

// Takes the string only if all of it is a decimal integer within lo to hi, both included. On
// failure *out is not written, so the option keeps its earlier value.
bool number(const char* s, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  // An empty string fails on its first character, and "80x" fails because end stops at the x. A
  // number too big for long comes back clamped to the limit of long, which lies outside the ranges
  // used here.
  if (!s[0] || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  DevOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Null on the last argument, so an option that needs a value then matches no branch and is
    // refused. A following option is not recognised as one: "--notice --silent" sets the notice to
    // "--silent".
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    // In the value branches below, assignment binds tighter than the comma: ok keeps the result of
    // the parse, and ++i then steps over the value.
    if (a == "--silent") o.silent = true;
    else if (a == "--refuse") o.refuse = true;
    else if (a == "--byte-at-a-time") o.byteAtATime = true;
    else if (a == "--verbose") o.verbose = true;
    else if (v && a == "--login-port") ok = number(v, 0, 65535, &o.loginPort), ++i;
    else if (v && a == "--game-port") ok = number(v, 0, 65535, &o.gamePort), ++i;
    else if (v && a == "--ping-ms") ok = number(v, 1, 3600000, &o.pingMs), ++i;
    else if (v && a == "--lifetime") ok = number(v, 1, 86400, &o.lifetimeSec), ++i;
    else if (v && a == "--close-after") ok = number(v, 0, 1000000, &o.closeAfter), ++i;
    else if (v && a == "--garbage-after") ok = number(v, 0, 1000000, &o.garbageAfter), ++i;
    else if (v && a == "--notice") o.notice = v, ++i;
    else if (a == "--duplicate-login") o.duplicateLogin = true;
    else if (v && a == "--picture-base") o.pictureBase = v, ++i;
    else if (v && a == "--store-ledger") o.storeLedger = v, ++i;
    else if (v && a == "--tables") o.tables = v, ++i;
    else if (v && a == "--state-file") o.stateFile = v, ++i;
    else if (v && a == "--fault") ok = DevFault::Parse(v, &o.faults.emplace_back()), ++i;
    else if (v && a == "--gold") ok = number(v, 0, 2000000000, &DevPlayer::startGold), ++i;
    else if (v && a == "--medals") ok = number(v, 0, 2000000000, &DevPlayer::startMedals), ++i;
    else if (v && a == "--login-version") ok = std::sscanf(v, "%d.%d", &o.loginMajor, &o.loginMinor) == 2, ++i;
    else ok = false;
    if (!ok) {
      usage();
      return 2;
    }
  }
  DevServer server(o);
  if (!server.Start()) return 1;
  return server.Run();
}
