#pragma once
// The battle layer (tag 4): the whole state of one play, from the loading screen to
// the result screens. One class; its sources are split by topic, one file each
// (battle/HelloWorld<Topic>.cpp). Every section below belongs to one topic file: add a
// topic's own private helpers only inside its section.
//
// One name per member: where older notes name a member otherwise, the name here wins.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/FieldOrder.h"
#include "battle/WaveScript.h"
#include "core/ProtectedValue.h"
#include "engine/Engine.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"

class CCObjectMonster;
class GameApp;
struct DieMonsterInfo;
class CPacket;
class Magnifier;
struct ST_ITEM_INFO;
struct ST_STAR_INFO;
struct DieMonsterInfo;

// One stage-mission slot.
struct StageMission {
  PInt m_nKind;  // 1-31
  PInt m_nTarget;
  PInt m_nProgress;
  PInt m_nCleared;
};

class HelloWorld : public eng::Layer, public BattleAnswers, public RequestWaiter {
 public:
  // --- setup ---
  static constexpr int kWeapons = 13;
  static constexpr int kStageLists = 3;
  static constexpr int kEndlessLists = 63;
  static constexpr int kBulletIcons = 256;
  // Node tags the battle finds its pictures and labels by, all of them. Where one number
  // serves more than one node, its first member says so.
  enum : int {
    // set-up and HUD
    kTagBattlefield = 1,  // 1 also tags, on the battlefield, the barricade and the base's fall
    kTagBarricade = 1,    // pictures, and on the layer the shell cases and the ground blast
    kTagBaseFall = 1,
    kTagShellCase = 1,
    kTagGroundBlast = 1,
    kTagScreenOverlay = 3,  // the hit and uber overlays; 3 also tags the battlefield's water
    kTagWater = 3,
    kTagHudFrame = 4,  // both top frames
    kTagSight = 10,  // 10 also tags the muzzle flash on the gun picture
    kTagMuzzleFlash = 10,
    kTagButtonMenu = 21,  // pause, air strike and reload; 21 also tags the gun picture
    kTagGun = 21,
    kTagReloadSlide = 666,
    kTagHitLabel = 1633,
    kTagLoadingPicture = 5921,
    kTagSpinner = 5922,
    kTagTip = 2449,
    kTagFire0 = 286,  // 286-288: the three fire emitters on the battlefield
    kTagScoreLabel = 1450,
    kTagWaveLabel = 1454,
    kTagGoldLabel = 1460,
    kTagAmmoLabel = 1434,
    kTagTicketLabel = 2475,
    kTagBulletIcon0 = 4000,
    kTagEnemyBase = 100000,
    kTagFireButton = 20,  // 20 also tags the weapon-change menu
    kTagHudMenu = 20,  // the weapon-change menu
    kTagMagnifier = 29,
    kTagReviewIcon = 255122,  // the loading icon while the review answer is awaited
    kTagSuperItem = 3512,  // the item picture over the barricade while super mode lasts
    kTagMissBanner = 1635,
    // combo and uber shot
    kTagComboSmall = 450,
    kTagComboBig = 451,
    kTagComboNumber = 452,
    kTagUberCountdown = 1001,  // 1001 also tags the uber shot's picture and the buy message
    kTagUberShot = 1001,
    // background, weather and waves
    kTagRainLayer = 293,
    kTagRainField1 = 294,
    kTagRainField2 = 295,
    kTagNightOverlay = 780,
    kTagMist1 = 781,
    kTagMist2 = 782,
    kTagWarpBanner = 667,
    kTagBubbleText = 801,
    // stage missions: the start popup and the two boards (see the arrays below)
    kTagMissionFrame = 1650,
    kTagMissionTitle = 1651,
    kTagMissionSlot1 = 1652,
    kTagMissionMenu = 1653,
    kTagMissionSlot2 = 1654,
    kTagMissionStamp = 1655,  // 1655 also tags the result menu
    kTagBoardStar = 1860,
    kTagGuideLabel = 901,
    // pause
    kTagPauseMenu = 9999,
    // play over, results and the battle's popups
    kTagResultMenu = 1655,
    kTagScoreDigits = 1458,
    kTagBestDigits = 1459,
    kTagGoldBalance = 1500,
    kTagMedalBalance = 1501,
    kTagResultStars = 482,
    kTagMedalIcon = 484,
    kTagRivalMenu = 756,
    kTagStarRain = 52311,
    kTagRivalResultText = 1144,
    kTagRewardCount = 1407,  // on the reward item's picture
    // the weapon test's end popup
    kTagTestDim = 6641,
    kTagTestFrame = 6642,
    kTagTestMenu = 6644,
    kTagTestWeaponName = 1340,
    // on the popup frame: the boast question (21-25; the icon 30 while it sends)
    kTagBoastDim = 21,
    kTagBoastFrame = 22,
    kTagBoastLine1 = 23,
    kTagBoastLine2 = 24,
    kTagBoastMenu = 25,
    kTagBoastSending = 30,
    // a notice over the popup frame; 42-44 also tag the gift notice on the layer
    kTagNoticeDim = 41,
    kTagNoticeFrame = 42,
    kTagNoticeText = 43,
    kTagNoticeMenu = 44,
    kTagPopupDim = 500000001,
    kTagPopupFrame = 500000002,
    kTagPopupLabel = 500000003,
    kTagPopupMenu = 500000004,
    kTagPopupEffect = 500000005,
    kTagPopupItem = 500000006,
    kTagHighScoreDim = 2400,
    kTagHighScoreFrame = 2401,
    kTagHighScoreStars = 2402,
    kTagHighScoreScore = 2240,
    kTagHighScoreTime = 2241,
    kTagHighScoreKills = 1244,
    kTagResultPopupDim = 1240,  // 1240-1243: the boast and capsule popups; the high score's menu
    kTagResultPopupFrame = 1241,
    kTagResultPopupText = 1242,
    kTagResultPopupMenu = 1243,
    // the battle's shop
    kTagBuyNowMsg = 4525,
    kTagBuyNowIcon = 4526,
    kTagBuyNowMagazine = 4527,
    kTagBuyNowMenu = 4528,
    kTagItemName = 2474,
    kTagItemCount1 = 2471,  // 2471-2473: the three item counts
    kTagItemHint1 = 2651,   // 2651-2653: the three item hints
    kTagBuyMessage = 1001,
    // story pages
    kTagStoryBack = 90000010,
    kTagStoryText = 90000011,
  };
  // The two mission boards' parts: the first board, then the second.
  static constexpr int kTagBoardPicture[2] = {1660, 1760};
  static constexpr int kTagBoardTarget[2] = {1661, 1761};
  static constexpr int kTagBoardSlash[2] = {1662, 1762};
  static constexpr int kTagBoardProgress[2] = {1663, 1763};

  static eng::Scene* scene();
  static HelloWorld* create();
  // The application object the play reads and writes.
  static GameApp& app();
  bool init();
  ~HelloWorld() override;
  const char* className() const override { return "HelloWorld"; }

