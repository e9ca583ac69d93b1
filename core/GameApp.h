#pragma once
// The one application object: owns all game state that outlives a scene.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProtectedValue.h"
#include "core/Records.h"
#include "engine/Application.h"

// Entries of GameApp::m_nUserData.
namespace UserData {
enum : int {
  kTutorialDone = 0,  // the battle tutorial is finished (first play done)
  // Stock counts by item type.
  kItem0Count = 1,  // lightning guard
  kItem1Count = 2,  // extra magazines
  kItem2Count = 3,  // shield
  kItem3Count = 4,  // single air support
  kCapsules = 5,    // prize capsules (item type 4)
  kItem7Count = 6,  // warp to wave 11
  kItem8Count = 7,  // warp to wave 17
  kItem9Count = 8,  // triple air support
  kGold = 9,
  kMedals = 10,
  kTermsAgreed = 11,
  kReviewed = 12,         // the review reward was taken
  kPlaysSinceOffer = 13,  // plays since the last review offer
  kTutorialStep1 = 14,
  kTutorialStep2 = 15,
  kTutorialStep3 = 16,
  kGuideSupplyCrate = 17,
  kGuideUberGauge = 18,
  kReserved19 = 19,
  kDoctorWeaponShown = 20,  // the shop's weapon-change tutorial
  kDoctorLevelShown = 21,   // the shop's level-up tutorial
  kPlaysStarted = 22,       // in this process; drives the result-menu hints
  kGuideThief = 23,
  kGuideSwatCar = 24,
  kGuideDuck = 25,
  kGuideKite = 26,
  kGuideCrossZombie = 27,
  kGuideRedZombie = 28,
  kGuideBlueZombie = 29,
  kGuideMiniZombie = 30,
  kGuideRedHeadZombie = 31,
  kReserved32 = 32,
  kGuideStage2_3 = 33,  // reset before every play
  kGuideStage3_3 = 34,  // reset before every play
  kDropModulus = 35,    // modulus of the battle's drop-chance draw
  kReserved36 = 36,
};
// The battle's guide flags; a linked account or a weapon test marks them all seen.
inline constexpr int kGuideFlags[] = {kGuideSupplyCrate, kGuideUberGauge,  kGuideThief,         kGuideSwatCar,
                                      kGuideDuck,        kGuideKite,       kGuideCrossZombie,   kGuideRedZombie,
                                      kGuideBlueZombie,  kGuideMiniZombie, kGuideRedHeadZombie, kGuideStage2_3,
                                      kGuideStage3_3};
// The stock-count entry of an item type 0-3 or 7-9; -1 for any other type.
constexpr int stockEntry(int itemType) {
  if (itemType >= 0 && itemType <= 3) return kItem0Count + itemType;
  if (itemType >= 7 && itemType <= 9) return kItem7Count + itemType - 7;
  return -1;
}
}  // namespace UserData

// Entries of GameApp::m_nStageSel.
namespace StageSel {
enum : int {
  kBattleWorld = 0,
  kBattleStage = 1,
  // The chosen stage's values for the battle.
  kStarValue = 2,  // also the stage's gold-sack total
  kValue2 = 3,
  kValue1 = 4,
  kValue3 = 5,
  kKind = 6,  // special waves: 0 none, 1 red, 2 blue, 3 mini, 4 night, 5 mist
  kCost = 7,  // play energy
  kShownWorld = 8,
  // The stage last chosen in each world.
  kWorld1Stage = 9,
  kWorld7Stage = 15,
  kCode = 16,  // the selected stage code, saved
};
// The entry of the stage last chosen in a world (1-7).
constexpr int worldStage(int world) { return kWorld1Stage + world - 1; }
}  // namespace StageSel

// Rows of GameApp::m_nWeaponState; the column is the weapon id.
namespace WeaponState {
enum : int { kOwned = 0, kEquipped, kTier, kPower, kReload, kMagazine, kRows };
}  // namespace WeaponState

// Entries of GameApp::m_nPlayItem, what the next play takes along.
namespace PlayItem {
enum : int {
  kItem0 = 0,  // counts of item types 0-3
  kItem1 = 1,
  kItem2 = 2,
  kItem3 = 3,
  kWarp11 = 4,  // 1: item type 7 goes along
  kWarp17 = 5,  // 1: item type 8 goes along
  kItem9 = 6,   // count of item type 9
};
}  // namespace PlayItem

// Lists of GameApp::m_vtCharge, one per top-up tab.
namespace ChargeList {
enum : int { kEnergy = 0, kGold, kMedals, kLists };
}  // namespace ChargeList

class GameApp : public eng::Application {
 public:
  static constexpr int kUserData = 37;
  static constexpr int kWeapons = 13;
  static constexpr int kWorlds = 7;
  static constexpr int kStageSel = 17;
  static constexpr int kPlayItems = 7;

  GameApp();
  ~GameApp() override;
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The engine's shared application, down-cast (null before construction).
  static GameApp* shared();

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  void ReleaseAll();
  void cJavaExit();

  // Interstitial ads through the Java activity; nothing when it lacks them.
  void loadInterstitialAds();
  void displayInterstitial();

  // --- data tables ---
  void LoadTextData();
  void LoadItemInfo();
  void LoadStarInfo();
  void LoadZombieInfo();
  bool LoadWeaponInfo();  // run by construction; false when the file is missing

  ST_WEAPON_INFO* GetWeaponInfo(int weaponId, int level);
  ST_ZOMBIE_INFO* GetZombieInfo(int id);
  ST_ITEM_INFO* GetItemInfo(int type);
  ST_STAR_INFO* GetStageStarInfo(int world, int stage);
  int GetStageStarInfo1(int stageCode, int score);
  const char* GetTextData(uint8_t id);
  int GetStageStar();
  int GetStageScore();

