// Every request the shop waits on, against a server that stays silent, closes, cuts the
// answer short, answers under a sub-id nobody asked for, or answers someone else: the wait
// ends in the generic message, and after its OK the shop takes touches again.
#include <gtest/gtest.h>

#include <functional>

#include "ShopFixture.h"
#include "core/Popup.h"

namespace {

using S = CCSceneStore;
using nettest::Spoil;

constexpr int kFailureText = 500000003, kFailureMenu = 500000004;
constexpr float kLongerThanTheWait = 11.0f;

class ShopRequestFailureTest : public ShopFixture {
 protected:
  struct Request {
    const char* name;
    uint16_t id;
    uint8_t sub;
    std::function<void(ShopRequestFailureTest&)> ask;
    bool weaponPopup;  // asked from the weapon popup, which stays open
  };

  bool popupMenuEnabled() { return menu(S::kTagPopupMenu) && menu(S::kTagPopupMenu)->isEnabled(); }
  void pressLast(int menuTag) {
    eng::Menu* m = menu(menuTag);
    ASSERT_NE(m, nullptr);
    tapItem(m->getChildren().back());
  }
  bool asked(uint16_t id, uint8_t sub) {
    for (const auto& m : sent())
      if (m.id == id && m.sub == sub) return true;
    return false;
  }
  // The failure reached the shop: the generic message is up and nothing turns any more.
  void expectFailureShown(const Request& r, Spoil s) {
    ASSERT_TRUE(runUntil([&] { return labelOf(kFailureText) == text(42); }, kLongerThanTheWait))
        << r.name << " / " << nettest::spoilName(s);
    EXPECT_FALSE(has(kLoadingIconTag));
    EXPECT_FALSE(has(S::kTagWaitOverlay));
    EXPECT_FALSE(shop()->m_bLevelUpSent);
    EXPECT_FALSE(shop()->m_bCapsulePending);
  }
  // After OK the shop is usable: the weapon popup's exit closes it, and the back button leaves.
  void expectUsableAfterOk(const Request& r) {
    press(0, kFailureMenu);
    EXPECT_FALSE(has(kFailureText));
    if (r.weaponPopup) {
      EXPECT_TRUE(popupMenuEnabled()) << r.name;
      EXPECT_FALSE(shop()->m_bWeaponBusy);
      press(0, S::kTagPopupMenu);  // exit
      EXPECT_FALSE(has(S::kTagPopupMenu)) << r.name;
    }
    EXPECT_FALSE(shop()->m_bPopupOpen) << r.name;
    ASSERT_TRUE(menu()->isEnabled()) << r.name;
    press(S::kItemBack);
    step();
    EXPECT_NE(runningLayer(), "CCSceneStore") << r.name;
  }

  const std::vector<Request> requests = {
      {"game start", 2, 4, [](ShopRequestFailureTest& t) { t.press(S::kItemStart); }, false},
      {"HP level", 2, 5, [](ShopRequestFailureTest& t) { t.press(S::kItemLevelUpHp); }, false},
      {"stat level-up", 2, 5,
       [](ShopRequestFailureTest& t) {
         t.press(S::kItemLevelUpMain);
         t.press(3, S::kTagPopupMenu);  // power
       },
       true},
      {"weapon purchase", 2, 6,
       [](ShopRequestFailureTest& t) {
         t.press(S::kItemChangeMain);
         t.shop()->UIButtonTableViewWeaponCallback(1);
         t.pressLast(S::kTagPopupMenu);
       },
       true},
      {"equip", 2, 7,
       [](ShopRequestFailureTest& t) {
         t.press(S::kItemChangeMain);
         t.shop()->UIButtonTableViewWeaponCallback(0);
         t.pressLast(S::kTagPopupMenu);
       },
       true},
      {"item", 4, 2,
       [](ShopRequestFailureTest& t) {
         t.shop()->selectedItemMenu(1);
         t.press(S::kItemBuy);
       },
       false},
      {"capsule", 4, 2,
       [](ShopRequestFailureTest& t) {
         t.press(S::kItemCapsule);
         t.press(1, 1243);
       },
       false},
  };

  void ask(const Request& r) {
    ASSERT_TRUE(nettest::relinkGameSocket(peer));
    app().m_nUserData[UserData::kGold] = 100000;
    app().m_nUserData[UserData::kMedals] = 500;
    app().m_nWeaponState[WeaponState::kOwned][1] = 0;
    openShop();
    sent();
    r.ask(*this);
    ASSERT_TRUE(asked(r.id, r.sub)) << r.name;
  }
};

TEST_F(ShopRequestFailureTest, EveryWaitEndsInTheGenericMessageAndTheShopIsUsableAfterIt) {
  for (const Request& r : requests) {
    for (Spoil s : nettest::kEverySpoil) {
      SCOPED_TRACE(std::string(r.name) + " / " + nettest::spoilName(s));
      ask(r);
      nettest::spoilAnswer(peer, s, r.id, r.sub);
      expectFailureShown(r, s);
      expectUsableAfterOk(r);
    }
  }
}

TEST_F(ShopRequestFailureTest, AnAnswerForSomeoneElseEndsTheWaitToo) {
  const struct {
    size_t request;  // in `requests`
    std::function<void(CPacket&)> body;
  } cases[] = {
      {2, [](CPacket& p) {  // a level-up of weapon 3 while the shop asked about weapon 0
         for (uint8_t b : {3, 2, 1}) p.SPacket<uint8_t>(b);
         p.SPacket<int32_t>(500);
       }},
      {5, [](CPacket& p) {  // an item bought by the battle
         for (uint8_t b : {2, 1, 1}) p.SPacket<uint8_t>(b);
         p.SPacket<int32_t>(500);
       }},
  };
  for (const auto& c : cases) {
    const Request& r = requests[c.request];
    SCOPED_TRACE(r.name);
    ask(r);
    peer.write(nettest::makeFrame(r.id, r.sub, c.body));
    expectFailureShown(r, Spoil::kSilent);
    EXPECT_TRUE(logContains("answer reaches no one"));
    expectUsableAfterOk(r);
  }
}

TEST_F(ShopRequestFailureTest, ALateAnswerAfterTheFailureChangesNothing) {
  const Request& r = requests[5];  // item 1
  ask(r);
  expectFailureShown(r, Spoil::kSilent);
  const int32_t count = app().m_nUserData[UserData::kItem1Count];
  peer.write(nettest::makeFrame(4, 2, [](CPacket& p) {
    for (uint8_t b : {1, 1, 1}) p.SPacket<uint8_t>(b);
    p.SPacket<int32_t>(500);
  }));
  ASSERT_TRUE(runUntil([&] { return logContains("late answer 4/2"); }, 2.0f));
  EXPECT_EQ(app().m_nUserData[UserData::kItem1Count], count);
  EXPECT_EQ(labelOf(kFailureText), text(42));
  expectUsableAfterOk(r);
}

}  // namespace