  void runFirstStep();
  // The layer's plain seconds counter (1.0 s timer from the set-up).
  virtual void setTime(float dt);
  virtual int getTime();
  void loadDeviceInfo();
  void loadMyScore();
  // Whether the play is a linked guest's or a weapon test (the set-up keeps nothing of it).
  bool readFriendData();
  int countFriens();
  void create_particle0();
  void create_particle1();
  void create_particle2();
  // The 21 notification names the layer observes, in registration order.
  static const std::vector<std::string>& observedNotices();
  // Set-up tables: barricade picture by HP level, background kind and picture.
  static int barricadePictureLevel(int hpLevel);
  static const char* barricadePicture(int hpLevel);
  static int backgroundKind(bool stageMode, int mapWorld, int stageKind, long draw);
  static const char* backgroundPicture(int kind);
  void resetPlayState();
  void takePlayItems();
  int clampedTier(int id);
  void placeWeaponPicture(const std::string& picture, float lift);
  void placeSight(const char* picture);
  void equipWeapons();
  void equipTestWeapon(int weapon);
  void createFireEmitter(int tag, const eng::Vec2& at);

  // Back key: nothing in the battle.
  void keyBackClicked() override {}

  eng::Size m_winSize;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  int m_nSeconds = 0;  // plain seconds counter (setTime)
  PInt m_nBgKind;
  PInt m_nHpLevel;  // the play's copy of the HP level
  PInt m_nLife;
  PInt m_nLifeMax;
  eng::Vec2 m_ptTouch{240, 160};
  eng::Vec2 m_ptSlider{150, 160};
  float m_fTiltX = 1.0f;
  float m_fTiltY = 1.0f;
  float m_fTiltSpeed = 1.0f;
  std::string m_strNickname;
  std::string m_strNickname2;
  std::string m_strNickname3;
  int m_nFriendCount = 0;
  // Own ranking entry.
  int m_nMyScore = 0;
  int m_nMyRank = 1;
  std::string m_strMyRankName;
  PInt m_nHeadMode;
  PInt m_nHpMode;      // third mode value: map world in stage play, 0 in endless play
  PInt m_nFourthMode;  // fourth mode value: 0 in stage play, 1 in endless play
  int m_nExtraMagazines = 0;  // carried extra magazines, only during the set-up
  eng::Sprite* m_pBgSprite = nullptr;   // the battlefield: enemies, crates, barricade are its children
  FieldOrder m_fieldOrder;              // its objects in key order, for the hit test
  // Frames in which a strike last started the hit flash and the barricade nudge.
  uint64_t m_nHitFlashFrame = UINT64_MAX;
  uint64_t m_nNudgeFrame = UINT64_MAX;
  eng::Vec2 m_nudgeFrom;
  eng::Animation* m_pCaseStrips[2] = {nullptr, nullptr};  // empty-case frames: bullet, shell
  eng::Sprite* m_pBarricade = nullptr;

  // --- entry ---
  bool setUpLoadingScreen();
  void DownLoadMapNewHttpRequestCompleted(eng::Node* sender, void* data);
  void waveModeStartTick(float dt);
  // The tip text id for a draw of random() % 7 (texts 128 and 132 are never shown).
  static int tipTextForDraw(int draw);
  bool m_bFirstStepDone = false;

  // --- hud ---
  void buildHud();
  void buildMagazineDisplay();
  // Wave marker x for `spawned` of `total` records (the marker stays put for total <= 0).
  float waveMarkerX(int spawned, int total) const;
  eng::Sprite* m_pFrameLeft = nullptr;
  eng::Sprite* m_pFrameRight = nullptr;
  eng::Sprite* m_pHitOverlay = nullptr;
  eng::Sprite* m_pUberOverlay = nullptr;
  Magnifier* m_pMagnifier = nullptr;
  eng::Sprite* m_pWaveBar = nullptr;     // wave gauge
  eng::Sprite* m_pWaveMarker = nullptr;
  eng::Sprite* m_pWavePlate = nullptr;   // wave end mark
  eng::HoldButton* m_pFireButton = nullptr;
  eng::Sprite* m_pUberFrame = nullptr;
  eng::Sprite* m_pLifeBorder = nullptr;
  eng::ProgressBar* m_pLifeBar = nullptr;
  eng::Sprite* m_pLifeBlink = nullptr;
  eng::Sprite* m_pLifeCover = nullptr;
  eng::Sprite* m_pGoldIcon = nullptr;
  eng::Sprite* m_pUberGaugeBack = nullptr;
  eng::ProgressBar* m_pUberGauge = nullptr;
  eng::Sprite* m_pUberGaugeFront = nullptr;
  eng::MenuItemImage* m_pPauseButton = nullptr;
  eng::MenuItemImage* m_pAirButton = nullptr;
  eng::MenuItemImage* m_pReloadButton = nullptr;
  eng::Menu* m_pButtonMenu = nullptr;
  eng::Sprite* m_pComboNormal = nullptr;
  eng::Sprite* m_pComboRed = nullptr;
  eng::Sprite* m_pGun = nullptr;    // weapon picture
  eng::Sprite* m_pSight = nullptr;  // crosshair
  eng::Sprite* m_pBulletIcon[kBulletIcons] = {};
  eng::Sprite* m_pMagazineIcon = nullptr;
  eng::Sprite* m_pMagazineFrame = nullptr;
  eng::Sprite* m_pInfiniteIcon = nullptr;
  eng::Menu* m_pWeaponMenu = nullptr;
  eng::Sprite* m_pLightning = nullptr;
  eng::Sprite* m_pLightningFrame = nullptr;
  eng::Sprite* m_pLightRing = nullptr;
  eng::Sprite* m_pItemEffect = nullptr;
  eng::Sprite* m_pItem0Icon = nullptr;
  eng::Sprite* m_pItem2Icon = nullptr;
  eng::Sprite* m_pNoBulletEffect = nullptr;

  // --- waves ---
  void getMonsterCountData();
  void returnspr_New_zom_Action_EndBack(eng::Node* sender);
  // Lets go of the sprite frames and textures nothing on screen holds any more.
  static void dropUnusedPictures();
  // The list the spawn timeline plays now (null past the mode's lists).
  const std::vector<ST_WAVE_INFO>* currentWaveList() const;
  std::vector<ST_WAVE_INFO> m_vtStageWave[kStageLists];
  std::vector<ST_WAVE_INFO> m_vtEndlessWave[kEndlessLists];
  PInt m_nWave;
  PInt m_nScriptWave;  // round of a stage play, 1-4
  PInt m_nWaveCount;   // groups of the endless script
  PInt m_nWaveRound;   // endless waves ended
  PInt m_nWaveShown;
  PInt m_nGameLevel;
  PBool m_bWaveOver;
  PInt m_nWarp11;
  PInt m_nWarp17;
  int m_nWaveTotal = 0;
  int m_nWaveAlive = 0;
  int m_nWaveSpawned = 0;
  int m_nWaveNext = 0;
  int m_nWaveRemoved = 0;
  bool m_bScriptRead = false;  // the play's script has been read (once per play)

