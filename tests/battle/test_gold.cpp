// Gold on the field: coin amounts, the sack's chunks, the boss rains, bonus
// gold and what a shot crate gives.
#include <algorithm>

#include "enemies/CCObjectMonster.h"
#include "engine/Random.h"
#include "support/BattleFixture.h"

namespace {

// Runs gold and crate rewards on a battle layer and reads the outcome from three places: the coins
// lying on the field, the play's gold counter and the timers still scheduled. Sack, boss and
// friend rains are timers that drop one coin after another, while a single kill goes straight
// through runGoldDrop. Bonus gold and crate rewards arrive as text through the notification
// center. Most checks therefore start something, let game time run, and only then look at the
// field. Scripted random draws make amounts and landing places exact.
class GoldTest : public BattleFixture {
 protected:
  // Dead coins are left out, so a collected coin no longer counts. The result is a snapshot and
  // has to be taken again after time has run.
  std::vector<FieldObject> coins() const {
    std::vector<FieldObject> out;
    for (const auto &o : fieldObjects())
      if (o.kind >= 996 && o.kind <= 999 && !o.dead) out.push_back(o);
    return out;
  }
  // Gives the first match or null, so the same lookup proves that a picture appeared and later
  // that it is gone.
  eng::Node *fieldChildWithPicture(HelloWorld *b, const std::string &picture) {
    for (eng::Node *c : b->m_pBgSprite->getChildren())
      if (auto *s = dynamic_cast<eng::Sprite *>(c); s && s->getPicture() == picture) return c;
    return nullptr;
  }
};

// The largest coin that still fits goes first: 730 gives 400, then 200 of the remaining 330, 100
// of 130, and three tens. A rest below 10 is paid as one chunk, the 5 of 15.
TEST_F(GoldTest, SackChunksPayTheTotalExactly) {
  const struct {
    int total;
    std::vector<int> amounts;
  } cases[] = {{1000, {400, 400, 200}}, {15, {10, 5}}, {0, {}}, {730, {400, 200, 100, 10, 10, 10}}};
  for (const auto &c : cases) {
    std::vector<int> got;
    // The sum dropped so far is the only state between calls. The loop ends only on an amount of
    // 0, which must come once the total is reached.
    for (int dropped = 0;;) {
      const HelloWorld::SackChunk k = HelloWorld::sackChunk(dropped, c.total);
      if (k.amount == 0) break;
      got.push_back(k.amount);
      dropped += k.amount;
      // The code names the coin to drop: 400 becomes 800400 and 10 becomes 80010. A rest below 10
      // has code 0.
      EXPECT_EQ(k.code, k.amount >= 10 ? (k.amount == 10 ? 80010 : 800000 + k.amount) : 0);
    }
    EXPECT_EQ(got, c.amounts) << c.total;
  }
}

TEST_F(GoldTest, ShotSackRainsCoinsThatFlyHomeThenTheResultFollows) {
  const struct {
    int total;
    // Listed in ascending order to match the sorted result. A 400 chunk lands as kind 999 and a
    // 200 chunk as 998. For 15 only the ten shows a coin, yet the full 15 must reach the play's
    // gold.
    std::vector<int> coinKinds;
  } cases[] = {{1000, {998, 999, 999}}, {15, {996}}, {0, {}}};
  for (const auto &c : cases) {
    HelloWorld *b = quietPlay();
    ASSERT_NE(b, nullptr);
    app().m_nStageSel[StageSel::kStarValue] = c.total;
    b->m_stageMission[0].m_nKind = 3;
    b->m_stageMission[0].m_nTarget = 1;
    b->m_bAutoCollectGold = true;  // as the kill handler sets it for the sack
    b->m_nSackX = 600;
    b->m_nSackY = 150;
    b->schedule(ENG_TIMER(HelloWorld::bogup_boxDropGoldTick), 0.08f);
    step();
    runFor(0.1f);
    EXPECT_EQ(b->m_stageMission[0].m_nCleared, 1) << c.total;  // even a total of 0 clears it
    // Half a second in, three chunks at 0.08 s each are down but no coin has reached the icon yet;
    // a later look would find fewer.
    runFor(0.4f);
    std::vector<int> kinds;
    for (const auto &o : coins()) kinds.push_back(o.kind);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, c.coinKinds) << c.total;
    runFor(1.5f);
    EXPECT_TRUE(coins().empty()) << "every coin flew to the gold icon";
    EXPECT_EQ(b->m_nPlayGold, c.total);
    EXPECT_EQ(b->m_nSackGoldDropped, c.total);
    // The finish timer takes over from the drop timer. It is still waiting here, about two seconds
    // in, and must have removed itself after the further 5.3 s.
    EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::bogup_boxDropGoldFinshTick)));
    runFor(5.3f);
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::bogup_boxDropGoldFinshTick)));
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::bogup_boxDropGoldTick)));
  }
}

