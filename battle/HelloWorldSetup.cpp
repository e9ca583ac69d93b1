// The battle scene, its layer's life and the set-up that turns the empty layer into a
// ready play.
#include <algorithm>
#include <cstdio>

#include "battle/BattleParticles.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Records.h"
#include "net/NetGlobals.h"

namespace {

// Pairs a notice name with the layer method that handles it. The one table below drives
// registration in runFirstStep, removal in the destructor and the list from observedNotices, so a
// new row covers the three together.
struct Observer {
  const char* name;
  eng::NoticeSel sel;
};

const std::vector<Observer>& observers() {
  static const std::vector<Observer> table = {
      {"removeCCNpc", ENG_NOTICE(HelloWorld::myNotification)},
      {"summonCCNpc", ENG_NOTICE(HelloWorld::summonCCNpcNotification)},
      {"summonSwatCCNpc", ENG_NOTICE(HelloWorld::summonSwatCCNpcNotification)},
      {"DieMonsterSelfCCNpc", ENG_NOTICE(HelloWorld::DieMonsterSelfCCNpcNotification)},
      {"DieGassMonsterCCNpc", ENG_NOTICE(HelloWorld::DieGassMonsterCCNpcNotification)},
      {"DieFriendSelfCCNpc", ENG_NOTICE(HelloWorld::DieFriendSelfCCNpcNotification)},
      {"AttDuckNpc", ENG_NOTICE(HelloWorld::AttDuckNpcCCNpcNotification)},
      {"AttMudNpc", ENG_NOTICE(HelloWorld::AttMudNpcCCNpcNotification)},
      {"Bogup1", ENG_NOTICE(HelloWorld::Bogup1Notification)},
      {"BogupBullet", ENG_NOTICE(HelloWorld::BogupBulletNotification)},
      {"damage10BTG", ENG_NOTICE(HelloWorld::damage10BTGNotification)},
      {"HitComboCCNpc", ENG_NOTICE(HelloWorld::HitComboCCNpcNotification)},
      {"DarkZomCCNpc", ENG_NOTICE(HelloWorld::DarkZomCCNpcNotification)},
      {"RedZomCCNpc", ENG_NOTICE(HelloWorld::RedZomCCNpcNotification)},
      {"BlueZomCCNpc", ENG_NOTICE(HelloWorld::BlueZomCCNpcNotification)},
      {"MiniZomCCNpc", ENG_NOTICE(HelloWorld::MiniZomCCNpcNotification)},
      {"HeadRedZomCCNpc", ENG_NOTICE(HelloWorld::HeadRedZomCCNpcNotification)},
      {"pauseGameScene", ENG_NOTICE(HelloWorld::pauseGameSceneNotification)},
      {"resumeGameScene", ENG_NOTICE(HelloWorld::resumeGameSceneNotification)},
      {"BonusGoldCCNpc", ENG_NOTICE(HelloWorld::BonusGoldNotification)},
      {"BodyGuardFinshCCNpc", ENG_NOTICE(HelloWorld::BodyGuardFinshCCNpcNotification)},
  };
  return table;
}

}  // namespace

HelloWorld::HelloWorld() = default;

// Removes the observers by the same names that runFirstStep registered, because an entry left in
// the center would point at a destroyed layer. The case strips are released here since the layer
// holds a reference on them; empty slots are skipped.
HelloWorld::~HelloWorld() {
  for (const auto& o : observers()) eng::NotificationCenter::shared().removeObserver(this, o.name);
  for (eng::Animation* strip : m_pCaseStrips)
    if (strip) strip->release();
}

eng::Scene* HelloWorld::scene() { return eng::sceneWithLayer<HelloWorld>(kTagBattleLayer); }

GameApp& HelloWorld::app() { return *GameApp::shared(); }

// Two-phase creation: on success the layer goes back autoreleased, so a caller that wants to keep
// it must retain it or add it to a parent. If init fails, the reference from new is dropped and
// the caller gets null.
HelloWorld* HelloWorld::create() {
  auto* layer = new HelloWorld();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  layer->release();
  return nullptr;
}

// Puts up just the loading screen, whose result decides whether create succeeds. The heavy set-up
// waits for runFirstStep.
bool HelloWorld::init() {
  m_pSight = nullptr;
  eng::log("HelloWorld::init");
  return setUpLoadingScreen();
}