  // --- start ---
  void getMagazineSupport();
  void ReadyGame();
  void ReadyStageGameEndCallBack(eng::Node* sender);
  void runResumeGame();
  void pause_PlayCallback(eng::Ref* sender);
  // The plain start of play: state 2, spawning on, run timer, music, mission board
  // (stage play), the 1 s timers and the gun timer.
  void startPlainPlay();
  // The one way the run timer starts: only in play state 2 and while nothing is frozen.
  bool startRunTick();
  void stopRunTick();
  void schedulePlayClocks();  // TimeTick and SelfTick every 1 s, gunRotateTick every 0.01 s
  void TimeTick(float dt);
  void SelfTick(float dt);
  void recv(float dt);
  void DeConnectHttpProtocol();
  // Stage story openers by (world, stage): first touch page, 0 when the stage has none.
  static int storyFirstPage(int world, int stage);
  PInt m_nPlayState;
  PBool m_bRankUp;
  PBool m_bTutorial;
  PBool m_bSpawnOn;
  PBool m_bPaused;
  PBool m_bHalted;
  float m_fPlayTime = 0;
  PInt m_nPlaySeconds;
  eng::Node* m_pPauseOverlay = nullptr;  // the pause popup, kept by the pause

  // --- spawn ---
  void runTick(float dt);
  void runSpawnStep(float dt);
  // Lane to y: 0-4 give 90, 130, 155, 190, 210; anything else 0.
  static int laneY(int lane);
  // Spawns one script type at lane y (x 0), as the spawn table says.
  void spawnScriptType(int type, int y);
  // Timeline values; the set-up resets them so a play never inherits them.
  int m_nTimelineElapsed = 0;
  int m_nTimelineDelay = 0;
  int m_nHeldType = 0;
  PInt m_nFirstCrate;

  // --- factory ---
  void createMonsterNormalXY(int x, int y, int id);
  void createMonsterTypeA(int x, int y, int id);
  void createMonsterTypeB(int x, int y, int id);
  void createMonsterTypeC(int x, int y, int id);
  void createMonsterTypeD(int x, int y, int id);
  void createMonsterTypeE(int x, int y, int id);
  void createMonsterGirl(int x, int y, int id);
  void createMonsterCrazy(int x, int y, int id);
  void createMonsterSwatXY(int x, int y, int id);
  void createMonsterSwatCarXY(int x, int y, int id);
  void createMonsterThief(int x, int y, int id);
  void createMonsterGoldThief(int x, int y, int id);
  void createMonsterDona(int x, int y, int id);
  void createMonsterRay(int x, int y, int id);
  void createMonsterSwimDuck(int x, int y, int id);
  void createMonsterWaterSki(int x, int y, int id);
  void createMonsterFlyKite(int x, int y, int id);
  void createMonsterFlyZom(int x, int y, int id);
  void createMonsterGass(int x, int y, int id);
  void createMonsterFaster(int x, int y, int id);
  void createMonsterWorkMan(int x, int y, int id);
  void createMonsterCart(int x, int y, int id);
  void createMonsterSahara(int x, int y, int id);
  void createMonsterMiniBoss1(int x, int y, int id);
  void createMonsterMiniBoss2(int x, int y, int id);
  void createMonsterBoss1(int x, int y, int id);
  void createMonsterBoss2(int x, int y, int id);
  void createMonsterBoss3(int x, int y, int id);
  void createBogup_1(int x, int y, int id);
  void createBogup_2(int x, int y, int id);
  void createBogup_3(int x, int y, int id);
  void createBogupBox(int x, int y, int id);
  void createFriend(int x, int y, int id);
  void summonMonsterSwat(float x, float y, int id);
  void summonMonsterGirl(float x, float y, int id);
  void summonMonsterNormalXY(float x, float y, int id);
  void spawnWarpWalker();
  void runUberTick(float dt);
  PInt m_nKeyCounter;  // last enemy key handed out

  // --- weapons ---
  void loadDatabaseWeaponSpeed();
  void loadDatabaseWeaponFireCount();
  void loadDatabaseWeaponAttTypeA();
  void loadDatabaseWeaponBonus();
  void loadDatabaseWeaponReloadTime();
  void loadDatabaseWeaponTanInfo();
  void sliderEnded(eng::Ref* sender);
  void sliderWeaponChange();
  void changeWeapon();
  void gunBulletReload();
  void ReloadAni();
  void reloadGunBulletTick(float dt);
  void magazine_visble_true();
  void magazine_visble_false();
  void sprReloadCallBack(eng::Node* sender);
  void gunEndCallBack(eng::Node* sender);
  void gunType5EndCallBack(eng::Node* sender);
  void sprGunShowImgEndCallBack(eng::Node* sender);
  void gunEndScaleCallBack(eng::Node* sender);
  bool touchBegan(const eng::Vec2& p) override;
  void touchMoved(const eng::Vec2& p) override;
  void touchEnded(const eng::Vec2& p) override;
  // Weapon groups: main weapons share the main pool, special weapons the special pool;
  // the others never run out.
  static bool isMainWeapon(int id);
  static bool isSpecialWeapon(int id);
  // A weapon id the arrays can be indexed with (0-12); logs and refuses any other.
  static bool weaponIdOk(int id, const char* where);
  // Which weapon group (0-2) the weapon-change button offers a weapon in.
  static bool inWeaponGroup(int group, int id);
  // A new fire button for the weapon in hand (z 20, tag 20), replacing the old one.
  void makeFireButton();
  // Shows the first `shown` round icons of the magazine and hides the rest.
  void showBulletIcons(int shown);
  // The pool label (tag 1434) for the weapon in hand; empty for weapons without a pool.
  void refreshAmmoLabel();
  // Touches move nothing while the play is frozen, shielded, over or paused.
  bool touchesBlocked() const;
  PInt m_nGunType;
  PInt m_nGunGroup;
  PBool m_bWeaponOn[kWeapons];  // the weapon may be chosen in this play
  PInt m_nMagazine[kWeapons];
  PInt m_nBullets[kWeapons];    // rounds loaded
  PInt m_nFireCount[kWeapons];  // magazines per play and per refill
  PInt m_nAttack[kWeapons];
  PInt m_nBonus[kWeapons];
  float m_fFireSpeed[kWeapons] = {};
  float m_fReloadTime[kWeapons] = {};
  PInt m_nMainAmmo;
  PInt m_nSpecialAmmo;
  PBool m_bSpecialWeapon;
  eng::Vec2 m_ptLastTouch;
  // The fire button's auto-repeat: engine repeats since the press, and the repeat
  // count the jitter bands read (-1 at the press).
  int m_nHoldRepeats = 0;
  int m_nFireRepeat = -1;

