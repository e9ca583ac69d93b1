// The game host: library load entry, renderer start-up with a frame size, then
// frames at 60 a second (or as fast as possible), with an in-process Java side.
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameAppStartup.h"
#include "core/TavJniUse.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Jni.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/TreeDump.h"
#include "lobby/CCsceneRankingScene.h"
#include "lobby/CCsceneSetting.h"
#include "net/NetGlobals.h"
#include "AutoPlayer.h"
#include "BattleEntry.h"
#include "CampaignPlayer.h"
#include "GuestLogin.h"
#include "ScriptedTaps.h"
#include "StoreStandIn.h"
#include "ScriptedTouches.h"
#include "ServerPace.h"
#include "ScriptedTilt.h"

#ifdef ZD_HAVE_JNI
extern "C" {
// Declared by hand because the host calls these entry points itself, where a device's VM would
// call them. C linkage matches by name alone, so a changed parameter list must be changed here
// too; the linker would not notice.
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_org_zdengine_lib_EngineRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
void Java_org_zdengine_lib_EngineRenderer_nativeRender(JNIEnv*, jclass);
}
#endif

#ifndef ZD_DEFAULT_ASSETS
// A build can define its own default asset root; the usage text prints the same macro, so the two
// stay in step.
#define ZD_DEFAULT_ASSETS "assets"
#endif