TEST_F(GoldTest, EachBossRainDropsTenCoinsAtItsOwnPlace) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  // As the kill handler starts them.
  auto bossDies = [&](int kind, int x, int y) { b->startBossGoldRain(kind, x, y); };
  bossDies(24, 200, 150);
  runFor(0.4f);
  bossDies(25, 800, 150);  // within the first boss's 0.8 s
  bossDies(24, 500, 100);  // and a third, same frame
  runFor(2.0f);
  // Each band runs from 100 left to 50 right of its boss and the bands do not overlap. Ten in each
  // and 30 in all shows that overlapping rains neither mix their places nor lose coins.
  int left = 0, middle = 0, right = 0;
  for (const auto &o : coins()) {
    const float x = o.pos.x;
    left += x > 100 && x < 250;
    middle += x > 400 && x < 550;
    right += x > 700 && x < 850;
  }
  EXPECT_EQ(left, 10);
  EXPECT_EQ(middle, 10);
  EXPECT_EQ(right, 10);
  EXPECT_EQ(coins().size(), 30u);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::bossDropGoldTick)));
}

TEST_F(GoldTest, AFriendsRainDropsFiveCoinsAsABossRainDrops) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  b->FriendDropGoldTick(0);  // with no rain: nothing drops and nothing is left running
  EXPECT_TRUE(coins().empty());
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::FriendDropGoldTick)));
  b->startFriendGoldRain(24, 300, 150);
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::FriendDropGoldTick)), 0.08f);
  // Five coins at 0.08 s need 0.4 s, so 0.3 s catches the rain part way.
  runFor(0.3f);
  const size_t early = coins().size();
  EXPECT_GT(early, 0u);
  EXPECT_LT(early, 5u) << "one coin every 0.08 s";
  runFor(1.0f);
  const auto dropped = coins();
  ASSERT_EQ(dropped.size(), 5u);
  for (const auto &o : dropped) EXPECT_TRUE(o.pos.x > 200 && o.pos.x < 350) << o.pos.x;
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::FriendDropGoldTick)));
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::bossDropGoldTick))) << "the bosses' rain is not touched";
}