  // --- scope ---
  void createScope();
  // Shows the scope over the sight with the rectangle of the field under it; the drag
  // uses its own height rule.
  void showScopeAtSight(bool dragging);
  void hideScope();
  eng::Rect scopeArea(bool dragging) const;
  // --- hittest ---
  void shoot_monster(int x, int y, int gunType);
  bool hitOne(CCObjectMonster* obj, int gunType, int x, int y, const eng::Rect& bullet, bool smallSwatCar);
  void damageLabel(int head, int x, int y, int value, int dark);
  void damageLabelCallback(eng::Node* sender);
  // Body and head rectangles of an object in the field's space; false for no rectangle.
  static bool bodyRect(int kind, bool smallSwatCar, const eng::Vec2& base, eng::Rect& out);
  static bool headRect(int kind, const eng::Vec2& base, eng::Rect& out);
  static eng::Rect bulletRect(int gunType, float x, float y);
  // Whether a shot of this weapon goes on after hitting an object of this kind.
  static bool shotGoesOn(int gunType, int kind);
  // --- fire ---
  void valueChanged(eng::Ref* sender, eng::HoldEvent event);
  void GunReady(float dt);
  void tutorial_step3_tick(float dt);
  // One pull of the trigger: at most one shot of the weapon in hand.
  void fireShot();
  void throwEmptyCase(int id);
  void shakeLayer();
  void showImpact(int id, const eng::Vec2& at);
  // The scatter magnitude of the impact effect for a repeat count.
  static int jitterMagnitude(int repeat);
  static const char* shotSound(int id);
  bool m_bGunReady = true;
  PBool m_bLightning;
  // --- reload ---
  void RunReloadGun();
  void ReloadButtonCallback(eng::Ref* sender);
  void NoBulletEffect();
  void NoBulletEffectCallBack(eng::Node* sender);
  void support_magazine_my_friend();
  void support_magazine_my_friendEndCallBack(eng::Node* sender);
  void support_magazine_my_friendEndCallBack2(eng::Node* sender);
  void support_magazine_my_friendEndCallBack3(eng::Node* sender);
  void sprBogupBulletEffEndCallBack(eng::Node* sender);
  enum class Refill { Friend, Bought, Crate };
  void refillAmmunition(Refill cause);
  PBool m_bReloading;
  // Firing and the reload button wait: the friend support runs or lightning struck.
  PBool m_bFireBlocked;
  PBool m_bBuyNowShown;
  // --- kills ---
  void DieMonsterSelfCCNpcNotification(const eng::Payload& payload);
  void DieMonsterSelfCCNpcNotificationEndCallBack(eng::Node* sender);
  void DieMonsterSelfCCNpcNotificationEndCallBack_CLEAN_UP(eng::Node* sender);
  void scorePlus(int points);
  void countKillForMissions(const DieMonsterInfo& kill);
  // The live thief on the field, or nullptr.
  CCObjectMonster* liveThief() const;
  void showKillPicture(const DieMonsterInfo& kill, int score, bool bonusPicture);
  void dropKillGold(const DieMonsterInfo& kill);
  // Whether a kill of this type drops gold for a draw; a modulus of 0 or less is 100.
  static bool killDropsGold(int type, long draw, int modulus);
  int shownScore() const;
  void moveStageGauge(int total);
  void showTopScore();
  PInt m_nKillScore;
  PInt m_nKillCount;
  PInt m_nHeadshotCount;
  PInt m_nLastKillX;
  PInt m_nLastKillY;
  PBool m_bStageGaugeFull;
  // --- base ---
  void damage10BTGNotification(const eng::Payload& payload);
  void applyBaseDamage(int damage);
  void flashHitOverlay();
  void nudgeBarricade();
  void sprEndSuperModeCallBack(eng::Node* sender);
  // The barricade's life in percent of its maximum, 0-100.
  int lifePercent() const;
  void useItem2Shield();
  void showShieldBlink();
  PBool m_bBaseDead;
  PBool m_bSuperMode;
  PInt m_nItem2Count;