const std::vector<std::string>& HelloWorld::observedNotices() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& o : observers()) out.emplace_back(o.name);
    return out;
  }();
  return names;
}

// Maps the level to an index into the three barricade pictures: 19 gives 0, 20 and 39 give 1, 40
// and above give 2. Negative levels also give 0, so the result stays inside the array.
int HelloWorld::barricadePictureLevel(int hpLevel) { return hpLevel < 20 ? 0 : hpLevel < 40 ? 1 : 2; }

const char* HelloWorld::barricadePicture(int hpLevel) {
  static const char* const pictures[] = {"playscene_ui/btg/rerodor_car_01.png", "playscene_ui/btg/rerodor1_1.png",
                                         "playscene_ui/btg/rerodor2_1.png"};
  return pictures[barricadePictureLevel(hpLevel)];
}

// Picks the field picture's index. The draw gives 0 to 5, so 13 becomes 1; index 6 is reached only
// through stage world 7. In stage mode a world from 1 to 7 replaces the draw, world 1 giving 4,
// while a world outside that range keeps it. Stage kind 3 is tested last and overrides both.
int HelloWorld::backgroundKind(bool stageMode, int mapWorld, int stageKind, long draw) {
  static const int byWorld[] = {4, 1, 3, 0, 5, 2, 6};
  int kind = static_cast<int>(draw % 6);
  if (stageMode && mapWorld >= 1 && mapWorld <= 7) kind = byWorld[mapWorld - 1];
  if (stageKind == 3) kind = 5;
  return kind;
}

const char* HelloWorld::backgroundPicture(int kind) {
  static const char* const pictures[] = {"bg_night001.jpg", "bg_subway.jpg",    "bg_bridge.jpg", "bg_airport.jpg",
                                         "bg_mongsland.jpg", "bg_sewer.jpg", "bg_desert.jpg"};
  // An index out of range falls to the nearest end, so -1 shows the first picture and 9 the last.
  return pictures[std::clamp(kind, 0, 6)];
}

// Turns the loading layer into a playable battle. The order matters: weapon tables and play items
// come before the weapons, whose ammunition is computed from them, and the field sprite comes
// before the barricade, smoke and water that are added to it.
void HelloWorld::runFirstStep() {
  // A second pass would register the observers again and build a second set of sprites, so the
  // flag lets the body run once per layer.
  if (m_bFirstStepDone) return;
  m_bFirstStepDone = true;
  GameApp& a = app();
  const bool stage = a.m_bStageMode;

  eng::log("HelloWorld::runFirstStep - 1");
  removeChildByTag(kTagLoadingPicture);
  removeChildByTag(kTagSpinner);
  setKeypadEnabled(true);

  loadDatabaseWeaponSpeed();
  loadDatabaseWeaponFireCount();
  loadDatabaseWeaponAttTypeA();
  loadDatabaseWeaponBonus();
  loadDatabaseWeaponReloadTime();
  loadDatabaseWeaponTanInfo();
  for (int id = 0; id <= 11; ++id) m_bWeaponOn[id] = false;

  m_nSeconds = 0;
  schedule(ENG_TIMER(HelloWorld::setTime), 1.0f);
  for (const auto& o : observers()) eng::NotificationCenter::shared().addObserver(this, o.sel, o.name);

  eng::log("HelloWorld::runFirstStep - 2");
  // Must run before the mode branch and takePlayItems, since it sets defaults such as
  // m_nFourthMode = 1 that stage mode then replaces with 0.
  resetPlayState();

  if (stage) {
    m_nFourthMode = 0;
    m_nHpMode = static_cast<int>(a.m_nStageSel[StageSel::kShownWorld]);
  } else {
    m_nFourthMode = 1;
    m_nHpMode = 0;
    // Clears a kind left from an earlier stage; a leftover 3 would force picture 5 in
    // backgroundKind.
    a.m_nStageSel[StageSel::kKind] = 0;
  }
  takePlayItems();

  m_nHpLevel = static_cast<int>(a.m_nHpLevel);
  // Level 0 starts with 100 life and level 20 with 140; the maximum is the same figure.
  m_nLife = 2 * m_nHpLevel + 100;
  m_nLifeMax = static_cast<int>(m_nLife);
  m_ptTouch = eng::Vec2(240, 160);

  loadDeviceInfo();
  loadMyScore();
  m_nGameLevel = 1;
  m_nWaveShown = 1;
  m_ptSlider = eng::Vec2(150, 160);
  m_nFriendCount = countFriens();
  readFriendData();

  eng::log("HelloWorld::runFirstStep - 3");
  m_nBgKind =
      backgroundKind(stage, a.m_nStageSel[StageSel::kShownWorld], a.m_nStageSel[StageSel::kKind], eng::random::lrand48());
  m_pBgSprite = eng::Sprite::create(backgroundPicture(m_nBgKind), eng::Rect(0, 0, 960, 320));
  // An x of 480 is the unscrolled position: scopeArea measures the scroll as 480 minus the field's
  // x, which is zero here.
  m_pBgSprite->setPosition(480, m_visibleOrigin.y + m_visibleSize.height / 2);
  addChild(m_pBgSprite, 2, kTagBattlefield);

  m_pBarricade = eng::Sprite::create(barricadePicture(m_nHpLevel));
  m_pBarricade->setPosition(830, 170);
  // As a child of the field, the barricade uses field coordinates and scrolls with it.
  m_pBgSprite->addChild(m_pBarricade, 2, kTagBarricade);

  create_particle0();
  create_particle1();
  create_particle2();
  spModeGame();
  auto* water = eng::Sprite::create("playscene_ui/btg/bg_water.png");
  water->setPosition(480, 55);
  water->setOpacity(245);
  m_pBgSprite->addChild(water, 3, kTagWater);

  eng::log("HelloWorld::runFirstStep - 4");
  buildHud();
  if (a.m_bWeaponTest)
    equipTestWeapon(a.m_nTestWeapon);
  else
    equipWeapons();
  // equipWeapons has already turned the extra magazines into rounds, so the count is cleared
  // before the display is built.
  m_nExtraMagazines = 0;
  buildMagazineDisplay();

  eng::log("HelloWorld::runFirstStep - 5");
  // Counters, wave lists and the script flag are reset before getMonsterCountData runs, so it
  // starts with nothing left over.
  m_nWaveTotal = m_nWaveSpawned = m_nWaveNext = m_nWaveAlive = m_nWaveRemoved = 0;
  m_nWaveCount = 0;
  m_nWave = 1;
  m_nWaveRound = 0;
  for (auto& list : m_vtStageWave) list.clear();
  for (auto& list : m_vtEndlessWave) list.clear();
  m_bScriptRead = false;
  getMonsterCountData();
  getMagazineSupport();
}