namespace {

// What the command line asks for. The taps, touches, tilt, player and campaign are not plain
// settings: parse() loads them and the main loop then advances these same objects, so the one
// Options in main() has to live as long as the run.
struct Options {
  std::string assets = ZD_DEFAULT_ASSETS;
  std::string writable = "host-data";
  int width = 960, height = 640;
  std::string server = "127.0.0.1";
  int port = 20201;
  double seconds = 10;  // 0: until the game ends
  bool fast = false;
  bool dump = false;
  int language = 0;
  host::ScriptedTaps taps;
  host::StoreStandIn::Outcome store = host::StoreStandIn::Outcome::None;
  std::string storeLedger;
  host::ScriptedTouches touches;
  bool autoplay = false;
  host::AutoPlayer player;
  host::CampaignPlayer campaign;
  host::ScriptedTilt tilt;
  host::BattleChoice battle;
  // Read only when a battle is wanted; alone it changes nothing.
  bool battleViaLobby = false;
};

// The text holds two conversions, %s for the asset root and then %d for the tries; a new one needs
// its argument at the matching place.
void usage() {
  std::printf(
      "usage: host [options]\n"
      "  --assets DIR      asset root (default %s)\n"
      "  --writable DIR    writable directory (default host-data)\n"
      "  --size WxH        frame size in pixels (default 960x640)\n"
      "  --server IP       login server address (default 127.0.0.1)\n"
      "  --port N          login server port (default 20201)\n"
      "  --seconds S       how long to run, 0 until the game ends (default 10)\n"
      "  --fast            step frames as fast as possible instead of 60 a second, but at 60 a\n"
      "                    second while the game waits on a server\n"
      "  --dump            print the scene tree at the end\n"
      "  --language N      language the Java side reports (0 Korean, 1 English; default 0)\n"
      "  --tap L/M/I       tap item I of menu M on layer L once it shows (repeatable, in order)\n"
      "  --login-as-guest  next steps: the title's terms, then the guest login (the taps 1/21/0\n"
      "                    1/21/1 1/21/2 1/2494/1 1/3243/1)\n"
      "  --logout          next step: the Java side reports a finished logout once the settings run\n"
      "  --stop-at CLASS   end one second after a scene with this layer class runs, all steps done\n"
      "  --store OUTCOME   the store's answer to a medal purchase: succeed, fail, cancel, none (default)\n"
      "  --store-ledger F  file the store records its sales in, for the dev server's --store-ledger\n"
      "  --dump-taps       print the scene tree before each scripted tap\n"
      "  --touch S/K/X,Y   touch (K: down, move or up) the design point X,Y after S seconds (repeatable)\n"
      "  --tilt S:X        report a device tilt of X on the x axis at S seconds (repeatable)\n"
      "  --battle W-S      enter the stage play of world W, stage S at once ('endless': an endless play)\n"
      "  --items A,...,G   the seven carried-item entries handed to that battle\n"
      "  --weapons I:L,...  weapons that battle has, owned and equipped, each upgraded to level L\n"
      "  --via-lobby       enter that battle from the lobby, once the taps before it signed in,\n"
      "                    so its score reaches the server\n"
      "  --autoplay        a scripted player plays every battle by touch and tilt\n"
      "  --rest-from N     the scripted player lays the gun down from wave N of an endless play\n"
      "  --campaign W[:T]  from the signed-in lobby, play every stage of worlds 1 to W in order, shop\n"
      "                    between plays, each stage at most T times (default %d); implies --autoplay\n",
      ZD_DEFAULT_ASSETS, host::CampaignPlayer::kDefaultTries);
}

// Stops at the first argument it can't read and returns false, which main() answers with the usage
// text and exit code 2. Order on the command line matters for --tap, --login-as-guest and
// --logout: each appends to the same queue of steps.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it. With none left it returns false, so the && in
    // the chain below fails, no later branch matches and the final else refuses the option: a
    // trailing "--port" ends there.
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--fast") {
      o.fast = true;
    } else if (a == "--dump") {
      o.dump = true;
    } else if (a == "--dump-taps") {
      o.taps.dumpBeforeTaps(true);
    } else if (a == "--help" || a == "-h") {
      usage();
      // Leaves at once with code 0, so arguments after --help are not looked at.
      std::exit(0);
    } else if (a == "--assets" && value(v)) {
      o.assets = v;
    } else if (a == "--writable" && value(v)) {
      o.writable = v;
    } else if (a == "--size" && value(v)) {
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
    } else if (a == "--server" && value(v)) {
      in_addr addr{};
      // Only a dotted IPv4 address passes; a host name such as "localhost" is refused.
      if (inet_pton(AF_INET, v, &addr) != 1) return false;
      o.server = v;
    } else if (a == "--port" && value(v)) {
      char* end = nullptr;
      long p = std::strtol(v, &end, 10);
      // "20201x" leaves end on the x and is refused; an empty text reads as 0 and fails the range
      // check.
      if (*end || p < 1 || p > 65535) return false;
      o.port = static_cast<int>(p);
    } else if (a == "--seconds" && value(v)) {
      char* end = nullptr;
      o.seconds = std::strtod(v, &end);
      if (*end || o.seconds < 0) return false;
    } else if (a == "--tap" && value(v)) {
      if (!o.taps.add(v)) return false;
    } else if (a == "--login-as-guest") {
      host::addGuestLogin(o.taps);
    } else if (a == "--logout") {
      o.taps.addStep(CCsceneSetting::kTagLayer, setting_natives::logOutFinish, "java side reports logout");
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--campaign" && value(v)) {
      // tries keeps its default when only W is given: "3" fills one value, "3:5" two, and "3:5x"
      // also fills tail, making three, which is refused.
      int worlds = 0, tries = host::CampaignPlayer::kDefaultTries;
      char tail = 0;
      const int got = std::sscanf(v, "%d:%d%c", &worlds, &tries, &tail);
      if ((got != 1 && got != 2) || worlds < 1 || worlds > host::CampaignPlayer::kWorlds || tries < 1) return false;
      o.campaign.start(worlds, tries);
      // The main loop runs the player's onFrame only under this flag, and the campaign works
      // through that player.
      o.autoplay = true;
    } else if (a == "--rest-from" && value(v)) {
      o.player.restFromWave(std::atoi(v));
    } else if (a == "--touch" && value(v)) {
      if (!o.touches.add(v)) return false;
    } else if (a == "--tilt" && value(v)) {
      if (!o.tilt.add(v)) return false;
    } else if (a == "--stop-at" && value(v)) {
      o.taps.stopAt(v);
    } else if (a == "--store" && value(v)) {
      if (!host::StoreStandIn::parse(v, o.store)) return false;
    } else if (a == "--store-ledger" && value(v)) {
      o.storeLedger = v;
    } else if (a == "--battle" && value(v)) {
      if (!host::parseBattle(v, o.battle)) return false;
    } else if (a == "--weapons" && value(v)) {
      if (!host::parseWeapons(v, o.battle)) return false;
    } else if (a == "--via-lobby") {
      o.battleViaLobby = true;
    } else if (a == "--items" && value(v)) {
      if (!host::parseItems(v, o.battle)) return false;
    } else if (a == "--language" && value(v)) {
      o.language = std::atoi(v);
    } else {
      return false;
    }
  }
  return true;
}

// The Java side's answers: what a device without social login or store would say.
void installJavaSide(const Options& o) {
  using eng::jni::Value;
  const std::string bridge = "com/orv/game/kr/quarvelmain/TavJniMethod";
  const std::string activity = "com/orv/game/kr/quarvelmain/Quarvel";
  // Copied out so that the lambda holds the number itself and no reference to the options.
  const int language = o.language;
  // The last text is the JNI signature: "()I" takes nothing and returns an int, "(I)Z" takes an
  // int and returns a boolean.
  eng::jni::registerMethod(bridge, "getLanguage", "()I", [language](auto&) { return Value::ofInt(language); });
  eng::jni::registerMethod(bridge, "getTelecom", "()I", [](auto&) { return Value::ofInt(1); });
  eng::jni::registerMethod(bridge, "getRegID", "()Ljava/lang/String;", [](auto&) { return Value::ofText(""); });
  eng::jni::registerMethod(activity, "getFacebookLoginId", "()Ljava/lang/String;",
                           [](auto&) { return Value::ofText(""); });
  eng::jni::registerMethod(activity, "CheckFacebookLogin", "(I)Z", [](auto&) { return Value::ofBool(false); });
  eng::jni::registerMethod(activity, "UrlCall", "(Ljava/lang/String;)V", [](auto&) {
    eng::log("java: UrlCall");
    return Value::none();
  });
  // Static because install() registers a lambda that keeps the store's address; a local would be
  // gone before the first purchase call.
  static host::StoreStandIn store;
  store.install(o.store, o.storeLedger);
  for (const char* ad : {"callLoadInterstitialAds", "callDisplayInterstitial"}) {
    eng::jni::registerMethod(activity, ad, "()V", [](auto&) { return Value::none(); });
  }
}