  // --- missions ---
  void ReadyStageGame();
  void ReadyStageGameCallback(eng::Ref* sender);
  void StartStageGame();
  void showMissionMsg();
  void showMissionMsgBoard();
  void runMission(int kind);
  void runMissionEndCallBack(eng::Node* sender);
  void runMissionEnd2CallBack(eng::Node* sender);
  void runMissionClear(int kind);
  void runMissionClearEndCallBack(eng::Node* sender);
  void runMissionClear2EndCallBack(eng::Node* sender);
  void runMissionClear3EndCallBack(eng::Node* sender);
  void stage_mission_clear_effect();
  void countGassMonsterMission();
  void showMissionResult();
  void StageGameMissionResultCallBack(eng::Node* sender);
  void MissionClear_Sound_EndBack(eng::Node* sender);
  void EndStageGameCallback(eng::Ref* sender);
  // The two missions of a stage: slot 1 kind and target, then slot 2.
  struct StageMissionRow {
    int kind1, target1, kind2, target2;
  };
  static StageMissionRow stageMissionRow(int world, int stage);
  // Does a kill advance a counting mission of this kind?
  static bool stageMissionKillCounts(int kind, const DieMonsterInfo& info, int gunInHand);
  // Progress steps for the handlers that advance the stage missions (both slots,
  // slot 1 first): a kill, a combo hit, the play's gold total, the final sack.
  void stageMissionKill(const DieMonsterInfo& info);
  void stageMissionCombo(int combo);
  void stageMissionGold(int gold);
  void stageMissionFinalSack();
  // One counting step of a slot: add one, or assign `value` when `assign` is set.
  void stageMissionStep(int slot, int value, bool assign);
  void showMissionLabels(int slot);
  void buildMissionPanel(const char* normal, const char* pushed, eng::MenuSel callback, bool blink);
  eng::Node* newMissionBanner(const char* picture);
  eng::Vec2 screenCentre() const;
  PBool m_bGuideMissionOn;
  PBool m_bGuideMissionCleared;
  PInt m_nGuideMission;
  PInt m_nGuideMissionTarget;
  PInt m_nGuideMissionProgress;
  StageMission m_stageMission[2];
  PBool m_bMissionFail[2];
  eng::Node* m_pMissionBoard = nullptr;
  // --- pause ---
  void runPauseGame();
  void pauseCallback(eng::Ref* sender);
  void pause_RankingCallback(eng::Ref* sender);
  void pause_rePlayCallback(eng::Ref* sender);
  void reStartMenuCallback(eng::Ref* sender);
  void pauseTick(float dt);
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void disableAllUISystem();
  void EnableAllUISystem();
  void visableScreeen(bool show);
  void playBackgroundMusicStart();
  void ClosePopUpCallback(eng::Ref* sender);
  void CancelPopUpCallback(eng::Ref* sender);
  void menuCloseCallback(eng::Ref* sender);
  void UIButtonNullCallback(eng::Ref* sender);
  void UsedItem3onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void runGameBulletOnNewHttpRequestCompleted(eng::Node* sender, void* data);
  void onHttpRequestCompleted(eng::Node* sender, void* data);
  // The pause popup's resume button: the resume, and the HUD kept off when the play
  // had it off (a break, an alarm) as the pause began.
  void pause_ResumeButtonCallback(eng::Ref* sender);
  void removeFireButtons();
  void setMissionBoardVisible(bool on);
  PBool m_bHudOff;
  PBool m_bResumeRequested;
  PBool m_bHudOffAtPause;  // what the play wants of the HUD once the pause ends
  bool m_bPausing = false;
  // --- background ---
  void gunRotateTick(float dt);
  void didAccelerate(const eng::Acceleration& report) override;
  void onEnter() override;
  void moveBg(float dt);
  void runFirstMoveBg(float dt);
  void runSecondMoveBg(float dt);
  void runThridMoveBg(float dt);
  void runEndPostionBg(float dt);
  void spModeGame();
  void settingSprBG();
  void settingSprBGTick(float dt);
  void settingSprBG_callback(eng::Node* sender);
  void FadeInBlackBGCallBack(eng::Node* sender);
  void BlackScreenFadeOutCallBack(eng::Node* sender);
  void mistReady1CallBack(eng::Node* sender);
  void mistReady2CallBack(eng::Node* sender);
  void Mist1FadeOutCallBack(eng::Node* sender);
  void Mist2FadeOutCallBack(eng::Node* sender);
  void Mode4callbackEndCallBack(eng::Node* sender);
  void runSilhouetteEndCallBack(eng::Node* sender);
  // Gun picture angle for the sight's x; warning plumes shown for a life percentage.
  static int gunAngleForSightX(int x);
  static int plumesForLife(int percent);
  bool checkWaveEnd();  // true: the watcher's tick ends here
  void scrollWithEnemies();
  void stopFieldMoves();
  void holdCoins();
  void collectCoins();
  void startTilt(int dir);
  void stopTilt();
  PInt backgroundPhase;
  PInt m_nBgIndex;
  PInt m_nTiltDir;
  PBool m_bViewResetting;
  int m_nGaugeTick = 0;
  int m_nGaugePicture = 1;
  // --- wavecycle ---
  void endWave();
  void createNewZomAction(int x, int y, int id);
  void createNewZomActionTick(float dt);
  void createNewZomActionTick2(float dt);
  void createCrazyNewZomAction();
  void createCrazyNewZomActionTick(float dt);
  void createCrazyNewZomActionTick2(float dt);
  void createRedZomAction();
  void createBlueZomAction();
  void createMiniZomAction();
  void createNightZomAction();
  void createMistZomAction();
  void createRedHeadZomAction();
  void returnspr_New_zom_Action_Remove_EndBack(eng::Node* sender);
  void returnspr_New_zom_Action_RemoveLabel_EndBack(eng::Node* sender);
  void WelcomDuckZom();
  void WelcomDuckZomTick(float dt);
  void warp_4wave();
  void warp_4waveTick(float dt);
  void runDonaEndCallBack(eng::Node* sender);
  void runDonaAllEndCallBack(eng::Node* sender);
  void sprWarpEffEndCallBack(eng::Node* sender);
  void breakAnnouncement(bool warpBanner);
  void startNextAlarm(bool crazy);
  void showAlarm(const char* picture, bool special, bool crazy);
  void buildWarpPanel();
  PBool m_bWarpMode;
  PBool m_bWaveAlarm;
  PBool m_bWaveBreak;
  PBool m_bNightNext;
  PBool m_bFinalBoxDropped;
  PBool m_bWarpWowPending;
  eng::Node* m_pWarpPanel = nullptr;
  eng::Node* m_pWarpFigure = nullptr;
  eng::Node* m_pWarpBody = nullptr;
  eng::Node* m_pWarpHead = nullptr;
  eng::Node* m_pWarpMouth = nullptr;
  eng::Node* m_pWarpGun = nullptr;
  eng::Node* m_pWarpBubble = nullptr;
  // --- events ---
  void myNotification(const eng::Payload& payload);
  void summonCCNpcNotification(const eng::Payload& payload);
  void summonSwatCCNpcNotification(const eng::Payload& payload);
  void DieGassMonsterCCNpcNotification(const eng::Payload& payload);
  void DieFriendSelfCCNpcNotification(const eng::Payload& payload);
  void AttDuckNpcCCNpcNotification(const eng::Payload& payload);
  void AttMudNpcCCNpcNotification(const eng::Payload& payload);
  void BogupBulletNotification(const eng::Payload& payload);
  void DarkZomCCNpcNotification(const eng::Payload& payload);
  void RedZomCCNpcNotification(const eng::Payload& payload);
  void BlueZomCCNpcNotification(const eng::Payload& payload);
  void MiniZomCCNpcNotification(const eng::Payload& payload);
  void HeadRedZomCCNpcNotification(const eng::Payload& payload);
  void BodyGuardFinshCCNpcNotification(const eng::Payload& payload);
  void duckZomLighningEndCallBack(eng::Node* sender);
  void duckZomLighningAttEndCallBack(eng::Node* sender);
  void MudEffEndCallBack(eng::Node* sender);
  void MudEff2EndOverCallBack(eng::Node* sender);
  void MudEffEndOverCallBack(eng::Node* sender);
  void damageGassMonster(int x, int y);
  void DieGassMonsterCCNpcNotificationEndCallBack(eng::Node* sender);
  void light_ring_EndBack(eng::Node* sender);
  std::string m_strLastNotice;  // copy of the last payload text the plain handlers keep
  PInt m_nLightningGuard;       // item type 0 carried
  PBool m_bAttacked;
  eng::Sprite* m_pFireBlockMark = nullptr;
  eng::Sprite* m_pLightRingGlow = nullptr;
  // Band test of a duck or mud post; marks the thrower when the post passes.
  bool acceptThrow(int band, int throwerKey);
  void escortArrived(int escortKind);

