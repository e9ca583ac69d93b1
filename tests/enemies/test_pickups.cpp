/*
 * Drives the gold coin, the gold sack and the friend target through a simulated battle and checks
 * what each posts when it is hit, ignored or hit again. The fixture puts a pickup on the field,
 * the test advances time with step or runFor, and results come back through the inherited notices,
 * kills and removals. These records last for the whole test, so they are cleared before a second
 * pickup is judged. Waiting for a notice also moves the clock, which makes the order of the checks
 * matter.
 */
#include "BandBattleStandIn.h"
#include "enemies/CCObjectBogupBox.h"
#include "enemies/CCObjectFirend.h"
#include "enemies/CCObjectGold.h"
#include "engine/Sprite.h"

namespace {

constexpr float kTol = 0.05f;

class Pickups : public BandBattleStandIn {
 protected:
  // The gold creator: set-up, then setType in place of the level and the start.
  CCObjectGold* coin(int amount, const EnemyRow& row = EnemyRow{.hp = 1, .walkTime = 20}) {
    const int key = ++keyCounter;
    auto* g = CCObjectMonster::make<CCObjectGold>(eng::Vec2(300, 150));
    g->setZombie(row.damage, row.interval, row.hp, row.defence, row.walkTime, row.reward, row.extra);
    g->setStartX(300);
    g->setStartY(150);
    g->setEndX(300);
    g->setEndY(150);
    g->setKey(key);
    g->setType(amount);
    g->setMode(1, 1, 3, 0);
    g->addToField(field, 150, CCObjectMonster::kGoldZBase);
    return g;
  }
  // The start x goes in before start_go_monster, so the pickup begins at the requested place. The
  // row gives 40 hit points, yet the tests below expect a single point of damage to finish either
  // kind.
  template <class T>
  T* placed(float x, float y) {
    T* p = build<T>(static_cast<int>(y), EnemyRow{.hp = 40, .walkTime = 30, .reward = 0}, static_cast<int>(x));
    p->setStartX(static_cast<int>(x));
    p->start_go_monster();
    return p;
  }
};

TEST_F(Pickups, SetTypeChoosesKindPictureAndPostedAmount) {
  struct Case {
    int amount, kind;
    const char* picture;
    const char* posted;
  };
  // An amount without a coffin picture of its own falls back to kind 996, and the payout falls
  // back with it: 0 and 50 both post "10", not the amount passed in.
  const Case cases[] = {
      {100, 997, "playscene_ui/gold_icon/goldcoffin_100.png", "100"},
      {200, 998, "playscene_ui/gold_icon/goldcoffin_200.png", "200"},
      {400, 999, "playscene_ui/gold_icon/goldcoffin_400.png", "400"},
      {10, 996, "playscene_ui/gold_icon/coin_10.png", "10"},
      {0, 996, "playscene_ui/gold_icon/coin_10.png", "10"},
      {50, 996, "playscene_ui/gold_icon/coin_10.png", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    clearNotices();
    CCObjectGold* g = coin(c.amount);
    EXPECT_EQ(g->m_nKind, c.kind);
    EXPECT_TRUE(g->m_pBody->isVisible());
    step();
    EXPECT_EQ(g->m_pBody->getPicture(), c.picture);
    EXPECT_EQ(g->m_nHp, 1) << "the modes do not touch a coin";
    g->damageNpc(1, 0, 0, 0, 0);
    EXPECT_EQ(texts("BonusGoldCCNpc"), std::vector<std::string>{c.posted});
    EXPECT_EQ(noticeCount("HitComboCCNpc"), 0u);
    EXPECT_TRUE(kills.empty());
  }
}

TEST_F(Pickups, GoldExpiresTenSecondsAfterSetTypeUnlessCollected) {
  const int key = coin(100)->m_nKey;
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 10.0f, kTol);
  EXPECT_EQ(noticeCount("BonusGoldCCNpc"), 0u);
  EXPECT_EQ(removals, std::vector<int>{key});

  clearNotices();
  CCObjectGold* g = coin(200);
  // The hit lands at 9.9 s and its removal follows 0.3 s later, at about 10.2 s, so the 10 s
  // expiry falls in between. The count of one removal after a further second shows that the expiry
  // adds none of its own.
  runFor(9.9f);
  g->damageNpc(1, 0, 0, 0, 0);
  EXPECT_EQ(noticeCount("BonusGoldCCNpc"), 1u);
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 0.3f, kTol);
  EXPECT_EQ(effectCount("play/EFF_Play_Gold"), 1u);
  runFor(1);
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
}

