/*
 * Spawns walkers with scripted random draws and checks them from spawn to removal: skin, walk,
 * strikes, damage, knock-back, death and clean-up, and how levels and modes change speed and
 * health. The fixture scripts the skin draw and spawns; a test then advances simulated time and
 * reads the walker's fields or the notices, sounds and kill records that the base fixture gathers.
 * Draws are taken in order, so tests that depend on a death's draws script them after the spawn,
 * just before the killing hit.
 */
#include <cmath>

#include "BattleStandIn.h"
#include "enemies/CCObjectMonsterNormalZom.h"
#include "engine/ParticleEmitter.h"

namespace {

using Walker = CCObjectMonsterNormalZom;
constexpr float kTol = 0.05f;  // a few frames

class WalkerTemplate : public BattleStandIn {
 protected:
  // A plain walker with the given skin draw scripted.
  Walker* walker(long skinDraw = 0, const EnemyRow& row = {}, const EnemyModes& modes = {}, int level = 1) {
    // The spawn takes this draw to choose the skin, so it has to be scripted before the walker
    // exists.
    eng::random::script({skinDraw});
    return spawn<Walker>(150, row, 750, level, modes);
  }
  eng::ParticleEmitter* aura(const Walker* w) const {
    // The result is null both when no child carries the aura tag and when that child is not an
    // emitter, so tests can use it to check for absence.
    return dynamic_cast<eng::ParticleEmitter*>(w->m_pBody->getChildByTag(CCObjectMonster::kAuraTag));
  }
};

// The step is the distance of 750 divided by the walk time: 750 / 9.375 = 80. Nine such steps
// reach 720, so the tenth is cut to 30 and ends on the goal. The eleventh sample shows that the
// walker stays there.
TEST_F(WalkerTemplate, WalksInOneSecondMovesToTheGoal) {
  struct Case {
    float walkTime;
    float step;
    std::vector<float> moveEnds;
  };
  const std::vector<Case> cases = {
      {10, 75, {75, 150, 225, 300, 375, 450, 525, 600, 675, 750, 750}},
      {9.375f, 80, {80, 160, 240, 320, 400, 480, 560, 640, 720, 750, 750}},
  };
  std::vector<Walker*> walkers;
  for (const Case& c : cases) walkers.push_back(walker(0, EnemyRow{.walkTime = c.walkTime}));
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_FLOAT_EQ(walkers[i]->m_fStep, cases[i].step);

  // After 0.1 s the walker is shown but has not left x = 0. This offset puts the later samples,
  // one second apart, at the ends of the moves.
  runFor(0.1f);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(walkers[i]->m_pBody->isVisible());
    EXPECT_FLOAT_EQ(walkers[i]->getPositionX(), 0);
  }
  for (size_t k = 0; k < cases[0].moveEnds.size(); ++k) {
    runFor(1.0f);
    // One frame at 80 a second covers about 1.33, so a tolerance of 1.5 lets a move end one frame
    // early or late.
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_NEAR(walkers[i]->getPositionX(), cases[i].moveEnds[k], 1.5f)
          << "walk " << cases[i].walkTime << " move " << k + 1;
  }
}

TEST_F(WalkerTemplate, StrikesFromPointSixSecondsAfterArrivalEveryInterval) {
  Walker* w = walker(0, EnemyRow{.damage = 7, .interval = 3, .walkTime = 10});
  // The time adds up from 0.1 s before the walk, ten moves of 1 s and 0.6 s from arrival to the
  // first strike.
  EXPECT_NEAR(secondsUntil("damage10BTG"), 10.7f, kTol);
  EXPECT_NEAR(w->getPositionX(), 750, 0.01f);
  // The number is a total since the start, not a number of further strikes, so this waits for one
  // more interval of 3 s.
  EXPECT_NEAR(secondsUntil("damage10BTG", 2), 3.0f, kTol);
  EXPECT_NEAR(secondsUntil("damage10BTG", 3), 3.0f, kTol);
  EXPECT_EQ(texts("damage10BTG"), (std::vector<std::string>{"7", "7", "7"}));
  EXPECT_EQ(effectCount("zombie/EFF_Zom_Att_Common"), 3u);

  // Ten seconds would hold three more intervals, so a strike timer that outlived the walker would
  // raise the count.
  w->damageNpc(1000, 0, 0, 0, 0);
  runFor(10);
  EXPECT_EQ(noticeCount("damage10BTG"), 3u) << "no strike after death";
}

