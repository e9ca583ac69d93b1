#pragma once
// What the dispatchers call on the scene layers. Each receiving scene's layer
// derives from its interface here; the dispatcher finds the layer by tag in the
// running scene and checks it with dynamic_cast.
#include <cstdint>

#include "core/GameApp.h"
#include "engine/Node.h"

class CPacket;
struct ST_ITEM_INFO;
struct ST_WEAPON_INFO;
namespace eng {
class Scene;
}  // namespace eng

// Layer tags in the running scene.
enum {
  kTagLogoLayer = 0,
  kTagIntroLayer = 1,
  kTagLobbyLayer = 2,  // lobby, stage select and last-week ranking share it
  kTagStoreLayer = 3,
  kTagBattleLayer = 4,
  kTagMailBoxLayer = 12,
  kTagInvitationLayer = 13,
  kTagSettingLayer = 14,
  kTagChargeLayer = 15,
};

// The login server's notice, passed by value to the title scene.
struct NOTICE_DATA {
  uint8_t lead = 0;
  uint16_t len = 0;
  char text[1024] = {};
  char url[1024] = {};
};

// Title and login layer (tag 1).
class IntroAnswers {
 public:
  virtual ~IntroAnswers() = default;
  virtual void SetStatus(uint8_t step) = 0;
  virtual void ShowOverlappingPopup() = 0;
  virtual void upgrade_this_app() = 0;
  virtual void NewshowNotice(NOTICE_DATA notice) = 0;
};

// Level-up kinds of 2/5: the byte on the wire, the shop's stat number and the row of
// GameApp::m_nWeaponState that holds the level.
struct LevelUpKind {
  uint8_t wire;
  int shopKind;  // 1 power, 2 reload speed, 3 bullets
  int stateRow;
};
inline constexpr LevelUpKind kLevelUpKinds[3] = {
    {2, 1, WeaponState::kPower}, {3, 2, WeaponState::kReload}, {1, 3, WeaponState::kMagazine}};
inline constexpr uint8_t kLevelUpTier = 4;  // wire kind of the tier upgrade
inline const LevelUpKind* levelUpKindByWire(int wire) {
  for (const LevelUpKind& k : kLevelUpKinds)
    if (k.wire == wire) return &k;
  return nullptr;
}
inline const LevelUpKind* levelUpKindByShop(int shopKind) {
  for (const LevelUpKind& k : kLevelUpKinds)
    if (k.shopKind == shopKind) return &k;
  return nullptr;
}

// Shop layer (tag 3).
class StoreAnswers {
 public:
  virtual ~StoreAnswers() = default;
  // Purchase answers: `record` is null when the item is unknown (then result is 0).
  virtual void UIButtonStartCallback1(int result) = 0;
  virtual void BuyWeaponOnNewHttpRequestCompleted(CPacket* packet) = 0;
  virtual void equipWeaponOnNewHttpRequestCompleted(CPacket* packet) = 0;
  virtual void BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) = 0;
  virtual void BuyCapsuleOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) = 0;
  // A stat level-up answer; `record` is null when the table has no next level (the shop unlocks).
  virtual void upgradeOnNewHttpRequestCompleted(uint8_t result, const ST_WEAPON_INFO* record) = 0;
  // A tier upgrade answer; `data` points at the answer's uint8 result.
  virtual void LevelUpWeaponOnNewHttpRequestCompleted(eng::Node* sender, void* data) = 0;
  // The weapon the shop's level-up request is about, and whether the pending purchase is the prize capsule.
  virtual int GetSelectedWeapon() const = 0;
  virtual bool IsCapsulePending() const = 0;
};

// Stage select layer (tag 2, shared with other classes).
class StageAnswers {
 public:
  virtual ~StageAnswers() = default;
  virtual void BuyStageOnNewHttpRequestCompleted(CPacket* packet) = 0;
  virtual void selectedStage1() = 0;
};

// Battle layer (tag 4).
class BattleAnswers {
 public:
  virtual ~BattleAnswers() = default;
  virtual void onNewHttpRequestCompleted(CPacket* packet) = 0;
  virtual void ReviewonNewHttpRequestCompleted(CPacket* packet) = 0;
  virtual void UsedingameitemonNewHttpRequestCompleted() = 0;
  virtual void BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) = 0;
};

// Mailbox layer (tag 12).
class MailBoxAnswers {
 public:
  virtual ~MailBoxAnswers() = default;
  virtual void onNewHttpRequestCompleted(eng::Node* sender, void* data) = 0;
  virtual void ReciveItemonNewHttpRequestCompleted(CPacket* packet) = 0;
};

// Top-up layer (tag 15).
class ChargeAnswers {
 public:
  virtual ~ChargeAnswers() = default;
  virtual void _runScene() = 0;
  virtual void chargeMedalHttpRequestCompleted(int result) = 0;
  virtual void ChargeBulletHttpRequestCompleted(int result) = 0;
  virtual int GetCurrentTab() const = 0;
};

// The child under `tag` of the running scene (null when no scene runs).
eng::Node* FindSceneChild(int tag);

// The layer under `tag` in the running scene, if it offers interface T.
template <class T>
T* FindSceneLayer(int tag) {
  return dynamic_cast<T*>(FindSceneChild(tag));
}

// The lobby module registers how to make its scene; the login ends there.
using SceneMaker = eng::Scene* (*)();
void SetLobbySceneMaker(SceneMaker maker);
SceneMaker GetLobbySceneMaker();