TEST_F(Pickups, TwoHitsInOneFramePayOnce) {
  CCObjectGold* g = coin(400, EnemyRow{.hp = 100, .defence = 0, .walkTime = 20});
  g->damageNpc(60, 0, 0, 0, 0);
  EXPECT_EQ(noticeCount("BonusGoldCCNpc"), 0u) << "40 hit points left";
  // 100 - 60 leaves 40, so this second hit is the one that pays. The third arrives in the same
  // frame, before the removal, and must not pay again.
  g->damageNpc(60, 0, 0, 0, 0);
  g->damageNpc(60, 0, 0, 0, 0);
  runFor(1);
  EXPECT_EQ(texts("BonusGoldCCNpc"), std::vector<std::string>{"400"});
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
}

TEST_F(Pickups, GoldSackReportsKind888AtTheHitPositionAndNeverLeavesByItself) {
  CCObjectBogupBox* sack = placed<CCObjectBogupBox>(400, 120);
  eng::RefGuard keep(sack);  // hit once more after the battle removed it
  EXPECT_EQ(sack->m_nHp, 1);
  EXPECT_EQ(sack->getAnchorPoint(), eng::Vec2(0.5f, 1));
  EXPECT_EQ(sack->m_pBody->getZOrder(), 5);
  runFor(30);
  EXPECT_EQ(noticeCount("removeCCNpc"), 0u);
  // The fractions show that the report holds whole numbers: 400.7 + 30 gives 430 and 120.2 + 50
  // gives 170.
  sack->setPosition(400.7f, 120.2f);
  sack->damageNpc(1, 2, 1, 4, 3);
  ASSERT_EQ(kills.size(), 1u);
  const DieMonsterInfo& k = kills[0];
  EXPECT_EQ(k.x, 430);
  EXPECT_EQ(k.y, 170);
  EXPECT_EQ(k.type, 888);
  EXPECT_EQ(k.bonus, 2);
  EXPECT_EQ(k.headshot, 1);
  EXPECT_EQ(k.snooper_count, 3);
  EXPECT_EQ(k.score, 0);
  EXPECT_EQ(k.gunType, 4);
  EXPECT_EQ(effectCount("play/EFF_Frd_Death_Common"), 1u);
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 0.3f, kTol);
  sack->damageNpc(1, 0, 0, 0, 0);
  EXPECT_EQ(kills.size(), 1u);
}

TEST_F(Pickups, FriendTargetDropsLiesFiveSecondsOrReportsItsKillAsText) {
  CCObjectFirend* f = placed<CCObjectFirend>(300, 250);
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 5.8f, kTol);

  clearNotices();
  CCObjectFirend* shot = placed<CCObjectFirend>(300, 250);
  runFor(1);
  // The target has dropped 60 from its start at 250. The report below is built from this resting
  // place: x is 300 + 30 and y is 190 + 50. Its gunType is 100 although the hit passes weapon 5.
  EXPECT_EQ(shot->getPosition(), eng::Vec2(300, 190));
  shot->damageNpc(1, 1, 0, 5, 2);
  EXPECT_EQ(texts("DieFriendSelfCCNpc"),
            std::vector<std::string>{"[{ \"bonus\" : \"1\"  ,  \"headshot\" : \"0\" , \"x\" : \"330\"  ,  \"y\" : \"240\" , "
                                     "\"snooper_count\" : \"2\" , \"score\" : \"0\" , \"type\" : \"993\" , "
                                     "\"gunType\" : \"100\"   }] "});
  EXPECT_TRUE(kills.empty());
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 0.3f, kTol);
  (void)f;
}

TEST_F(Pickups, PictureAddressIsKeptAsGiven) {
  CCObjectFirend* f = placed<CCObjectFirend>(300, 250);
  f->setURL("http://host/pic/p123.jpg");
  EXPECT_EQ(f->url(), "http://host/pic/p123.jpg");
  // The file name is what follows the last slash; without a slash the whole text is returned.
  EXPECT_EQ(CCObjectBogupBox::fileNameOf(f->url()), "p123.jpg");
  EXPECT_EQ(CCObjectBogupBox::fileNameOf("noslash"), "noslash");
  f->setURL(nullptr);
  EXPECT_EQ(f->url(), "");
}

}  // namespace