// A minute at the barricade: one strike per interval, the one on the minute included.
TEST_F(WalkerTemplate, KeepsEveryStrikeOfAMinute) {
  for (int interval : {2, 3, 4}) {
    SCOPED_TRACE("interval " + std::to_string(interval));
    clearNotices();
    Walker* w = walker(0, EnemyRow{.interval = interval, .walkTime = 2});
    ASSERT_GT(secondsUntil("damage10BTG"), 0);
    // Counting 3600 frames instead of seconds keeps the strike due on the last frame inside the
    // window. The first strike is already posted, so interval 4 gives 1 + 15 = 16.
    step(60 * 60);
    EXPECT_EQ(noticeCount("damage10BTG"), static_cast<size_t>(1 + 60 / interval));
    // A walker left alive would go on striking and add its notices to the next round's count.
    w->damageNpc(1000, 0, 0, 0, 0);
  }
}

// The odd 101 exposes the rounding: level 2 multiplies by 1.5, and 151.5 is cut to 151. Level 20
// gives a factor of 18, while 21, 0 and -3 lie outside the range and all give 20.
TEST_F(WalkerTemplate, LevelFactorTable) {
  struct Case {
    int level, hp, expected;
  };
  for (const Case& c : std::vector<Case>{{1, 101, 101},
                                         {2, 101, 151},
                                         {3, 101, 202},
                                         {4, 101, 252},
                                         {5, 101, 303},
                                         {20, 101, 1818},
                                         {21, 101, 2020},
                                         {0, 101, 2020},
                                         {-3, 101, 2020}}) {
    EXPECT_EQ(Walker::hpForLevel(c.hp, c.level), c.expected) << "level " << c.level;
    Walker* w = walker(0, EnemyRow{.hp = c.hp}, {}, c.level);
    EXPECT_EQ(w->m_nHp, c.expected) << "level " << c.level;
  }
}

// Health becomes health - damage + defence, so a hit weaker than the defence heals: 10 - 3 + 5 =
// 12. The second hit gives 12 - 17 + 5 = 0, and exactly zero already counts as dead.
TEST_F(WalkerTemplate, HitRuleAddsDefenceBackAndPostsComboOnEveryHit) {
  Walker* w = walker(0, EnemyRow{.hp = 10, .defence = 5});
  w->damageNpc(3, 0, 0, 0, 0);
  EXPECT_EQ(w->m_nHp, 12);
  EXPECT_FALSE(w->m_bDead);
  w->damageNpc(17, 2, 1, 4, 3);
  EXPECT_EQ(w->m_nHp, 0);
  EXPECT_TRUE(w->m_bDead);
  // The killing hit posts its combo notice before the death notice, and the healing hit posts a
  // combo too.
  EXPECT_EQ(noticeNames(),
            (std::vector<std::string>{"HitComboCCNpc", "HitComboCCNpc", "DieMonsterSelfCCNpc"}));
  EXPECT_EQ(texts("HitComboCCNpc")[1], "[{ \"key\" : \"1\" }] ");
}