  // --- save files ---
  void GameSaveData();
  void GameLoadData();
  void GameSaveStageData();
  void SaveSaveWeaponInfo();
  void GameLoadStageData() {}
  void LoadSaveWeaponInfo() {}

  // Kept from earlier versions of the game; nothing calls them or they do nothing.
  void loadSystemInfo() {}
  void loadSystemInfo2() {}
  void loadHashInfo() {}
  void LoadStageDatabase() {}
  void addPushInfo() {}
  void CreatedFriendseDatabase() {}
  void CreatedStatDatabase() {}
  void CreatedMonsterStatDatabase() {}
  void CreatedWeaponStatDatabase() {}
  void CreatedMonsterMapDatabase() {}
  void CreatedMonsterMapA1Database() {}
  void CreatedMonsterMapA2Database() {}
  void CreatedMonsterMapA3Database() {}
  void CreatedMonsterMapB1Database() {}
  void CreatedMonsterMapB2Database() {}
  void CreatedMonsterMapB3Database() {}
  void CreatedMonsterMapC1Database() {}
  void CreatedMonsterMapC2Database() {}
  void CreatedMonsterMapC3Database() {}
  void CreatedDeviceDatabase() {}
  void CreatedDeviceDatabase2() {}
  void CreatedStageDatabase() {}
  void CreatedResourceDatabase() {}
  void CreatedStorageWeaponDatabase() {}
  void CreatedStorageItemDatabase() {}
  void CreatedUserDataDatabase() {}
  void CreatedStoreFlgDataDatabase() {}
  void FriendOnNewHttpRequestCompleted() {}
  void addBulletSyncNewHttpRequestCompleted() {}
  static const char* Convert_UTF8_to_ASCII(const char* s) { return s; }
  static const char* ANSIToUTF8(const char* s) { return s; }
  static const char* UTF8ToANSI(const char* s) { return s; }

  // PKCS #7 padding and Base64; nothing calls them.
  static size_t pkcs7_size(size_t length, size_t block);
  static std::vector<uint8_t> to_pkcs7(const uint8_t* data, size_t length, size_t block);
  static std::string base64_encode(const uint8_t* data, size_t length);
  static std::vector<uint8_t> base64_decode(const std::string& text);

  // A recharge step and answer of an older design; not scheduled or called.
  void SelfTick(float dt);
  void addBulletNewHttpRequestCompleted();

  // --- state, in declared order ---
  PBool m_bBgmOn;
  PBool m_bSfxOn;
  PBool m_bWide;
  PBool m_bFacebookMode;
  PInt m_nUserData[kUserData];

  int m_nMyStageRank = 99;  // 99: not ranked
  PLong m_lTicketSlot[5];
  PInt m_nTicket;
  PInt m_nTicketTimer;
  PInt m_nRankResetTimer;
  PInt m_nTicketExtra;
  PInt m_nChargeTab;
  PInt m_nHpLevel;

  PInt m_nWeaponState[WeaponState::kRows][kWeapons];
  PInt m_nPlayItem[kPlayItems];
  PBool m_bFacebookLinked;
  PBool m_bFriendMagazine;
  PInt m_nWeaponTabRequest;
  PInt m_nChargeReturn;

  std::vector<ST_STAGE_INFO> m_vtStage[kWorlds];
  std::vector<ST_WEAPON_INFO> m_vtWeaponInfo;
  std::vector<ST_ZOMBIE_INFO> m_vtZombieInfo;
  std::vector<ST_ITEM_INFO> m_vtItemInfo;
  std::vector<ST_STAR_INFO> m_vtStarInfo[kWorlds];
  std::vector<ST_MAIL_INFO> m_vtMail;
  std::vector<ST_CHARGE_INFO> m_vtCharge[ChargeList::kLists];
  std::vector<ST_TEXT_DATA> m_vtText;

  PBool m_bGiftMode;
  uint8_t m_bFacebookRequested = 0;
  uint8_t m_bGuestChosen = 0;
  uint8_t m_nRankTab = 0;
  PInt m_nStageSel[kStageSel];
  PBool m_bStageMode;
  int m_nTestWeapon = 99;  // 99: no weapon test
  PBool m_bWeaponTest;

  // Store billing results, written by the billing natives.
  uint8_t m_bConsumeOk = 0;
  std::string m_strConsumeResult;
  std::string m_strPayload;
  int m_nPaymentState = 0;

  // Medal purchases started in the store and not yet credited by the game server;
  // the top-up scene keeps them in their own save file.
  struct PendingPurchase {
    uint8_t nCode = 0;     // the product code reported to the game server
    uint8_t nSlot = 0;     // the medal list slot handed to the store
    bool bConsumed = false;  // the store reported it consumed: the server must credit it
    std::string strStoreId;
    std::string strPayload;  // a secret: never logged
  };
  std::vector<PendingPurchase> m_vtPendingPurchase;
  bool m_bPendingLoaded = false;

  // Scene hand-offs used by the shop, lobby and top-up scenes.
  std::string m_strFriendMagazine;
  PBool m_bRewardShown;
  PInt m_nChargeGift;
  std::string m_strChannelUserId;
  std::string m_strChannelUserName;  // nothing fills it either

 private:
  void ClearMail();
};

// The application object for the activity's exit native.
extern GameApp* g_pGameApp;
// Language code from the Java side: 0 Korean, anything else English terms pages.
extern int g_nLanguage;

// Turns every backslash-n pair into a newline, in place.
void replaceTXT(char* text);