  // --- gold ---
  void runGoldDrop(int kind, int x, int y);
  void createGold(int kind, int x, int y);
  void callbackDropGoldEnd(eng::Node* sender);
  void callbackDropGoldEndDamegeGold(eng::Node* sender);
  void bossDropGoldTick(float dt);
  void bogup_boxDropGoldTick(float dt);
  void bogup_boxDropGoldFinshTick(float dt);
  void FriendDropGoldTick(float dt);
  void BonusGoldNotification(const eng::Payload& payload);
  void Bogup1Notification(const eng::Payload& payload);
  void callbackBonusEffect(eng::Node* sender);
  void runFreeComboTick(float dt);
  // The gold a coin of this drop code or enemy kind is worth; draws as the kind needs;
  // 0 when the kind drops nothing.
  int goldAmountFor(int kind);
  // The next chunk the shot gold sack releases: a coin's amount and drop code. A last
  // chunk below 10 is paid without a coin (code 0), so the sack pays its total exactly.
  struct SackChunk {
    int amount;
    int code;
  };
  static SackChunk sackChunk(int dropped, int total);
  // A boss's coin rain. Each boss death gets its own, so a second boss dying during
  // the first one's rain neither moves nor cuts its coins.
  struct GoldRain {
    int kind, x, y, dropped;
  };
  void startBossGoldRain(int kind, int x, int y);
  // A friend's five coins at the friend's place; nothing in the play starts one.
  void startFriendGoldRain(int kind, int x, int y);
  // One coin from every rain of the list; a rain that has dropped `coins` ends, and
  // `timer` stops with the last one.
  void stepGoldRains(std::vector<GoldRain>& rains, int coins, eng::TimerSel timer);
  void addPlayGold(int amount);
  void repairBarricade();
  // The repair shield's own end: removes its picture and nothing else (an item-2
  // shield running at the time stays).
  void sprRepairShieldEndCallBack(eng::Node* sender);
  // Slot labels of a stage mission (target and progress), on the layer or the board.
  void showMissionSlot(int slot, int target, int progress);
  static constexpr int kRainCoins = 10;
  static constexpr int kFriendRainCoins = 5;
  PInt m_nPlayGold;
  PBool m_bAutoCollectGold;
  PInt m_nSackDropCode;
  PInt m_nSackX;
  PInt m_nSackY;
  PInt m_nSackGoldDropped;
  PInt m_nBossDropKind;
  PInt m_nBossDropX;
  PInt m_nBossDropY;
  PInt m_nBossDropCount;
  PBool m_bFreeCombo;
  std::vector<GoldRain> m_vtBossRains;
  std::vector<GoldRain> m_vtFriendRains;
  // --- air ---
  void BumbCallback(eng::Ref* sender);
  void bumbTick(float dt);
  void bumbStep();
  void bumbEndCallBack(eng::Node* sender);
  void UberShotUsedFlgTick(float dt);
  // Every starter of a run: step 0, line at 850, one 0.1 s timer.
  void startBombing();
  // The air button's pictures for the uses left of the triple item.
  static const char* airButtonPicture(int usesLeft, bool pushed);
  static constexpr int kBombStartX = 850;
  static constexpr int kBombLastStep = 16;
  PInt m_nAirSingle;
  PInt m_nAirTripleLeft;
  PBool m_bAirTriple;
  PBool m_bBombing;
  PInt m_nBombStep;
  PInt m_nBomberX;
  // --- combo ---
  void HitComboCCNpcNotification(const eng::Payload& payload);
  void ComboTick(float dt);
  void returnsComboallBack(eng::Node* sender);
  void returnComboEndCallBack(eng::Node* sender);
  void returnspr_COMBO_NORML_RING_EndBack(eng::Node* sender);
  void RotatesprComBoProgressBorderLightEndCallBack(eng::Node* sender);
  void sprRingUbershotImgEndCallBack_CLEAN_UP(eng::Node* sender);
  // Gauge percent shown for a number of segments (and for the minigun count).
  static int uberGaugePercent(int segments);
  void countComboMissions(int progress);
  void showCombo(int shown);
  PInt m_nComboCount;
  PInt m_nBestCombo;
  PBool m_bComboOn;
  std::string m_strLastHit;  // copy of the last hit's payload
  // The combo captions are the HUD's two combo pictures.
  eng::Sprite*& m_pComboLabel = m_pComboNormal;
  eng::Sprite*& m_pComboLabelBig = m_pComboRed;
  // --- uber ---
  void callbackSprUberCount0(eng::Node* sender);
  void callbackSprUberCount1(eng::Node* sender);
  void callbackSprUberCount2(eng::Node* sender);
  void runUberShot();
  void runUberShot_EndBack(eng::Node* sender);
  void endUberShot();
  void runRuberEndTick(float dt);
  void sprUberShotPangEffEndBack(eng::Node* sender);
  void sprUberShotPangEffEndBack2(eng::Node* sender);
  void sprUberShotPangEffEndBack3(eng::Node* sender);
  void sprUberShotPangEffEndBack4(eng::Node* sender);
  void sprUberShotPangEffEndBack5(eng::Node* sender);
  void callbackSprUberEffectRemove(eng::Node* sender);
  void sprUberBTGShieldDieEndCallBack(eng::Node* sender);
  void countdownStep(eng::Node* previous, const char* picture, float startScale, const float (*streaks)[4],
                     eng::CallNodeSel next);
  void streak(const eng::Vec2& from, const eng::Vec2& to);
  // The HUD the cinematic hides and the minigun phase shows again.
  void setUberHudVisible(bool on);
  std::vector<eng::Node*> uberHudNodes() const;  // fixed order; null where a node is missing
  void pauseLiveObjects(bool pause);
  bool playEnded() const;
  PBool m_bUberShotOn;
  PBool m_bUberStarting;
  PInt m_nUberRing;
  PInt m_nUberComboStep;
  PInt m_nUberCount;
  PInt m_nGunBeforeUber;
  std::vector<bool> m_vtUberHudShown;  // what the cinematic hid, by uberHudNodes() slot
  // --- friend ---
  void callMagazineSupportImg(const std::string& url);
  void MagazineSupportImg_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  std::string m_strFriendMagUrl;
  std::string m_strFriendMagFile;  // the file name taken from the address; empty when refused
  eng::Sprite* m_pFriendMagIcon = nullptr;