TEST_F(WalkerTemplate, KillRecordCarriesHitValuesAndOffsetPosition) {
  Walker* w = walker(0, EnemyRow{.hp = 1, .reward = 77});
  runFor(3.6f);
  // The position is read before the hit because the record is built from it: each coordinate is
  // cut to an integer, then 30 is added to x and 20 to y.
  const float x = w->getPositionX(), y = w->getPositionY();
  eng::random::script({0});
  // The last four arguments differ from one another, so two swapped fields in the record would
  // show.
  w->damageNpc(5, 2, 1, 4, 3);
  ASSERT_EQ(kills.size(), 1u);
  const DieMonsterInfo& k = kills[0];
  EXPECT_EQ(k.bonus, 2);
  EXPECT_EQ(k.headshot, 1);
  EXPECT_EQ(k.x, static_cast<int>(x) + 30);
  EXPECT_EQ(k.y, static_cast<int>(y) + 20);
  EXPECT_EQ(k.snooper_count, 3);
  EXPECT_EQ(k.score, 77);
  EXPECT_EQ(k.type, 5);
  EXPECT_EQ(k.gunType, 4);
}

// The first hit leaves 5 - 10 = -5 and marks the walker dead. If the second were counted, health
// would be -15 and there would be another kill and combo.
TEST_F(WalkerTemplate, SecondHitInTheSameFrameIsIgnored) {
  Walker* w = walker(0, EnemyRow{.hp = 5});
  runFor(1);
  w->damageNpc(10, 0, 0, 0, 0);
  w->damageNpc(10, 0, 0, 0, 0);
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_EQ(noticeCount("HitComboCCNpc"), 1u);
  EXPECT_EQ(w->m_nHp, -5);
}

