// Items and the prize capsule: gold checked on the device, request 4/2 from the shop,
// counts, the main save file and the capsule's timeline.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Popup.h"

namespace {

using S = CCSceneStore;

// Buys items and capsules through request 4/2 and checks the counters, the gold and the return to
// an idle shop. The device compares gold with the price before sending; the answer then brings the
// server's gold, which is taken over even on a refusal. A plain item shows its new count at once
// under a message, whereas a capsule's prize is booked at once but shown after its flight. Tags
// 1240, 1242 and 1243 are the overlay, the popup's text and its menu.
class ItemsTest : public ShopFixture {
 protected:
  void itemAnswer(uint8_t result, uint8_t type, int32_t gold) {
    answer(4, 2, [&](CPacket& p) {
      p.SPacket<uint8_t>(1);
      p.SPacket(result);
      p.SPacket(type);
      p.SPacket(gold);
    });
  }
  int price(int type) { return app().GetItemInfo(type)->nPrice; }
  // Idle means that every lock is gone: popup flag, disabled menu, loading icon and overlay. One
  // left behind would keep the player from buying again.
  bool idle() { return !shop()->m_bPopupOpen && menu()->isEnabled() && !has(kLoadingIconTag) && !has(1240); }
};

TEST_F(ItemsTest, GoldDecidesBetweenRequestAndPopup) {
  const struct {
    int type;
    int goldOffset;  // against the price
    const char* request;
    int text;
  } cases[] = {{3, 0, "4/2 3 1", 0}, {3, -1, nullptr, 12}, {9, 0, nullptr, 18}, {1, 5, "4/2 1 1", 0}};
  // Gold equal to the price is enough. Item 9 is turned down with text 18 although its price is
  // covered, so that refusal does not depend on gold.
  for (const auto& c : cases) {
    app().m_nUserData[UserData::kGold] = price(c.type) + c.goldOffset;
    openShop();
    shop()->selectedItemMenu(c.type);
    press(S::kItemBuy);
    EXPECT_EQ(ids(sent()), c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{}) << c.type;
    if (c.text) {
      EXPECT_EQ(labelOf(1242), text(c.text)) << c.type;
      press(0, 1243);
      EXPECT_TRUE(idle()) << c.type;
    } else {
      EXPECT_TRUE(has(1240));
      EXPECT_TRUE(has(kLoadingIconTag));
    }
  }
}

TEST_F(ItemsTest, BuyingTwiceCountsUpAndSaves) {
  app().m_nUserData[UserData::kGold] = 100000;
  openShop();
  shop()->selectedItemMenu(3);
  // The second round also proves that the first one left the shop unlocked and the item still
  // selected, since nothing is selected again in between.
  for (const char* expected : {"1", "2"}) {
    press(S::kItemBuy);
    sent();
    itemAnswer(1, 3, 50000);
    EXPECT_EQ(labelOf(1403), expected);
    EXPECT_EQ(labelOf(S::kTagGold), "50,000");
    EXPECT_TRUE(has(1001));
    runFor(1.6f);
    EXPECT_TRUE(idle());
  }
  EXPECT_EQ(app().m_nUserData[UserData::kItem3Count], 2);
  EXPECT_FALSE(readSave("data\\GameData").empty());
}

TEST_F(ItemsTest, RefusedOrUnknownAnswersUnlockTheShop) {
  const struct {
    uint8_t result, type;
    int text;
  } cases[] = {{0, 1, 12}, {5, 1, 42}, {1, 200, 12}};  // the last names no item the tables know
  // An item type outside the tables is handled like a refusal even with result 1: text 12, no
  // count raised, but the gold still set to 777.
  for (const auto& c : cases) {
    openShop();
    shop()->selectedItemMenu(1);
    press(S::kItemBuy);
    sent();
    itemAnswer(c.result, c.type, 777);
    EXPECT_EQ(app().m_nUserData[UserData::kGold], 777);
    EXPECT_EQ(app().m_nUserData[UserData::kItem1Count], 0);
    EXPECT_EQ(labelOf(1242), text(c.text)) << int(c.result);
    press(0, 1243);
    EXPECT_TRUE(idle()) << int(c.result);
  }
}

TEST_F(ItemsTest, CapsulePrizeFliesBeforeTheCounterChanges) {
  const struct {
    uint8_t prize;
    int counterTag;
    int entry;
    const char* flight;
  } cases[] = {{2, 1402, UserData::kItem2Count, "shop/item_2_normal.png"}, {4, -1, UserData::kGold, "shop/capsule_gold_drop.png"}};
  for (const auto& c : cases) {
    app().m_nUserData[UserData::kGold] = 20000;
    app().m_nUserData[UserData::kItem2Count] = 1;
    openShop();
    press(S::kItemCapsule);  // the buy popup
    // Item type 4 is the capsule itself, so its price is the one the popup shows. As a prize, type
    // 4 stands for gold instead.
    EXPECT_EQ(labelOf(1242), changeReal3PointComa(price(4)));
    press(1, 1243);
    EXPECT_EQ(ids(sent()), std::vector<std::string>{"4/2 4 1"});
    EXPECT_TRUE(shop()->m_bCapsulePending);
    itemAnswer(1, c.prize, 15000);
    EXPECT_FALSE(shop()->m_bCapsulePending);
    // The gold prize is added on the device to the server's 15000. An item prize raises the
    // planted count from 1 to 2.
    const int after = c.prize == 4 ? 15000 + S::kCapsuleGold : 2;
    EXPECT_EQ(app().m_nUserData[c.entry], after);
    // The old count and gold stay on screen while the prize flies.
    runFor(2.0f);
    if (c.counterTag > 0) {
      EXPECT_EQ(labelOf(c.counterTag), "1");
    }
    // The label already shows the server's gold, down from 20000, but not yet a gold prize. The
    // screen catches up with the data between 2.0 s and 2.2 s.
    EXPECT_EQ(labelOf(S::kTagGold), "15,000");
    EXPECT_TRUE(shop()->m_bPopupOpen);
    runFor(0.2f);
    if (c.counterTag > 0) {
      EXPECT_EQ(labelOf(c.counterTag), "2");
    }
    EXPECT_EQ(labelOf(S::kTagGold), changeReal3PointComa(c.prize == 4 ? after : 15000));
    EXPECT_TRUE(idle());
    runFor(1.1f);
  }
}

TEST_F(ItemsTest, RefusedCapsuleEndsThePurchase) {
  openShop();
  press(S::kItemCapsule);
  press(1, 1243);
  sent();
  itemAnswer(0, 4, 100);
  // The pending flag has to fall on a refusal too, although no prize flight follows that could end
  // the purchase.
  EXPECT_FALSE(shop()->m_bCapsulePending);
  EXPECT_EQ(labelOf(1242), text(12));
  press(0, 1243);
  EXPECT_TRUE(idle());
}

TEST_F(ItemsTest, OwnedCapsuleButtonOnlyClosesPopups) {
  app().m_nUserData[UserData::kCapsules] = 1;
  openShop();
  EXPECT_EQ(normalPicture(S::kItemCapsule), "shop/capsule_use_button_normal.png");
  // With a capsule in hand the same button opens no buy popup and sends nothing, and the shop must
  // still be idle afterwards.
  press(S::kItemCapsule);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(idle());
}

}  // namespace
