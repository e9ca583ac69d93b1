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

// Answers the dispatcher reads off the wire before a scene hears them. Each reader is
// false when the body ends early; the scene then never sees the answer.
// 2/6: a weapon purchase, with the balances after it.
struct WeaponBuyAnswer {
  uint8_t result = 0;  // 1 bought, 0 short of gold, 2 short of medals
  int32_t gold = 0, medals = 0;
};
bool ReadWeaponBuyAnswer(CPacket* packet, WeaponBuyAnswer& out);
// 2/7: an equip or unequip.
struct EquipAnswer {
  uint8_t result = 0;  // 1 done
};
bool ReadEquipAnswer(CPacket* packet, EquipAnswer& out);
// 3/2: a stage opening, with the medals after it.
struct StageOpenAnswer {
  uint8_t result = 0;  // 1 opened, 2 short of medals, 0 refused
  int32_t medals = 0;
};
bool ReadStageOpenAnswer(CPacket* packet, StageOpenAnswer& out);
// 4/0 and 4/3: the score post's answer, in the layout of the play's mode.
struct ScoreAnswer {
  uint8_t ok = 0;  // stage play: 0 refused, and nothing follows
  uint8_t gift = 0;  // endless play: 1 a gift waits
  int32_t gold = 0;
  uint8_t medalFlag = 0;  // stage play: 1 a medal is given, `medals` the balance after it
  int32_t medals = 0;
  uint8_t itemFlag = 0, itemType = 0, itemCount = 0;  // stage play: an item reward
};
bool ReadScoreAnswer(CPacket* packet, bool stagePlay, ScoreAnswer& out);
// 4/4: the review reward.
struct ReviewAnswer {
  uint8_t ok = 0;
  int32_t gold = 0;
};
bool ReadReviewAnswer(CPacket* packet, ReviewAnswer& out);
// 5/1: a gift collected (`mailId` 0: all of them).
struct GiftCollectAnswer {
  uint8_t result = 0;  // 0 refused
  int32_t mailId = 0;
};
bool ReadGiftCollectAnswer(CPacket* packet, GiftCollectAnswer& out);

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
  virtual void BuyWeaponOnNewHttpRequestCompleted(const WeaponBuyAnswer& answer) = 0;
  virtual void equipWeaponOnNewHttpRequestCompleted(const EquipAnswer& answer) = 0;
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
  virtual void BuyStageOnNewHttpRequestCompleted(const StageOpenAnswer& answer) = 0;
  virtual void selectedStage1() = 0;
};

// Battle layer (tag 4).
class BattleAnswers {
 public:
  virtual ~BattleAnswers() = default;
  virtual void onNewHttpRequestCompleted(const ScoreAnswer& answer) = 0;
  virtual void ReviewonNewHttpRequestCompleted(const ReviewAnswer& answer) = 0;
  virtual void UsedingameitemonNewHttpRequestCompleted() = 0;
  virtual void BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) = 0;
};

// Mailbox layer (tag 12).
class MailBoxAnswers {
 public:
  virtual ~MailBoxAnswers() = default;
  virtual void onNewHttpRequestCompleted(eng::Node* sender, void* data) = 0;
  virtual void ReciveItemonNewHttpRequestCompleted(const GiftCollectAnswer& answer) = 0;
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