TEST_F(GoldTest, CoinAmountsByKindAndDraw) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  const struct {
    int kind;
    int thiefDrop;  // extra value of row 8
    long draw;
    int amount;
    // Random numbers the call may use. Kind 34 pays 10 without drawing, although the same scripted
    // 8 gives kind 8 its 400. Kind 8 with an extra value of 0 pays nothing and draws nothing.
    size_t draws;
  } cases[] = {
      {8, 5, 8, 400, 1},      {8, 5, 22, 200, 1},     {8, 5, 6, 100, 1},    {8, 5, 9, 10, 1},
      {8, 0, 8, 0, 0},        {24, 0, 158, 400, 1},   {25, 0, 157, 200, 1}, {993, 0, 6, 100, 1},
      {24, 0, 5, 10, 1},      {34, 0, 8, 10, 0},      {888, 0, 8, 10, 0},   {800400, 0, 0, 400, 0},
      {800200, 0, 0, 200, 0}, {800100, 0, 0, 100, 0}, {80010, 0, 0, 10, 0}, {1, 0, 0, 10, 0},
      {999, 0, 0, 250, 0},    {991, 0, 0, 0, 0},      {4242, 0, 0, 0, 0},
  };
  app().GetZombieInfo(1)->nExtra = 10;  // a walker that drops the smallest coin
  for (const auto &c : cases) {
    app().GetZombieInfo(8)->nExtra = static_cast<uint8_t>(c.thiefDrop);
    eng::random::script({c.draw});
    EXPECT_EQ(b->goldAmountFor(c.kind), c.amount) << c.kind << " draw " << c.draw;
    EXPECT_EQ(eng::random::drawsTaken(), c.draws) << c.kind;
  }
}

TEST_F(GoldTest, CoinLandsBesideTheKillAndWaitsToBeShot) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  const int key = b->m_nKeyCounter + 1;
  const int total = b->m_nWaveTotal;
  // a odd: dx = b; c even: dy = -2d.
  eng::random::script({1, 20, 2, 4});
  // The code fixes the amount at 400, so all four draws go to the landing place: 1 and 20 give dx
  // 20, 2 and 4 give dy -8.
  b->runGoldDrop(800400, 300, 200);
  const FieldObject *coin = objectByKey(key);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->kind, 999);
  // Depth follows the kill's y of 200, not the landing y of 147.
  EXPECT_EQ(coin->z, 1151 - 200);
  EXPECT_EQ(b->m_nWaveTotal, total + 1);
  EXPECT_EQ(effectCount("play/EFF_Play_Gold2"), 1u);
  runFor(1.0f);
  coin = objectByKey(key);
  ASSERT_NE(coin, nullptr);
  EXPECT_FLOAT_EQ(coin->pos.x, 300 - 27 + 20);
  EXPECT_FLOAT_EQ(coin->pos.y, 200 - 50 + 5 - 8);
  EXPECT_EQ(b->m_nPlayGold, 0) << "no auto-collect without the sack";

  b->m_bWarpMode = true;
  // A coin takes the next key, so an unchanged counter proves that none was made.
  const int keys = b->m_nKeyCounter;
  b->runGoldDrop(800400, 300, 200);
  EXPECT_EQ(b->m_nKeyCounter, keys) << "no coins in the warp interlude";
}

TEST_F(GoldTest, BonusGoldShowsWithPointsAndClearsTheGoldMission) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  b->m_stageMission[1].m_nKind = 29;
  b->m_stageMission[1].m_nTarget = 12000;
  auto *label = eng::childAs<eng::LabelAtlas>(b, HelloWorld::kTagGoldLabel);
  ASSERT_NE(label, nullptr);
  eng::NotificationCenter::shared().post("BonusGoldCCNpc", eng::Payload::ofText("12345"));
  EXPECT_EQ(b->m_nPlayGold, 12345);
  EXPECT_EQ(label->getString(), "12.345");
  EXPECT_TRUE(label->isVisible());
  // Progress stops at the target of 12000 although 12345 was paid.
  EXPECT_EQ(b->m_stageMission[1].m_nProgress, 12000);
  EXPECT_EQ(b->m_stageMission[1].m_nCleared, 1);

  eng::NotificationCenter::shared().post("BonusGoldCCNpc", eng::Payload::ofText("gold"));
  EXPECT_EQ(b->m_nPlayGold, 12345);
  EXPECT_TRUE(logContains("not an amount"));
  // In the warp interlude the gold is still added and the label text updated, 12345 + 10, but the
  // label stays hidden.
  b->m_bWarpMode = true;
  eng::NotificationCenter::shared().post("BonusGoldCCNpc", eng::Payload::ofText("10"));
  EXPECT_EQ(label->getString(), "12.355");
  EXPECT_FALSE(label->isVisible());
}