  // --- results ---
  void runServerPostScore();
  void runServerPostScoreTick(float dt);
  void onNewHttpRequestCompleted(const ScoreAnswer& answer) override;
  void endStage();
  void haltPlay();
  void endStage2(eng::Node* sender);
  void endStage3();
  void ShowStarTick(float dt);
  void totalScoreTick1(float dt);
  void missionClearScoreTick1(float dt);
  void runLastTick(float dt);
  void showHighScoreResult();
  void showHighScorePopup();
  // Stars falling from the top edge across the whole width.
  static eng::ParticleEmitter* starRain();
  void CancelHighScorePopUpCallback(eng::Ref* sender);
  void HighScore_Sound_EndBack(eng::Node* sender);
  void stage_add_medal();
  void stage_add_medalEndCallBack(eng::Node* sender);
  // The burst of a cleared mission, a revealed star and a reward, at `at`.
  static eng::ParticleEmitter* rewardBurst(const char* texture, eng::Vec2 at);
  void stage_add_medalEndCallBackTick(float dt);
  void stage_add_medalEndButtonCallBackTick(eng::Ref* sender);
  void stage_add_medalEndButtonCallBackTickEff(eng::Node* sender);
  void stage_add_medalEndButtonCallBackTickEffTick(float dt);
  void stage_add_item();
  void stage_end_finsh_scene();
  void replaceStageMenuCallback(eng::Ref* sender);
  void replaceRankingMenuCallback(eng::Ref* sender);
  void resultRivalOKMenuCallback(eng::Ref* sender);
  void resultRivalColseMenuCallback(eng::Ref* sender);
  void colsePopup();
  PInt m_nFinalScore;
  PInt m_nPostScore;
  PBool m_bScorePosted;
  PBool m_bStageFailed;
  PInt m_nStars;
  PInt m_nStarsShown;
  PBool m_bResultReady;
  PBool m_bNewHighScore;
  PBool m_bRewardMedal;
  PBool m_bRewardItem;
  PInt m_nRewardItemType;
  PInt m_nRewardItemCount;
  PInt m_nCountPercent;
  PInt m_nCountValue;
  PInt m_nBonusPercent;
  PInt m_nScoreBeforeBonus;
  // Score rules shared by the post and the result screen (64-bit inside, clamped to int).
  static int stageScore(int points, int headshots, int bestCombo);
  static int endlessScore(int seconds, int wave, int bestCombo, int points, bool missionCleared);
  static int countUpValue(int finalScore, int percent);
  // Stars of `score` by the six thresholds; no record gives 0.
  static int starsFor(const ST_STAR_INFO* record, int score);
  // The body of 4/0 or 4/3; a first byte above 255 or gold outside int16 is clamped and logged.
  static void writeScorePost(CPacket& packet, bool stageMode, int first, int score, int gold);
  void buildResultScreen(bool stageMode);
  void markResultReady();
  void setResultMenuEnabled(bool on);
  void applyStageRecord();
  void reviewOffer(bool stageMode);
  void releaseResultAfterFailure(const char* why);
  // The score post, the result screen's purchase or the review reward got no usable answer:
  // the wait ends and the generic server-error popup, whose OK closes it, is shown.
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override;
  void showServerErrorPopup();
  void ResultAlertOkCallback(eng::Ref* sender);
  void leaveResult(eng::Scene* next);
  // Answers are taken only while this layer is the running scene's battle layer (tag 4).
  bool isRunningBattleLayer() const;
  static constexpr float kScoreAnswerWait = 10.0f;  // seconds the result waits for the score answer
  // Sub-ids of the battle's requests of message 4.
  enum : uint8_t { kScorePostStage = 0, kItemPurchase = 2, kScorePostEndless = 3, kReviewReward = 4 };
  bool m_bScorePostSent = false;
  bool m_bScoreAnswered = false;
  bool m_bMedalGiven = false;
  unsigned m_nCountSound = 0;
  // --- playover ---
  void runBTGdie();
  void runBTGdiemoveBg(float dt);
  // Wrecked-base picture by HP level.
  static const char* wreckPicture(int hpLevel);
  // The four bar targets (power, reload, bullets, fixed) of the weapon-test report, in percent.
  static void testBarTargets(int weapon, int power, int reload, int bullets, int out[4]);
  static bool testRowUsesWeapon6Levels(int weapon) { return weapon == 7; }
  void showCapsulePopup();
  void runBTGdie_EndBack(eng::Node* sender);
  void runBTGdie_EndBack2(eng::Node* sender);
  void runBTGdieTestWeapon_EndBack(eng::Node* sender);
  void runBTGdieGuestLogin_EndBack(eng::Node* sender);
  void GuestPopUpCallback(eng::Ref* sender);
  void storeWeaponTestMenuCallback(eng::Ref* sender);
  static int shopTabForTestWeapon(int weapon);
  void rankingMenuCallback(eng::Ref* sender);
  void runRivalCheck();
  void RivalFlg_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void runResultRival(float dt);
  void runResultRival2(float dt);
  void Winer_Sound_EndBack(eng::Node* sender);
  void Loser_Sound_EndBack(eng::Node* sender);
  void CloseRivalPopUpCallback(eng::Ref* sender);
  void resultRivalMenuCallback(eng::Ref* sender);
  void BoastRivalPopUpCallback(eng::Ref* sender);
  void BoastRivalRealPopUpCallback(eng::Ref* sender);
  void CancelBoastPopUpCallback(eng::Ref* sender);
  void BoastPopUpCallback(eng::Ref* sender);
  void BoastRealPopUpCallback(eng::Ref* sender);
  void runRankingUpPopup(float dt);
  void callback_android_kakao_send_runser_message_finish();
  void callback_android_kakao_send_runser_message_error_finish();
  void callback_android_kakao_send_runser_message_finish_tick(float dt);
  void callback_android_kakao_send_runser_message_error_finish_tick(float dt);
  void callback_android_kakao_send_rival_message_finish();
  void callback_android_kakao_send_rival_message_error_finish();
  void callback_android_kakao_send_rival_message_finish_tick(float dt);
  void callback_android_kakao_send_rival_message_error_finish_tick(float dt);
  void getRivalImg();
  void getMyImg();
  void callMeNewRankingImg(const char* address);
  void callMeRuserRankingImg(const char* address);
  void RivalImg_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void RivalResultFram_rival_img_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void RivalResultFram_my_img_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void NewImg_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void RuserImg_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  void SelectAppFriendNewScoreSelect_onNewHttpRequestCompleted(eng::Node* sender, void* data);
  static std::string ReplaceString(std::string text, const std::string& from, const std::string& to);
  static std::string SubStringStdString(const std::string& text);
  static void partition(int* keys, int n, int* values);
  void CloseRankingUpPopUpCallback(eng::Ref* sender);
  void showReviewPopup();
  void showReviewNotice();
  void okReviewPopUpCallback(eng::Ref* sender);
  void cancelReviewPopUpCallback(eng::Ref* sender);
  void reviewTick(float dt);
  void giftPopup();
  void returnGiftPopupCallback(eng::Ref* sender);
  void ReviewonNewHttpRequestCompleted(const ReviewAnswer& answer) override;
  PBool m_bBeatRival;
  PBool m_bShowRivalResult;
  PBool m_bRivalRewardPending;
  PBool m_bReviewPending;
  PBool m_bReviewReturned;
  std::string m_strMyPictureUrl;
  eng::ProgressBar* m_pTestStatBar[4] = {};
  eng::Node* m_pPopupDim = nullptr;
  eng::Node* m_pPopupFrame = nullptr;
  std::string m_pRivalName;  // the rival's nickname (text)
  std::string m_strNewRankingImg;
  std::string m_strRuserRankingImg;

  // --- errors ---
  // Server-error popups over everything (tags 500000001-500000004) and the version popup.
  void errorPellmarkServer();
  void errorToken();
  void upgrade_this_app();
  void replaceClosePopUpCallback(eng::Ref* sender);
  void replaceTokenPopUpCallback(eng::Ref* sender);
  void returnVerUpPopUpCallback(eng::Ref* sender);

