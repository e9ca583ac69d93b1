/*
 * Turns each server answer into a line of text that a test can compare. Every fake is both an
 * engine layer, so it can sit in a scene, and an implementation of one answer interface, so the
 * handlers can call it. Calls are appended to the fake's own log in the order they arrive, and
 * some answers are also kept in fields. Where the interface asks the layer something, the reply
 * comes from a public field the test sets beforehand.
 */
#pragma once
// Stand-ins for the scene layers that server answers are routed to; each records its calls.
#include <string>
#include <vector>

#include "core/Records.h"
#include "engine/Layer.h"
#include "net/CPacket.h"
#include "net/SceneHandlers.h"

namespace nettest {

using CallLog = std::vector<std::string>;

// The new layer goes to the autorelease pool, so the caller must not delete it and has to add it
// to a parent, or retain it, for it to last.
template <class L>
L* makeLayer() {
  auto* l = new L();
  l->autorelease();
  return l;
}

class FakeIntro : public eng::Layer, public IntroAnswers {
 public:
  CallLog calls;
  void SetStatus(uint8_t step) override { calls.push_back("SetStatus " + std::to_string(step)); }
  void ShowOverlappingPopup() override { calls.push_back("ShowOverlappingPopup"); }
  void upgrade_this_app() override { calls.push_back("upgrade_this_app"); }
  // Both texts go into one entry: text "Hi" and url "u" give "NewshowNotice Hi | u".
  void NewshowNotice(NOTICE_DATA n) override {
    calls.push_back(std::string("NewshowNotice ") + n.text + " | " + n.url);
  }
};

class FakeStore : public eng::Layer, public StoreAnswers {
 public:
  CallLog calls;
  // Set by the test; GetSelectedWeapon hands it back to the code that asks.
  int selected = 0;
  bool capsule = false;
  void UIButtonStartCallback1(int r) override { calls.push_back("Start " + std::to_string(r)); }
  void BuyWeaponOnNewHttpRequestCompleted(const WeaponBuyAnswer& a) override {
    calls.push_back("BuyWeapon");
    weaponResult = a.result;
  }
  // Starts at 255 so that a real result of 0 or 1 can be told from no answer at all.
  uint8_t weaponResult = 255;
  void equipWeaponOnNewHttpRequestCompleted(const EquipAnswer& a) override {
    calls.push_back("Equip " + std::to_string(a.result));
  }
  void BuyItemOnNewHttpRequestCompleted(uint8_t r, const ST_ITEM_INFO* rec) override {
    // A null record is allowed and logged as "none": result 1 without a record gives "BuyItem 1
    // none", and with a record of type 6 "BuyItem 1 item 6".
    calls.push_back("BuyItem " + std::to_string(r) + (rec ? " item " + std::to_string(rec->nType) : " none"));
  }
  void BuyCapsuleOnNewHttpRequestCompleted(uint8_t r, const ST_ITEM_INFO* rec) override {
    calls.push_back("BuyCapsule " + std::to_string(r) + (rec ? " item " + std::to_string(rec->nType) : " none"));
  }
  void upgradeOnNewHttpRequestCompleted(uint8_t r, const ST_WEAPON_INFO* rec) override {
    // Level -1 in the log stands for a missing record.
    calls.push_back("upgrade " + std::to_string(r) + " level " + std::to_string(rec ? rec->nLevel : -1));
  }
  void LevelUpWeaponOnNewHttpRequestCompleted(eng::Node*, void*) override { calls.push_back("LevelUpWeapon"); }
  int GetSelectedWeapon() const override { return selected; }
  bool IsCapsulePending() const override { return capsule; }
};

class FakeStage : public eng::Layer, public StageAnswers {
 public:
  CallLog calls;
  void BuyStageOnNewHttpRequestCompleted(const StageOpenAnswer& a) override {
    calls.push_back("BuyStage");
    stageResult = a.result;
    stageMedals = a.medals;
  }
  uint8_t stageResult = 255;
  // Starts at -1, so a balance of 0 from an answer still shows as a change.
  int32_t stageMedals = -1;
  void selectedStage1() override { calls.push_back("selectedStage1"); }
};

// Another class under tag 2.
class FakeLobby : public eng::Layer {};

class FakeBattle : public eng::Layer, public BattleAnswers {
 public:
  CallLog calls;
  void onNewHttpRequestCompleted(const ScoreAnswer& a) override {
    calls.push_back("ScorePost");
    score = a;
  }
  // A copy of the latest answer, for tests that need its fields; a second answer overwrites it.
  ScoreAnswer score;
  void ReviewonNewHttpRequestCompleted(const ReviewAnswer& a) override {
    calls.push_back("Review " + std::to_string(a.ok));
  }
  void UsedingameitemonNewHttpRequestCompleted() override { calls.push_back("Usedingameitem"); }
  // Logs in the same form as the store's method, so one expected text fits whichever layer the
  // purchase was routed to.
  void BuyItemOnNewHttpRequestCompleted(uint8_t r, const ST_ITEM_INFO* rec) override {
    calls.push_back("BuyItem " + std::to_string(r) + (rec ? " item " + std::to_string(rec->nType) : " none"));
  }
};

class FakeMailBox : public eng::Layer, public MailBoxAnswers {
 public:
  CallLog calls;
  void onNewHttpRequestCompleted(eng::Node*, void*) override { calls.push_back("MailList"); }
  void ReciveItemonNewHttpRequestCompleted(const GiftCollectAnswer& a) override {
    calls.push_back("ReciveItem " + std::to_string(a.result));
  }
};

class FakeCharge : public eng::Layer, public ChargeAnswers {
 public:
  CallLog calls;
  // The tab the code under test is told is open; set it before the answer arrives.
  int tab = 0;
  void _runScene() override { calls.push_back("_runScene"); }
  void chargeMedalHttpRequestCompleted(int r) override { calls.push_back("chargeMedal " + std::to_string(r)); }
  void ChargeBulletHttpRequestCompleted(int r) override { calls.push_back("ChargeBullet " + std::to_string(r)); }
  int GetCurrentTab() const override { return tab; }
};

}  // namespace nettest