void HelloWorld::resetPlayState() {
  m_nScriptWave = 1;
  m_nWave = 1;
  m_nWaveRound = 0;
  m_nWaveShown = 1;
  m_nGameLevel = 1;
  m_nKeyCounter = 0;
  m_nFirstCrate = 0;
  m_nUberComboStep = 30;
  m_nUberRing = 0;
  m_nFourthMode = 1;
  m_nHeadMode = 0;
  backgroundPhase = 0;
  // This value survives equipWeapons when no main weapon is equipped, because that loop then sets
  // no gun type.
  m_nGunType = 1;
  m_bGunReady = true;
  m_bNightNext = m_bFinalBoxDropped = m_bWarpMode = m_bBombing = false;
  m_bAutoCollectGold = m_bFireBlocked = m_bBaseDead = m_bReviewPending = false;
  m_bBuyNowShown = false;
  m_nComboCount = m_nBestCombo = m_nKillScore = m_nHeadshotCount = m_nKillCount = m_nPlayGold = 0;
  m_fTiltX = m_fTiltY = m_fTiltSpeed = 1.0f;
  // The timeline starts clean in every play.
  m_nTimelineElapsed = 0;
  m_nTimelineDelay = 0;
  m_nHeldType = 0;
}

// Moves the items picked for this play into the layer's own members and adjusts the stock in the
// user data. It has to run before equipWeapons, which reads m_nExtraMagazines.
void HelloWorld::takePlayItems() {
  GameApp& a = app();
  auto item = [&](int i) { return static_cast<int>(a.m_nPlayItem[i]); };
  m_nLightningGuard = item(PlayItem::kItem0);
  if (item(PlayItem::kItem0) >= 1) a.m_nUserData[UserData::kItem0Count] -= 1;
  m_nExtraMagazines = item(PlayItem::kItem1);
  a.m_nUserData[UserData::kItem1Count] = 0;
  m_nItem2Count = item(PlayItem::kItem2);
  // Only a carried shield comes out of the stock.
  if (item(PlayItem::kItem2) != 0 && a.m_nUserData[UserData::kItem2Count] >= 1)
    a.m_nUserData[UserData::kItem2Count] -= 1;
  m_nWarp11 = item(PlayItem::kWarp11) != 0 ? 1 : 0;
  m_nWarp17 = item(PlayItem::kWarp17) != 0 ? 1 : 0;
  // Item 9 grants three triple strikes and displaces the single ones: with item 9 at 1 and item 3
  // at 2, the play has three triples and no singles.
  m_nAirTripleLeft = item(PlayItem::kItem9) >= 1 ? 3 : 0;
  if (m_nAirTripleLeft != 0) {
    m_nAirSingle = 0;
    m_bAirTriple = true;
  } else {
    m_nAirSingle = item(PlayItem::kItem3);
    m_bAirTriple = false;
  }
  // The picks are cleared once taken, so the next play does not start with them again.
  for (int i = 0; i < GameApp::kPlayItems; ++i) a.m_nPlayItem[i] = 0;
}