TEST_F(GoldTest, RepairHalvesTheGapAndLeavesARunningShield) {
  const struct {
    // The gain is 500, half the maximum of 1000, whatever was missing: 100 becomes 600, and 900
    // stops at 1000 instead of reaching 1400.
    int life, after;
    float bar;
  } cases[] = {{100, 600, 60}, {900, 1000, 100}};
  for (const auto &c : cases) {
    HelloWorld *b = quietPlay();
    ASSERT_NE(b, nullptr);
    b->m_nLifeMax = 1000;
    b->m_nLife = c.life;
    b->m_pLifeBlink->setVisible(true);
    // An item-2 shield is up.
    b->m_bSuperMode = true;
    eng::Node *item2 = eng::Sprite::create("playscene_ui/item/item_2_eff.png");
    b->m_pBgSprite->addChild(item2, 20, 3512);
    eng::NotificationCenter::shared().post("Bogup1", eng::Payload::ofText("0"));
    EXPECT_EQ(b->m_nLife, c.after);
    EXPECT_FLOAT_EQ(b->m_pLifeBar->getPercentage(), c.bar);
    EXPECT_FALSE(b->m_pLifeBlink->isVisible());
    EXPECT_NE(fieldChildWithPicture(b, "playscene_ui/rerodor_shield-1.png"), nullptr);
    runFor(1.1f);
    EXPECT_EQ(fieldChildWithPicture(b, "playscene_ui/rerodor_shield-1.png"), nullptr);
    EXPECT_EQ(fieldChildWithPicture(b, "playscene_ui/rerodor_shield-2.png"), nullptr);
    // Comparing the node itself shows that the repair's own shield pictures went away without
    // removing or replacing the item's.
    EXPECT_EQ(b->m_pBgSprite->getChildByTag(3512), item2);
    EXPECT_TRUE(b->m_bSuperMode);
  }
}

TEST_F(GoldTest, CrateRewardsByCode) {
  HelloWorld *b = quietPlay(playIn(false));
  ASSERT_NE(b, nullptr);
  auto post = [](const char *code) { eng::NotificationCenter::shared().post("Bogup1", eng::Payload::ofText(code)); };

  post("1");
  EXPECT_TRUE(b->m_bBombing);
  EXPECT_EQ(b->m_nBomberX, 850);
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::bumbTick)), 0.1f);
  runFor(2.0f);
  EXPECT_FALSE(b->m_bBombing);

  post("2");
  bool capsule = false;
  for (eng::Node *c : b->getChildren())
    if (auto *s = dynamic_cast<eng::Sprite *>(c); s && s->getPicture() == "shop/capsule_open_eff/comp_1_1.png") {
      capsule = c->getZOrder() == 20001;
      EXPECT_FLOAT_EQ(c->getPositionX(), b->m_visibleOrigin.x + b->m_visibleSize.width - 43);
    }
  EXPECT_TRUE(capsule);

  b->m_nUberRing = 0;
  post("5");
  // The ring count changes at once while the gauge follows later: still 0 after 0.45 s, 15 after
  // 0.55 s.
  EXPECT_EQ(b->m_nUberRing, 1);
  runFor(0.45f);
  EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), 0);
  runFor(0.1f);
  EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), 15);

  post("7");
  EXPECT_TRUE(b->m_bFreeCombo);
  // The two looks, at 7.9 s and 8.1 s, pin the free combo to about eight seconds.
  runFor(7.9f);
  EXPECT_TRUE(b->m_bFreeCombo);
  runFor(0.2f);
  EXPECT_FALSE(b->m_bFreeCombo);

  const int life = b->m_nLife;
  // Text that is no number is logged and dropped, not read as code 0, which is the repair.
  post("repair");
  EXPECT_EQ(b->m_nLife, life);
  EXPECT_TRUE(logContains("not a reward code"));
}

}  // namespace