void startLibrary(int width, int height) {
#ifdef ZD_HAVE_JNI
  JNI_OnLoad(nullptr, nullptr);  // no VM: the in-process Java side answers
  Java_org_zdengine_lib_EngineRenderer_nativeInit(nullptr, nullptr, width, height);
#else
  startup::rendererInit(width, height);
#endif
}

void frame() {
#ifdef ZD_HAVE_JNI
  Java_org_zdengine_lib_EngineRenderer_nativeRender(nullptr, nullptr);
#else
  // A fixed step, whatever the real time between calls.
  startup::rendererFrame(1.0f / 60.0f);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    usage();
    return 2;
  }
  std::error_code ec;
  // The error code overload reports a failure through ec and does not throw; a directory that
  // already exists is no failure.
  std::filesystem::create_directories(o.writable, ec);
  eng::files::setAssetRoot(o.assets);
  // Made absolute so the path no longer depends on the working directory.
  eng::files::setWritableDir(std::filesystem::absolute(o.writable).string());
  std::snprintf(g_pLoginServerIP, sizeof g_pLoginServerIP, "%s", o.server.c_str());
  g_nLoginServerPort = o.port;
  installJavaSide(o);

  startLibrary(o.width, o.height);
  if (!startup::gameBuilt()) return 1;
  // Appended after parse() is through, so this step comes behind every tap and step of the command
  // line. The lambda's reference to o holds because o lives until main() returns.
  if (o.battle.wanted && o.battleViaLobby)
    o.taps.addStep(CCsceneRankingScene::kTagLayer, [&o] { host::enterBattle(o.battle); }, "enters the battle from the lobby");
  else if (o.battle.wanted)
    host::enterBattle(o.battle);

  eng::Director& director = eng::Director::shared();
  const auto interval = std::chrono::duration<double>(director.getAnimationInterval());
  auto next = std::chrono::steady_clock::now();
  bool paced = !o.fast;
  // The limit is in game time: with --fast, "--seconds 10" can be over in much less than ten real
  // seconds.
  while (!director.hasEnded() && (o.seconds == 0 || director.getTotalTime() < o.seconds) && !o.taps.done()) {
    // The frame comes first, so the scripts below see the scene it left, and the input they queue
    // waits for the next one.
    frame();
    o.taps.onFrame();
    o.touches.onFrame();
    if (o.autoplay) o.player.onFrame();
    o.campaign.onFrame(o.player);
    if (o.campaign.done()) break;
    o.tilt.onFrame();
    // Fast frames keep real time from the moment the game waits on a server; a frame that
    // fell behind then runs at once, so game time never runs ahead of the server's.
    const bool wasPaced = paced;
    // With --fast this asks once a frame, as waitingOnServer() needs to compare the socket's
    // counts with the last frame's; without --fast it is not called.
    paced = !o.fast || host::waitingOnServer();
    if (!paced) continue;
    // Unpaced frames don't move the deadline. After 5 s of them it would lie 5 s back, and some
    // 300 frames would run without sleeping to catch up.
    if (!wasPaced) next = std::chrono::steady_clock::now();
    // Counted from the last deadline and not from now, so late wake-ups don't add up to a slower
    // rate.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval);
    std::this_thread::sleep_until(next);
  }
  if (o.autoplay) o.player.finish();
  // Has to come before end(), which lets go of the scene.
  if (o.dump && director.getRunningScene()) std::fputs(eng::dumpTree(director.getRunningScene()).c_str(), stdout);
  if (!director.hasEnded()) director.end();  // lets go of the scenes and caches: a clean exit
  eng::log("host: %llu frames, %.2f s", static_cast<unsigned long long>(director.getFrameCount()),
           director.getTotalTime());
  // The loop can also end by the time limit, the stop class or the game's own end; a campaign
  // still open then counts as failed, with the same code 4.
  if (o.campaign.active() && !o.campaign.done()) {
    std::fprintf(stderr, "host: the campaign did not end in time\n");
    return 4;
  }
  if (o.campaign.failed()) return 4;
  // Reached only when the campaign has no complaint, so code 4 wins over 3. A stop scene that was
  // reached just before the time ran out is not a miss, even if its last second was cut short.
  if (o.taps.stopMissed()) {
    std::fprintf(stderr, "host: the stop scene was not reached\n");
    return 3;
  }
  return 0;
}
