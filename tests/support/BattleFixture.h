#pragma once
// The battle on its own: the generated tables, a play chosen as the shop would hand it
// over (stage, mode, carried items, equipped weapons, guide flags), the real set-up,
// and readers for what a test checks: the live field objects, the layer's timers, the
// sounds, the packets sent to the game server and the save bytes.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "support/CoreFixture.h"
#include "support/Frames.h"
#include "support/Spoil.h"

class CPacket;

class BattleFixture : public CoreFixture {
 protected:
  // What the shop's game start hands the battle.
  struct Play {
    bool stageMode = true;
    int world = 1, stage = 2;
    int mapWorld = 0;   // 0: the battle world
    int stageKind = 0;  // special-wave kind of the stage
    std::array<int, GameApp::kPlayItems> items{};
    std::vector<int> equipped{1};
    int hpLevel = 0;
    bool tutorialDone = true;  // entry 0 of the user data
    bool guidesSeen = true;    // the 13 guide flags
    int worldOneStages = 2;    // stages listed for world 1 (1 makes a new player)
    bool linked = false;       // social account linked
    bool weaponTest = false;
    int testWeapon = 99;
    std::vector<long> draws;  // scripted random draws from the entry on
    bool passBriefing = true;  // enterAndSetUp presses a stage's start button and waits out the banner
  };

  // One spawn of a script as it stands in the file (delay not yet scaled).
  struct Spawn {
    uint8_t lane;
    uint16_t delay;
    uint16_t type;
  };
  using Script = std::vector<std::vector<Spawn>>;

  // A battlefield object as a test sees it.
  struct FieldObject {
    std::string cls;
    int kind = 0;
    int key = 0;
    eng::Vec2 pos;
    int z = 0;
    bool dead = false;
  };

  void SetUp() override {
    CoreFixture::SetUp();
    copyBuiltTables({"Weapon.dat", "zombie.dat", "Item.dat", "StageStar.dat", "TextData.dat"});
    std::filesystem::create_directories(assetRoot() + "data/stage");
    prepareApp();
  }
  void TearDown() override {
    tearDownBattle();
    CoreFixture::TearDown();
  }

  // --- the play ---
  // Hands the play over and runs the battle scene (the set-up of an endless play
  // follows two seconds later; `enterAndSetUp` steps until it ran).
  HelloWorld* enter(const Play& play);
  HelloWorld* enterAndSetUp(const Play& play);
  static Play playIn(bool stageMode) {
    Play p;
    p.stageMode = stageMode;
    return p;
  }
  // A play whose wave holds one far record, so it keeps running with the spawn off.
  HelloWorld* quietPlay() { return quietPlay(Play{}); }
  HelloWorld* quietPlay(const Play& play) {
    putStageScript(play.world, play.stage, {{{0, 30000, 1}}});
    putEndlessScript({{{0, 30000, 1}}});
    HelloWorld* b = enterAndSetUp(play);
    if (b) b->m_bSpawnOn = false;
    return b;
  }
  // Presses the briefing's start button as a player would and steps through the start
  // banner; false when no briefing is up.
  bool passBriefing();
  HelloWorld* battle() const;
  // Closes the doctor guide on screen at once, as its last button would.
  void closeGuide() {
    if (HelloWorld* b = battle(); b && b->m_bDoctorShown) b->runDoctorAllEndCallBack(nullptr);
  }

  // --- wave scripts, written in the file layout ---
  static std::vector<uint8_t> scriptBytes(const Script& script);
  void putStageScript(int world, int stage, const Script& script);
  void putEndlessScript(const Script& script);
  void putScriptBytes(const std::string& name, const std::vector<uint8_t>& bytes);

  // --- the battlefield ---
  std::vector<FieldObject> fieldObjects() const;
  std::vector<FieldObject> objectsOfKind(int kind) const;
  const FieldObject* objectByKey(int key) const;
  size_t liveCount() const;

  // --- timers of the layer ---
  bool scheduled(eng::TimerSel sel) const;
  float intervalOf(eng::TimerSel sel) const;  // -1 when not scheduled

  // --- sounds ---
  size_t effectCount(const std::string& name) const;  // "ui/EFF_UI_Button_OK"
  std::vector<std::string> musicPlayed() const;        // tracks started, in order

  // --- the game server's side ---
  using Message = SentMessage;
  // Connects the game socket to a local listener so sends can be read back.
  void connectGameServer();
  std::vector<Message> sentMessages(int quietMs = 50);
  void answer(const std::string& frame);  // bytes the battle's poll reads next
  // The server spoils its answer to `id`/`sub` (see support/Spoil.h).
  void spoilAnswer(nettest::Spoil s, uint16_t id, uint8_t sub);
  // A whole frame as the server sends it: message id, sub-id, then the body.
  static std::string frame(uint16_t id, uint8_t sub, const std::function<void(CPacket&)>& body = {});

  // --- save bytes ---
  std::vector<uint8_t> mainSave() { return readSave("data\\GameData"); }

 private:
  void prepareApp();
  void tearDownBattle();
  int listener_ = -1;
  int peer_ = -1;
  std::string in_;
  std::vector<FieldObject> cache_;
};