TEST_F(WalkerTemplate, KnockBackByWeaponWithScriptedDraws) {
  struct Case {
    int gun;
    std::vector<long> draws;  // mirror first, then the knock-back's own
    float dx;
    float rotation;
    float jumpTime;
  };
  // For gun 7 the first draw after the mirror decides whether there is a throw: 0 and 10 are
  // multiples of 5 and throw, 3 does not. The next draw gives the side, 1 to the right and 0 to
  // the left. Gun 2 takes no draw beyond the mirror.
  const std::vector<Case> cases = {
      {6, {0, 4, 13}, -26, 0, 0.3f},  // the documented throw: 26 to the left
      {5, {0, 3, 7}, 7, 0, 0.3f},
      {7, {0, 0, 1, 20, 10}, 120, 720, 0.8f},
      {7, {0, 10, 0, 20, 10}, -240, 720, 0.8f},
      {7, {0, 3}, 0, 0, 0},  // 3 % 5: no throw
      {2, {0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gun " << c.gun << " dx " << c.dx);
    Walker* w = walker(0, EnemyRow{.hp = 1});
    runFor(2.5f);
    const float x = w->getPositionX(), y = w->getPositionY();
    eng::random::script(c.draws);
    w->damageNpc(5, 0, 0, c.gun, 0);
    // An extra or missing draw would shift the meaning of the ones after it, so the number taken
    // is checked as well as the outcome.
    EXPECT_EQ(eng::random::drawsTaken(), c.draws.size());
    if (c.jumpTime > 0) {
      runFor(c.jumpTime / 2);
      EXPECT_GT(w->getPositionY(), y) << "mid-jump above the lane";
      runFor(c.jumpTime / 2 + 0.05f);
    } else {
      // This outlasts the longest jump of 0.8 s, so a throw that should not happen would have
      // finished and moved the walker.
      runFor(0.9f);
    }
    EXPECT_NEAR(w->getPositionX(), x + c.dx, 0.01f);
    EXPECT_NEAR(w->getPositionY(), y, 0.01f);
    EXPECT_NEAR(w->getRotation(), c.rotation, 0.01f);
  }
}

TEST_F(WalkerTemplate, DeathMirrorsOnOddDraw) {
  for (long draw : {0L, 1L}) {
    Walker* w = walker(0, EnemyRow{.hp = 1});
    eng::random::script({draw});
    w->damageNpc(5, 0, 0, 0, 0);
    EXPECT_EQ(w->m_pBody->isFlipX(), draw == 1);
  }
}

// The removal time is the die animation plus a pause of 1 s. Skin 0 has an animation of 8/9 s and
// goes after about 1.89 s; skins 1 and 9 take 2 s.
TEST_F(WalkerTemplate, RemovedAfterTheDieAnimationAndPause) {
  struct Case {
    long skin;
    float seconds;
    const char* sound;
  };
  for (const Case& c : std::vector<Case>{{0, 8.0f / 9 + 1, "zombie/die/EFF_Zom_Death_Male_Common"},
                                         {1, 2.0f, "zombie/die/EFF_Zom_Death_Female_Common"},
                                         {9, 2.0f, "zombie/die/EFF_Zom_Death_Female_Common"}}) {
    SCOPED_TRACE(testing::Message() << "skin " << c.skin);
    Walker* w = walker(c.skin, EnemyRow{.hp = 1});
    // The key is copied now because the walker may be destroyed by the time the field is searched
    // for it.
    const int key = w->m_nKey;
    runFor(1);
    audio().clearCalls();
    clearNotices();
    eng::random::script({0});
    w->damageNpc(5, 0, 0, 0, 0);
    EXPECT_EQ(effectCount(c.sound), 1u);
    runFor(0.5f);
    EXPECT_NEAR(w->m_pBody->getOpacity(), 255 * (1 - 0.5f / 7), 3) << "7 s fade beside the die animation";
    EXPECT_NEAR(secondsUntil("removeCCNpc") + 0.5f, c.seconds, kTol);
    EXPECT_FALSE(onField(key));
    // This runs past 7 s after death, when the walker's own removal timer would be due, to show
    // that no second removal notice follows.
    runFor(6);
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
  }
}

TEST_F(WalkerTemplate, SelfTimerAfterRemovalPostsNothingWhenNobodyRemoves) {
  eng::NotificationCenter::shared().reset();  // no battle observer: the object stays on the field
  Walker* w = walker(0, EnemyRow{.hp = 1});
  runFor(1);
  eng::random::script({0});
  w->damageNpc(5, 0, 0, 0, 0);
  // By 2.1 s the removal notice is out, yet the self timer is still pending. The next 5.1 s pass
  // the 7 s mark, where the timer must end without posting again.
  runFor(2.1f);
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
  EXPECT_TRUE(w->isScheduled(ENG_TIMER(Walker::removeSelfTick)));
  runFor(5.1f);
  EXPECT_FALSE(w->isScheduled(ENG_TIMER(Walker::removeSelfTick)));
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
}

TEST_F(WalkerTemplate, ModesTable) {
  struct Case {
    EnemyModes modes;
    float step;
    int hp;  // from 100
    bool aura;
    const char* notice;  // "" for none
    eng::Color3B tint;
    float scale;
  };
  const eng::Color3B white{}, orange{255, 140, 0}, blue{0, 191, 255};
  // Factors multiply: colour 2, head 2 and hp 3 give 100 * 1.2 * 1.2 * 3 = 432, and colour 1 with
  // head 1 gives 75 * 1.2 * 1.3 = 117. When both modes are set, the head's notice is posted and
  // the colour's is not, though the tint still applies.
  const std::vector<Case> cases = {
      {{.head = 1}, 97.5f, 200, true, "HeadRedZomCCNpc", white, 1},
      {{.head = 2}, 75, 120, true, "HeadRedZomCCNpc", white, 1},
      {{.colour = 1}, 90, 100, false, "RedZomCCNpc", orange, 1},
      {{.colour = 2}, 75, 120, false, "BlueZomCCNpc", blue, 1},
      {{.colour = 3}, 75, 100, false, "MiniZomCCNpc", white, 0.8f},
      {{.colour = 4}, 75, 100, false, "", white, 1},
      {{.hp = 2}, 75, 200, false, "", white, 1},
      {{.colour = 2, .head = 2, .hp = 3}, 75, 432, true, "HeadRedZomCCNpc", blue, 1},
      {{.colour = 1, .head = 1}, 117, 200, true, "HeadRedZomCCNpc", orange, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.modes.colour << " head " << c.modes.head << " hp "
                                    << c.modes.hp);
    // Mode notices are posted during the spawn, so the list has to be emptied before it.
    clearNotices();
    Walker* w = walker(0, EnemyRow{.hp = 100, .walkTime = 10}, c.modes);
    EXPECT_NEAR(w->m_fStep, c.step, 0.01f);
    EXPECT_EQ(w->m_nHp, c.hp);
    EXPECT_EQ(aura(w) != nullptr, c.aura);
    EXPECT_TRUE(w->m_pBody->getColor() == c.tint);
    EXPECT_FLOAT_EQ(w->getScale(), c.scale);
    const std::vector<std::string> expected =
        *c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
    EXPECT_EQ(noticeNames(), expected);
    if (*c.notice) {
      EXPECT_EQ(texts(c.notice)[0], "[{ \"key\" : \"" + std::to_string(w->m_nKey) + "\" }] ");
    }
  }
}

// The speed factor of 1.3 is applied by dividing the time: 10 / 1.3 = 7.6923, which matches a step
// of 97.5.
TEST_F(WalkerTemplate, HeadModeShortensTheWalkTime) {
  Walker* w = walker(0, EnemyRow{.walkTime = 10}, EnemyModes{.head = 1});
  EXPECT_NEAR(w->m_fWalkTime, 7.6923f, 1e-4f);
}

TEST_F(WalkerTemplate, FireAuraSettings) {
  Walker* w = walker(0, {}, EnemyModes{.head = 2});
  eng::ParticleEmitter* p = aura(w);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getZOrder(), 10);
  EXPECT_EQ(p->preset, "snow");
  EXPECT_EQ(p->texture, "fire.png");
  EXPECT_EQ(p->totalParticles, 10);
  // The rate fits the other settings: 10 particles living 1 s each are replaced at 10 a second.
  EXPECT_FLOAT_EQ(p->emissionRate, 10);
  EXPECT_FLOAT_EQ(p->duration, -1);
  EXPECT_TRUE(p->gravity == eng::Vec2(0, 0));
  EXPECT_FLOAT_EQ(p->angle, 90);
  EXPECT_FLOAT_EQ(p->speed, 40);
  EXPECT_FLOAT_EQ(p->speedVar, 20);
  EXPECT_FLOAT_EQ(p->tangentialAccelVar, 10);
  EXPECT_FLOAT_EQ(p->life, 1.0f);
  EXPECT_FLOAT_EQ(p->lifeVar, 0.25f);
  EXPECT_FLOAT_EQ(p->startSize, 54);
  EXPECT_FLOAT_EQ(p->endSize, 30);
  EXPECT_FLOAT_EQ(p->startColor.g, 0.43f);
  EXPECT_FLOAT_EQ(p->startColor.a, 0.45f);
  EXPECT_FLOAT_EQ(p->endColor.r, 0.99f);
  EXPECT_FLOAT_EQ(p->endColor.a, 0.2f);
  EXPECT_TRUE(p->additive);
  EXPECT_TRUE(p->autoRemoveOnFinish);
  const eng::Size& s = w->m_pBody->getContentSize();
  EXPECT_TRUE(p->getPosition() == eng::Vec2(s.width / 2, s.height / 2));

  eng::random::script({0});
  w->damageNpc(1000, 0, 0, 0, 0);
  EXPECT_EQ(aura(w), nullptr) << "the killing hit removes the fire aura";
}

TEST_F(WalkerTemplate, PauseFreezesTheWalkAndResumeGoesOn) {
  Walker* w = walker(0);
  runFor(2.5f);
  const float x = w->getPositionX();
  w->pauseZombie();
  runFor(3);
  EXPECT_FLOAT_EQ(w->getPositionX(), x);
  w->resumeZombie();
  runFor(1);
  EXPECT_GT(w->getPositionX(), x);
}

// The step is a distance divided by the walk time, so zero would make it infinite and a negative
// time would turn the walker round. Both are raised to the minimum first.
TEST_F(WalkerTemplate, ZeroOrNegativeWalkTimeIsRaisedWithALogLine) {
  for (float walk : {0.0f, -3.0f}) {
    Walker* w = walker(0, EnemyRow{.walkTime = walk});
    EXPECT_FLOAT_EQ(w->m_fWalkTime, Walker::kMinWalkTime);
    EXPECT_TRUE(std::isfinite(w->m_fStep));
    EXPECT_GT(w->m_fStep, 0);
  }
  EXPECT_TRUE(logContains("walk time"));
  Walker* w = walker(0);
  // A later change of speed has to respect the same minimum as the spawn.
  w->dealySpeed(0);
  EXPECT_FLOAT_EQ(w->m_fWalkTime, Walker::kMinWalkTime);
  EXPECT_TRUE(std::isfinite(w->m_fStep));
}

TEST_F(WalkerTemplate, WaitStopsThenFinishesTheInterruptedMove) {
  Walker* w = walker(0);
  runFor(1.6f);  // half way through the second move, progress 75
  const float x = w->getPositionX();
  w->waitZom(2);
  runFor(1.9f);
  EXPECT_FLOAT_EQ(w->getPositionX(), x);
  // The wait ends at 2 s and the rest of the move is done by 3 s. The target is still 75 + 75 =
  // 150; a full new step from the stopping place near 112 would end near 187.
  runFor(1.1f);
  EXPECT_NEAR(w->getPositionX(), 150, 1.5f);
  EXPECT_FLOAT_EQ(w->m_fPosX, 150);
}

// The skin is the draw modulo 12, so 23 gives skin 11, whose pictures lie in the type_10 folder.
// Folder numbers therefore cannot be derived from the skin number.
TEST_F(WalkerTemplate, SkinDrawPicksThePictureSet) {
  struct Case {
    long draw;
    const char* picture;
  };
  for (const Case& c : std::vector<Case>{{0, "zom5/type_0/run/run_zom_5_1.png"},
                                         {9, "zom72/run/run_zom_7-2_1.png"},
                                         {23, "zom5/type_10/run/run_zom_23_1.png"}}) {
    Walker* w = walker(c.draw);
    EXPECT_EQ(w->m_nSkin, c.draw % 12);
    EXPECT_EQ(w->m_pBody->getPicture(), c.picture);
    EXPECT_FALSE(w->m_pBody->isVisible());
    EXPECT_EQ(w->m_nKind, 5);
  }
  const MonsterLook& s0 = Walker::skinLook(0);
  EXPECT_EQ(s0.att.frames.size(), 18u);
  // Index 2 holds picture 2, while the die list starts with picture 1 at index 0, so an index does
  // not translate to a picture number in the same way in both lists.
  EXPECT_EQ(s0.att.frames[2], "zom5/type_0/att/att_zom_5_2.png");
  EXPECT_EQ(s0.die.frames[0], "zom5/type_0/die_type1/die_type1_zom_5_1.png");
  // This set spells its file prefix dietype1, without the underscore that skin 0 uses, and the
  // table has to keep that spelling.
  EXPECT_EQ(Walker::skinLook(4).die.frames[0], "zom5/type_4/die_type1/dietype1_zom_17_1.png");
  EXPECT_EQ(Walker::skinLook(9).att.frames.size(), 7u);
  // Strike animations last 1 s whatever their number of frames, 18 for skin 0 and 7 for skin 9, so
  // the delay per frame has to differ between skins.
  for (int skin = 0; skin < 12; ++skin)
    EXPECT_NEAR(Walker::skinLook(skin).att.duration(), 1.0f, 1e-4f) << skin;
}

}  // namespace