// Keeps the stored tier within 0 to 2 for the picture's file name; a stored 5 yields 2.
int HelloWorld::clampedTier(int id) {
  const int tier = static_cast<int>(app().m_nWeaponState[WeaponState::kTier][id]);
  return std::clamp(tier, 0, 2);
}

void HelloWorld::placeWeaponPicture(const std::string& picture, float lift) {
  if (m_pGun) m_pGun->removeFromParent();
  m_pGun = eng::Sprite::create(picture);
  const eng::Size s = m_pGun->getContentSize();
  // Places the picture by its edges, whatever its size: the right edge lies 150 past the visible
  // area and the bottom edge lift below it. With a 480-wide area at origin 0, a 200-wide picture
  // is centred at x 530.
  m_pGun->setPosition(m_visibleOrigin.x + m_visibleSize.width + 150 - s.width / 2,
                      m_visibleOrigin.y + s.height / 2 - lift);
  addChild(m_pGun, 20, kTagGun);
}

// Replaces any earlier sight and starts at (240, 160), the same point as the initial m_ptTouch and
// the fallback in scopeArea.
void HelloWorld::placeSight(const char* picture) {
  if (m_pSight) m_pSight->removeFromParent();
  m_pSight = eng::Sprite::create(picture);
  m_pSight->setPosition(240, 160);
  addChild(m_pSight, 10, kTagSight);
}

// Switches on every equipped weapon. If several main weapons are marked equipped, the last one in
// kMainWeapons decides the gun picture, sight, gun type and main ammunition; the last special
// weapon likewise decides the special ammunition.
void HelloWorld::equipWeapons() {
  GameApp& a = app();
  auto equipped = [&](int id) { return a.m_nWeaponState[WeaponState::kEquipped][id] == 1; };
  for (int id : kMainWeapons) {
    if (!equipped(id)) continue;
    m_bWeaponOn[id] = true;
    char picture[64];
    snprintf(picture, sizeof picture, "playscene_ui/weapon_%d_%d.png", id, clampedTier(id));
    placeWeaponPicture(picture, id == 2 ? 100.0f : 80.0f);
    m_nGunType = id;
    placeSight(id == 2 ? "playscene_ui/cross/cross_1.png" : "playscene_ui/cross/cross_0.png");
    // Extra magazines count as full ones: 3 magazines plus 2 extra, at 10 rounds each, give 50.
    m_nMainAmmo = (m_nFireCount[id] + m_nExtraMagazines) * m_nMagazine[id];
  }
  for (int id : kSecondaryWeapons)
    if (equipped(id)) m_bWeaponOn[id] = true;
  for (int id : kSpecialWeapons) {
    if (!equipped(id)) continue;
    m_bWeaponOn[id] = true;
    m_bSpecialWeapon = true;
    m_nSpecialAmmo = (m_nFireCount[id] + m_nExtraMagazines) * m_nMagazine[id];
  }
}

