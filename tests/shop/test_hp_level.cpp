// The HP level-up: gold checked on the device, request 2/5 with weapon 255, the answer.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Popup.h"

namespace {

using S = CCSceneStore;

// Presses the HP button at chosen levels and gold, checks whether 2/5 goes out, then feeds back an
// answer and follows the shop until it is usable again. Request and answer share their number with
// the weapon level-ups, and weapon 255 marks them as HP. Two flags carry the state in between: one
// for a pending HP level and one, shared with the weapons, for a level-up already sent. Both must
// be down again after an answer.
class HpLevelTest : public ShopFixture {
 protected:
  void hpAnswer(uint8_t result, int32_t gold) {
    answer(2, 5, [&](CPacket& p) {
      // The explicit type matters: a bare 255 would be deduced as int and written wider than one
      // byte.
      p.SPacket<uint8_t>(255);
      p.SPacket<uint8_t>(0);
      p.SPacket(result);
      p.SPacket(gold);
    });
  }
  bool unlocked() { return !shop()->m_bPopupOpen && menu()->isEnabled() && !has(kLoadingIconTag); }
};

TEST_F(HpLevelTest, GoldDecidesBetweenRequestAndPopup) {
  const struct {
    int level, gold;
    bool sends;
  } cases[] = {{0, 99, false}, {0, 100, true}, {49, 9899, false}, {49, 9900, true}};
  // The price is 100 plus 200 per level held: 100 at level 0 and 100 + 49 * 200 = 9900 at level
  // 49. One gold less brings the popup.
  for (const auto& c : cases) {
    app().m_nHpLevel = c.level;
    app().m_nUserData[UserData::kGold] = c.gold;
    openShop();
    press(S::kItemLevelUpHp);
    EXPECT_EQ(ids(sent()), c.sends ? std::vector<std::string>{"2/5 255 0"} : std::vector<std::string>{});
    EXPECT_EQ(labelOf(popup_ids::kPurchase.labelTag), c.sends ? "<none>" : text(12));
    EXPECT_EQ(shop()->m_bHpLevelPending, c.sends);
  }
}

TEST_F(HpLevelTest, AnswerRaisesTheLevelOnlyOnSuccessAndEveryOutcomeUnlocks) {
  const struct {
    uint8_t result;
    int level;
    int popupText;  // 0: none
  } cases[] = {{1, 11, 0}, {0, 10, 12}, {7, 10, 42}};
  // Result 1 raises the level, 0 is the refusal with text 12, and a result outside those two falls
  // to text 42 without raising anything.
  for (const auto& c : cases) {
    app().m_nHpLevel = 10;
    app().m_nUserData[UserData::kGold] = 5000;
    openShop();
    press(S::kItemLevelUpHp);
    sent();
    hpAnswer(c.result, 4321);
    EXPECT_EQ(app().m_nHpLevel, c.level) << int(c.result);
    // The gold is the server's, whatever the result.
    EXPECT_EQ(app().m_nUserData[UserData::kGold], 4321);
    EXPECT_FALSE(shop()->m_bHpLevelPending);
    EXPECT_FALSE(shop()->m_bLevelUpSent);
    if (c.popupText == 0) {
      // Level 11 gives 100 + 2 * 11 = 122 points and a next price of 100 + 11 * 200 = 2300.
      EXPECT_EQ(labelOf(S::kTagGold), "4,321");
      EXPECT_EQ(labelOf(S::kTagHpLevel), "11");
      EXPECT_EQ(labelOf(S::kTagHpPoints), "122");
      EXPECT_EQ(labelOf(S::kTagHpPrice), "2,300");
      EXPECT_TRUE(has(S::kTagHpMessage));
      EXPECT_FALSE(menu()->isEnabled());
      // After a success no button is pressed: the menu stays off while the message shows, and the
      // message's end unlocks it.
      runFor(1.6f);
      EXPECT_FALSE(has(S::kTagHpMessage));
    } else {
      EXPECT_EQ(labelOf(popup_ids::kPurchase.labelTag), text(c.popupText)) << int(c.result);
      press(0, popup_ids::kPurchase.menuTag);
    }
    EXPECT_TRUE(unlocked()) << int(c.result);
    press(S::kItemLevelUpHp);
    EXPECT_EQ(ids(sent()), std::vector<std::string>{"2/5 255 0"}) << "a new press sends again";
  }
}

TEST_F(HpLevelTest, ReachingTheCapOffersNoFurtherLevel) {
  app().m_nHpLevel = 49;
  openShop();
  press(S::kItemLevelUpHp);
  sent();
  hpAnswer(1, 0);
  EXPECT_EQ(labelOf(S::kTagHpLevel), "50");
  EXPECT_EQ(labelOf(S::kTagHpPoints), "200");
  EXPECT_FALSE(shop()->getChildByTag(S::kTagHpPrice)->isVisible());
  EXPECT_EQ(normalPicture(S::kItemLevelUpHp), "shop/levelup_btg_button_max.png");
  runFor(1.6f);
  // Ample gold leaves the cap of 50 as the reason why the press sends nothing.
  app().m_nUserData[UserData::kGold] = 100000;
  press(S::kItemLevelUpHp);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(app().m_nHpLevel, 50);
}

TEST_F(HpLevelTest, LevelUpThatIsNotSentLeavesTheShopUnlocked) {
  const struct {
    bool alreadyOut, closed;
  } cases[] = {{true, false}, {false, true}};
  // Either obstacle alone must stop the press before it locks anything: a level-up already on its
  // way, or a closed connection.
  for (const auto& c : cases) {
    openShop();
    shop()->m_bLevelUpSent = c.alreadyOut;
    if (c.closed) g_pGameSock->CloseConn();
    press(S::kItemLevelUpHp);
    EXPECT_FALSE(shop()->m_bHpLevelPending);
    EXPECT_TRUE(unlocked());
    EXPECT_TRUE(sent().empty());
  }
}

}  // namespace