  // --- story ---
  void stage_1_1_doc();
  void stage_1_9_doc();
  void stage_2_1_doc();
  void stage_2_9_doc();
  void stage_3_1_doc();
  void stage_3_9_doc();
  void stage_4_1_doc();
  void stage_5_1_doc();
  void stage_6_1_doc();
  void stage_7_1_doc();
  void stage_end_doc();
  void stage_1_1_doc_0_callback(eng::Node* sender);
  void stage_1_1_doc_1_callback(eng::Node* sender);
  void stage_1_1_doc_2_callback(eng::Node* sender);
  void stage_1_1_doc_3_callback(eng::Node* sender);
  void stage_1_1_doc_4_callback(eng::Node* sender);
  void stage_1_1_doc_5_callback(eng::Node* sender);
  void stage_9_1_doc_0_callback(eng::Node* sender);
  void stage_9_1_doc_1_callback(eng::Node* sender);
  void stage_9_1_doc_2_callback(eng::Node* sender);
  void stage_2_1_doc_0_callback(eng::Node* sender);
  void stage_2_1_doc_1_callback(eng::Node* sender);
  void stage_2_1_doc_2_callback(eng::Node* sender);
  void stage_2_1_doc_3_callback(eng::Node* sender);
  void stage_2_9_doc_0_callback(eng::Node* sender);
  void stage_2_9_doc_1_callback(eng::Node* sender);
  void stage_2_9_doc_2_callback(eng::Node* sender);
  void stage_2_9_doc_3_callback(eng::Node* sender);
  void stage_3_1_doc_0_callback(eng::Node* sender);
  void stage_3_1_doc_1_callback(eng::Node* sender);
  void stage_3_1_doc_2_callback(eng::Node* sender);
  void stage_3_1_doc_3_callback(eng::Node* sender);
  void stage_3_9_doc_0_callback(eng::Node* sender);
  void stage_3_9_doc_1_callback(eng::Node* sender);
  void stage_3_9_doc_2_callback(eng::Node* sender);
  void stage_3_9_doc_3_callback(eng::Node* sender);
  void stage_4_1_doc_0_callback(eng::Node* sender);
  void stage_5_1_doc_0_callback(eng::Node* sender);
  void stage_6_1_doc_0_callback(eng::Node* sender);
  void stage_7_1_doc_0_callback(eng::Node* sender);
  void stage_end_doc_0_callback(eng::Node* sender);
  void stage_end_doc_1_callback(eng::Node* sender);
  int m_nStoryPage = 0;  // story page the touches turn; 0 when none
  eng::Node* m_pStoryText = nullptr;
  enum class StoryId { s1_1, s1_9, s2_1, s2_9, s3_1, s3_9, s4_1, s5_1, s6_1, s7_1, end };
  void openStory(StoryId id);
  void showStoryText(StoryId id, int page);
  void turnStoryPage(StoryId id, int page, eng::Node* shown);
  // The touch paging: runs the call-back of the page `m_nStoryPage` names (1-27).
  void storyPageTouched();
  eng::Vec2 storyCentre() const;
  StoryId m_eStory = StoryId::s1_1;
  bool m_bStoryByTimer = false;      // a page call-back run by its timer, not a touch
  bool m_bStoryTimerTurned = false;  // the first story's timer turned a page since the last touch
  // --- doctor ---
  void runDoctor(int page);
  void runDoctorEndCallBack(eng::Node* sender);
  void runDoctorTongueEndCallBack(eng::Node* sender);
  void runDoctorTongue2EndCallBack(eng::Node* sender);
  void runDoctorTongue3EndCallBack(eng::Node* sender);
  void doctor_menu_1_Callback(eng::Ref* sender);
  void doctor_menu_2_Callback(eng::Ref* sender);
  void doctor_menu_3_Callback(eng::Ref* sender);
  void doctor_menu_4_Callback(eng::Ref* sender);
  void runDoctorAllEndCallBack(eng::Node* sender);
  void tutorial_step2_tick(float dt);
  void tutorial_step4_tick(float dt);
  PBool m_bDoctorShown;
  PInt m_nDoctorPage;
  eng::Node* m_pDoctorPanel = nullptr;
  eng::Node* m_pDoctorPicture = nullptr;
  eng::Node* m_pDoctorFigure = nullptr;
  eng::Node* m_pDoctorBody = nullptr;
  eng::Node* m_pDoctorFace = nullptr;
  eng::Node* m_pDoctorTongue = nullptr;
  eng::Node* m_pDoctorHand = nullptr;
  eng::Node* m_pSpeechBubble = nullptr;
  eng::Menu* m_pDoctorMenu = nullptr;
  eng::MenuItem* m_pDoctorButton = nullptr;
  void forEachLiveGuideEnemy(bool pause);
  void faceIdle();
  void doctorTalk(eng::CallNodeSel end);
  void doctorTalkEnd(eng::MenuSel next);
  void showDoctorPage(int page);
  void removeDoctorButton();
  void startGuidedPlay();
  int m_nDoctorRow = 0;               // the id the shown guide was opened with
  std::vector<int> m_vtDoctorQueue;   // guides asked for while one is shown
  // --- shop ---
  void buy_item(int itemType);
  void showGameBuyItemButton();
  void showGameBuyItemButtonEndCallback(eng::Node* sender);
  void BuyGameItemNowPopUpCallback(eng::Ref* sender);
  void requestBuyGameItemNow();
  void BuyGameItemNowPopUpFinshEndCallback(eng::Node* sender);
  void BuyGameItemNowPopUpFinshEndCallback2(eng::Node* sender);
  void UsedingameitemonNewHttpRequestCompleted() override;
  void BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) override;
  void showReseultShopMenu();
  void selectedItemMenu(int item);
  void UIButtonSelectedItem1Callback(eng::Ref* sender);
  void UIButtonSelectedItem2Callback(eng::Ref* sender);
  void UIButtonSelectedItem3Callback(eng::Ref* sender);
  void UIButtonBuyItemCallback(eng::Ref* sender);
  void OkGoldBuyPopUpCallback(eng::Ref* sender);
  void CancelGoldBuyPopUpCallback(eng::Ref* sender);
  void chargeGoldCallback(eng::Ref* sender);
  void chargeMedalCallback(eng::Ref* sender);
  void storeMenuCallback(eng::Ref* sender);
  void callbackSprItemMsg(eng::Node* sender);
  void ItemBuyAni();
  void sprItemBuyEffEndCallBack(eng::Node* sender);
  void BuyEndCallbackGetItemListonNewHttpRequestCompleted(eng::Node* sender, void* data);
  PInt m_nResultItem;
  PBool m_bBuyingItem;
  eng::Node* m_pLoadingIcon = nullptr;
  eng::Node* m_pBuyNowIcon = nullptr;
  eng::Node* m_pBuyNowMsg = nullptr;
  eng::Node* m_pBuyNowMagazine = nullptr;
  eng::Menu* m_pBuyNowMenu = nullptr;
  eng::Vec2 shopCentre() const;
  bool buyNowRefused() const;
  void removeResultHints();
  void selectItemButton(int item);
  void refreshResultGold();
  void removePurchaseOverlay();
  void purchaseFailed();
  void reviewFailed();
  void openTopUp(int tab);

 protected:
  HelloWorld();
};