// Builds a loadout around the weapon under test, filling the other slots with fixed ids. A
// secondary or special test weapon leaves weapon 0 in hand. Extra magazines do not enter the
// ammunition here, and the picture uses tier 0 whatever the stored tier.
void HelloWorld::equipTestWeapon(int t) {
  m_bSpecialWeapon = true;
  auto ammo = [&](int id) { return m_nFireCount[id] * m_nMagazine[id]; };
  int inHand, secondary, special;
  if (isWeaponIn(kMainWeapons, t)) {
    inHand = t, secondary = 3, special = 8;
    m_nMainAmmo = ammo(t);
    m_nSpecialAmmo = ammo(6);
  } else if (isWeaponIn(kSecondaryWeapons, t)) {
    inHand = 0, secondary = t, special = 8;
    m_nMainAmmo = ammo(0);
    m_nSpecialAmmo = ammo(6);
  } else if (isWeaponIn(kSpecialWeapons, t)) {
    inHand = 0, secondary = 3, special = t;
    m_nMainAmmo = ammo(0);
    m_nSpecialAmmo = ammo(t);
  } else {
    m_nGunType = 1;
    for (int id : {0, 3, 6}) m_bWeaponOn[id] = true;
    m_nMainAmmo = 0;
    m_nSpecialAmmo = 0;
    return;
  }
  for (int id : {inHand, secondary, special}) m_bWeaponOn[id] = true;
  m_nGunType = inHand;
  char picture[64];
  snprintf(picture, sizeof picture, "playscene_ui/weapon_%d_0.png", inHand);
  placeWeaponPicture(picture, 80.0f);
  placeSight("playscene_ui/cross/cross_0.png");
}

// Runs from the one-second schedule set in runFirstStep, so getTime returns whole ticks and the
// elapsed-time argument is ignored.
void HelloWorld::setTime(float) { ++m_nSeconds; }
int HelloWorld::getTime() { return m_nSeconds; }

void HelloWorld::loadDeviceInfo() {
  m_strNickname = g_pFaceName;
  m_strNickname2 = g_pFaceName;
  m_strNickname3 = g_pFaceName;
}

// Fills in guest values locally, without reading any stored score.
void HelloWorld::loadMyScore() {
  m_nMyScore = 0;
  m_nMyRank = 1;
  m_strMyPictureUrl.clear();
  m_strMyRankName = "게스트";
}

// Loads nothing itself: it reports whether an account is linked or a weapon test is on, and
// runFirstStep ignores the answer.
bool HelloWorld::readFriendData() {
  return app().m_bFacebookLinked || app().m_bWeaponTest;
}

int HelloWorld::countFriens() { return 0; }

// A warning plume of dark smoke over the barricade; the gun timer shows and hides it.
void HelloWorld::createFireEmitter(int tag, const eng::Vec2& at) {
  auto* smoke = battle_fx::emitterAt("fire.png", 30, at);
  // A duration of -1 keeps the emitter running without end, so the plume is switched by visibility
  // instead of being restarted.
  smoke->duration = -1;
  smoke->emissionRate = 30;
  smoke->gravity = eng::Vec2(0, 20);
  smoke->angle = 50;
  smoke->angleVar = 10;
  smoke->speed = 70;
  smoke->speedVar = 30;
  // Lifetimes spread from 0 to 2 seconds around a mean of 1, so at 30 particles a second about 30
  // are alive at once.
  smoke->life = 1;
  smoke->lifeVar = 1;
  smoke->startSize = 5;
  smoke->endSize = 35;
  smoke->endSizeVar = 10;
  smoke->startColor = {0.12f, 0.11f, 0.11f, 1.0f};
  smoke->startColorVar = {0, 0, 0, 0.45f};
  smoke->endColor = {0.35f, 0.31f, 0.27f, 0.11f};
  smoke->endColorVar = {0, 0, 0, 0.25f};
  // The source is scaled by one minus the destination colour, so the smoke adds less over bright
  // parts of the field.
  smoke->blendFunc = {eng::BlendFactor::OneMinusDstColor, eng::BlendFactor::OneMinusSrcAlpha};
  smoke->posVar = eng::Vec2(5, 0);
  smoke->autoRemoveOnFinish = true;
  smoke->setVisible(false);
  m_pBgSprite->addChild(smoke, 3, tag);
}

// The three plumes take consecutive tags from kTagFire0 and stand around the barricade at (830,
// 170), in the same field coordinates. They need m_pBgSprite to exist already.
void HelloWorld::create_particle0() { createFireEmitter(kTagFire0, eng::Vec2(750, 170)); }
void HelloWorld::create_particle1() { createFireEmitter(kTagFire0 + 1, eng::Vec2(880, 170)); }
void HelloWorld::create_particle2() { createFireEmitter(kTagFire0 + 2, eng::Vec2(820, 200)); }
