// Weapon buy and equip: money checked on the device, requests 2/6 and 2/7, the answers
// and the weapon save file.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Popup.h"

namespace {

using S = CCSceneStore;

// Plays both ends of a weapon purchase and an equip: it presses the popup's action button, reads
// the request the shop sent, then answers it as the server would. Between the two the popup menu
// is off, and each outcome has to switch it on again, directly or once the message on top is
// closed. The results are read from the rows of weapon state, the money and the save file. The
// order is fixed: state first, then openOn, the press, sent() and the answer.
class WeaponBuyTest : public ShopFixture {
 protected:
  // The tabs' buttons follow each other in the main menu, so the tab number is added to the first
  // one's index. A negative weapon leaves the selection the popup made on its own.
  void openOn(int tab, int weapon) {
    openShop();
    press(S::kItemChangeMain + tab);
    if (weapon >= 0) shop()->UIButtonTableViewWeaponCallback(weapon);
  }
  // The action button is the last child of the popup menu. Whether it buys or equips depends on
  // the selected weapon.
  void pressAction() {
    eng::Menu* m = menu(S::kTagPopupMenu);
    ASSERT_NE(m, nullptr);
    tapItem(m->getChildren().back());
  }
  // SPacket takes its width from the argument's type, so the parameter types here are part of the
  // message layout: one byte for the result, four each for gold and medals.
  void buyAnswer(uint8_t result, int32_t gold, int32_t medals) {
    answer(2, 6, [&](CPacket& p) {
      p.SPacket(result);
      p.SPacket<uint8_t>(0);
      p.SPacket(gold);
      p.SPacket(medals);
    });
  }
  // The answer names neither the weapon nor the direction, so the shop has to apply what it asked
  // for.
  void equipAnswer(uint8_t result) {
    answer(2, 7, [&](CPacket& p) {
      p.SPacket(result);
      p.SPacket<uint8_t>(0);
    });
  }
  // The weapon save file: count, then id and the six values of each owned weapon.
  std::vector<uint8_t> saved() { return readSave("data\\SaveWeapon"); }
  // Also false when the popup is gone, so a true result proves that it is open and takes touches.
  bool popupMenuEnabled() { return menu(S::kTagPopupMenu) && menu(S::kTagPopupMenu)->isEnabled(); }
  // Goes through the ids in rising order, so the lists it is compared with must be sorted too.
  std::vector<int> equipped() {
    std::vector<int> out;
    for (int id = 0; id < 13; ++id)
      if (app().m_nWeaponState[WeaponState::kEquipped][id] == 1) out.push_back(id);
    return out;
  }
};

TEST_F(WeaponBuyTest, MoneyDecidesBetweenRequestAndShortagePopup) {
  const ST_WEAPON_INFO* w1 = app().GetWeaponInfo(1, 0);
  const ST_WEAPON_INFO* w2 = app().GetWeaponInfo(2, 0);
  ASSERT_TRUE(w1 && w2);
  // Weapon 1 costs gold and weapon 2 medals. One unit short is enough for the popup, and the other
  // currency does not help: weapon 1 with its price less 1 in gold and 999 medals sends nothing
  // and shows text 12.
  const struct {
    int weapon, gold, medals;
    const char* request;
    int text;
  } cases[] = {
      {1, w1->nGoldPrice, 0, "2/6 1", 0},
      {1, w1->nGoldPrice - 1, 999, nullptr, 12},
      {2, 0, w2->nMedalPrice, "2/6 2", 0},
      {2, 999999, w2->nMedalPrice - 1, nullptr, 13},
  };
  for (const auto& c : cases) {
    app().m_nUserData[UserData::kGold] = c.gold;
    app().m_nUserData[UserData::kMedals] = c.medals;
    openOn(0, c.weapon);
    pressAction();
    EXPECT_EQ(ids(sent()), c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{}) << c.weapon;
    // Off in both outcomes: either an answer is awaited or the shortage popup lies on top.
    EXPECT_FALSE(popupMenuEnabled());
    if (c.text) {
      EXPECT_EQ(labelOf(3242), text(c.text));
      press(0, 3243);  // cancel
      EXPECT_TRUE(popupMenuEnabled());
      EXPECT_FALSE(shop()->m_bWeaponBusy);
    }
  }
}

TEST_F(WeaponBuyTest, BuyAnswersStoreMoneyAndOnlySuccessOwns) {
  // Result 1 is the purchase. Results 0 and 2 bring the gold and the medal shortage popup, and 9
  // stands for a value the shop does not know.
  const struct {
    uint8_t result;
    bool owned;
    int text;  // popup: 12, 13, or 42 (unknown result)
  } cases[] = {{1, true, 0}, {0, false, 12}, {2, false, 13}, {9, false, 42}};
  for (const auto& c : cases) {
    // The first case leaves weapon 1 owned; without this the action button would equip it in the
    // next case instead of buying it.
    app().m_nWeaponState[WeaponState::kOwned][1] = 0;
    openOn(0, 1);
    pressAction();
    sent();
    buyAnswer(c.result, 111, 22);
    // The money is taken from the answer whatever the result, so a refusal also corrects the
    // balance on the device.
    EXPECT_EQ(app().m_nUserData[UserData::kGold], 111);
    EXPECT_EQ(app().m_nUserData[UserData::kMedals], 22);
    EXPECT_EQ(app().m_nWeaponState[WeaponState::kOwned][1], c.owned ? 1 : 0);
    EXPECT_FALSE(has(kLoadingIconTag));
    if (c.owned) {
      // Owned now: the rebuilt popup offers to equip it; the save file lists weapons 0, 1 and 3.
      EXPECT_EQ(labelOf(S::kTagGold), "111");
      EXPECT_TRUE(popupMenuEnabled());
      // Weapon 1's seven bytes begin 1, 1, 0: owned, but not equipped yet, while weapon 0 keeps
      // its equipped flag.
      const std::vector<uint8_t> want = {3, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 3, 1, 1, 0, 0, 0, 0};
      EXPECT_EQ(saved(), want);
    } else if (c.text == 42) {
      EXPECT_EQ(labelOf(500000003), text(42));
      press(0, 500000004);
      EXPECT_TRUE(popupMenuEnabled());
    } else {
      EXPECT_EQ(labelOf(3242), text(c.text));
    }
  }
}

TEST_F(WeaponBuyTest, EquipAppliesTheRequestAndKeepsOnePerSlotKind) {
  const struct {
    std::vector<int> owned, equippedBefore;
    int weapon;
    bool unequip;
    std::vector<int> equippedAfter;
    bool byCallback = false;
  } cases[] = {
      {{0, 1, 3}, {0, 3}, 1, false, {1, 3}},
      {{0, 3}, {0, 3}, 0, false, {0, 3}},
      // Two of a kind on the device: an equip takes every other one off.
      {{0, 1, 2, 3}, {0, 1, 3}, 2, false, {2, 3}},
      {{0, 3, 6, 8}, {0, 3, 6}, 8, false, {0, 3, 8}},
      // Equip of an equipped special weapon (sent by its equip call-back) does not take it off.
      {{0, 3, 8}, {0, 3, 8}, 8, false, {0, 3, 8}, true},
      {{0, 3, 8}, {0, 3, 8}, 8, true, {0, 3}},
  };
  for (const auto& c : cases) {
    // Clears every id first, so that no ownership or equipped flag from the previous case can
    // affect this one.
    for (int id = 0; id < 13; ++id) app().m_nWeaponState[WeaponState::kOwned][id] = app().m_nWeaponState[WeaponState::kEquipped][id] = 0;
    for (int id : c.owned) app().m_nWeaponState[WeaponState::kOwned][id] = 1;
    for (int id : c.equippedBefore) app().m_nWeaponState[WeaponState::kEquipped][id] = 1;
    // Weapons 0, 1, 2, 9 and 10 belong to the main tab, 6 and 8 to the special tab, and the others
    // to the second. An equip takes off weapons of the same group only: equipping 8 removes 6 but
    // leaves 0 and 3.
    const int tab = c.weapon <= 2 || c.weapon == 9 || c.weapon == 10 ? 0 : c.weapon == 6 || c.weapon == 8 ? 2 : 1;
    openOn(tab, c.weapon);
    if (c.unequip)
      shop()->unEquip8WeaponCallback(nullptr);
    else if (c.byCallback)
      shop()->EquipWeapon8Callback(nullptr);
    else
      pressAction();
    // The request ends in the direction, 1 for equip and 0 for unequip, even when the weapon is
    // already equipped.
    EXPECT_EQ(ids(sent()), std::vector<std::string>{"2/7 " + std::to_string(c.weapon) + (c.unequip ? " 0" : " 1")});
    const int itemsBefore = app().m_nUserData[UserData::kItem0Count];
    equipAnswer(1);
    EXPECT_EQ(equipped(), c.equippedAfter) << c.weapon << c.unequip;
    // An equip answer carries no item data, so the count has to stay as it was.
    EXPECT_EQ(app().m_nUserData[UserData::kItem0Count], itemsBefore);
    EXPECT_TRUE(popupMenuEnabled());
    // The save file holds the new equipped flags.
    const std::vector<uint8_t> file = saved();
    ASSERT_FALSE(file.empty());
    // Records start behind the count byte and are seven bytes long. The id comes first and the
    // equipped flag third, hence at + 2.
    for (size_t at = 1; at + 6 < file.size() + 1; at += 7) {
      const int id = file[at];
      EXPECT_EQ(file[at + 2], app().m_nWeaponState[WeaponState::kEquipped][id]) << id;
    }
    if (c.unequip) {
      // Taking the special weapon off also clears the selection kept for the special tab.
      EXPECT_EQ(shop()->m_nSelWeapon[2], 0);
    }
  }
}

TEST_F(WeaponBuyTest, EquipOfAWeaponNotOwnedAndRefusedEquipBothUnlock) {
  openOn(0, 1);
  pressAction();  // weapon 1 is not owned: the buy button
  sent();
  // Closes the popup without waiting for the purchase's answer, so the next part starts from a new
  // shop.
  shop()->closeBuyPopup();
  openOn(0, -1);
  // The popup offers only a purchase for a weapon that is not owned, so the equip is forced by
  // hand to reach the check on the device. It sends nothing and shows text 14.
  shop()->m_nActionWeapon = 1;
  shop()->EquipWeapon(1);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(labelOf(3242), text(14));
  press(0, 3243);
  EXPECT_TRUE(popupMenuEnabled());

  pressAction();  // weapon 0, owned: equip
  EXPECT_EQ(ids(sent()), std::vector<std::string>{"2/7 0 1"});
  // A refused equip ends in the generic message, and its OK has to release both the menu and the
  // busy flag.
  equipAnswer(0);
  EXPECT_FALSE(has(kLoadingIconTag));
  EXPECT_EQ(labelOf(500000003), text(42));
  press(0, 500000004);
  EXPECT_TRUE(popupMenuEnabled());
  EXPECT_FALSE(shop()->m_bWeaponBusy);
}

}  // namespace
