#pragma once
// The one application object: owns all game state that outlives a scene.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProtectedValue.h"
#include "core/Records.h"
#include "engine/Application.h"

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

  PInt m_nWeaponState[6][kWeapons];  // owned, equipped, tier, power, reload, magazine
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
  std::vector<ST_CHARGE_INFO> m_vtCharge[3];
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
