// Gold on the battlefield (coins from kills, bosses and the gold sack), the
// play's gold counter, and what a shot supply crate gives.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Sound.h"
#include "enemies/CCObjectGold.h"
#include "engine/Random.h"

namespace {

// The drop value of an enemy kind: the extra value of its own table row (none
// for a kind the table lacks: the table's fallback row is no drop value of this
// kind).
int dropValue(int kind) {
  const ST_ZOMBIE_INFO *row = HelloWorld::app().GetZombieInfo(kind);
  return row && row->nId == kind ? row->nExtra : 0;
}

// 8 -> 400, 7 -> 200, 6 -> 100, anything else 10.
int rareAmount(long r) { return r == 8 ? 400 : r == 7 ? 200 : r == 6 ? 100 : 10; }

// A reward code or an amount posted as decimal text; false for anything else.
bool payloadNumber(const eng::Payload &payload, int &out) {
  if (payload.kind == eng::Payload::Kind::Int) {
    out = payload.number;
    return true;
  }
  const char *text = payload.text.c_str();
  char *end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // end == text means that no digits were read, as with empty text. The range test matters where
  // long is wider than int.
  if (end == text || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

void popNode(eng::Node *n) {
  // The two zero-length steps make the node opaque and half as large again at once; the last one
  // brings it to scale 1.0, whatever scale it had before.
  n->runAction(eng::Sequence::create(
      {eng::FadeIn::create(0), eng::ScaleBy::create(0, 1.5f), eng::ScaleTo::create(0.05f, 1.0f)}));
}

eng::Animation *flipBook(const std::vector<std::string> &names, float delay) {
  eng::Animation *a = eng::Animation::create();
  for (const std::string &n : names) a->addSpriteFrameWithFile(n);
  a->setDelayPerUnit(delay);
  return a;
}

}  // namespace

void HelloWorld::runGoldDrop(int kind, int x, int y) {
  // Kill drops, rains and sack coins that come through here make no coin in warp mode.
  if (m_bWarpMode) return;
  createGold(kind, x, y);
}

int HelloWorld::goldAmountFor(int kind) {
  switch (kind) {
    case MonsterKind::Thief:
      // A table value of 0 switches the thief's coin off. Otherwise the draw is 0 to 14, so about
      // 12 in 15 coins are worth 10, and 100, 200 and 400 come up about once in 15 each.
      if (dropValue(MonsterKind::Thief) == 0) return 0;
      return rareAmount(eng::random::lrand48() % 15);
    case MonsterKind::GoldThief:
    case MonsterKind::BogupBox:
    case 80010:
      return 10;
    case MonsterKind::Boss1:
    case MonsterKind::Boss2:
    case MonsterKind::Firend:
      // The same three hits out of 150 values, so about 147 in 150 coins are worth 10.
      return rareAmount(eng::random::lrand48() % 150);
    // The 800xxx codes and 80010 are the ones sackChunk hands out, and the amounts here must match
    // its own.
    case 800400:
      return 400;
    case 800200:
      return 200;
    case 800100:
      return 100;
    default:
      return dropValue(kind);
  }
}

void HelloWorld::createGold(int kind, int x, int y) {
  const int amount = goldAmountFor(kind);
  if (amount == 0 || !m_pBgSprite) return;
  const int key = ++m_nKeyCounter;
  // The coin joins the wave's books as one more object. Total and spawned rise together, so the
  // number still to spawn stays the same while the alive count includes the coin.
  ++m_nWaveTotal;
  ++m_nWaveSpawned;
  ++m_nWaveAlive;
  const int coinKind = CCObjectGold::kindForAmount(amount);
  const ST_ZOMBIE_INFO *row = HelloWorld::app().GetZombieInfo(coinKind);
  // Only logged: the coin is still made, with the values of whatever row came back, or without
  // setZombie if there was none.
  if (!row || row->nId != coinKind) eng::log("HelloWorld::createGold: no table row for coin %d", coinKind);
  // The coin sits 27 left of and 50 below the given point: (500, 300) becomes (473, 250). Start
  // and end are both set to that place.
  const eng::Vec2 at(static_cast<float>(x - 27), static_cast<float>(y - 50));
  auto *coin = CCObjectMonster::make<CCObjectGold>(at);
  if (row) coin->setZombie(row->nDamage, row->nAttackTime, row->nHp, row->nDefence, 20.0f, row->nReward, row->nExtra);
  coin->setStartX(x - 27);
  coin->setStartY(y - 50);
  coin->setEndX(x - 27);
  coin->setEndY(y - 50);
  coin->setKey(key);
  // The type carries the gold amount, not the coin kind looked up above.
  coin->setType(amount);
  coin->setMode(app().m_nStageSel[StageSel::kKind], m_nHeadMode, m_nHpMode, m_nFourthMode);
  coin->addToField(m_pBgSprite, y, CCObjectMonster::kGoldZBase);

  // a and c choose the direction, b and d the distance. Odd gives +b and even gives -2b, so b = 10
  // lands 10 to the right or 20 to the left; dx runs from -68 to 34 and dy from -18 to 9.
  const long a = eng::random::lrand48();
  const long b = eng::random::lrand48() % 35;
  const long c = eng::random::lrand48();
  const long d = eng::random::lrand48() % 10;
  const float dx = static_cast<float>(a % 2 ? b : -2 * b);
  const float dy = static_cast<float>(c % 2 ? d : -2 * d);
  coin->runAction(eng::Sequence::create({eng::JumpTo::create(0.3f, at + eng::Vec2(dx, 5 + dy), 35, 1),
                                         eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackDropGoldEnd))}));
  PlaySoundEffect("play/EFF_Play_Gold2");
}

void HelloWorld::callbackDropGoldEnd(eng::Node *sender) {
  // Without auto-collect the coin simply stays where it landed.
  if (!sender || !m_bAutoCollectGold || !m_pGoldIcon || !m_pBgSprite) return;
  // The coin's move is in background coordinates, so the icon's world position is converted before
  // it can serve as the target.
  const eng::Vec2 to = m_pBgSprite->convertToNodeSpace(m_pGoldIcon->getWorldPosition()) + eng::Vec2(0, 6);
  sender->runAction(eng::Sequence::create(
      {eng::Spawn::create({eng::ScaleTo::create(0.5f, 0.65f), eng::EaseIn::create(eng::MoveTo::create(0.5f, to), 3)}),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackDropGoldEndDamegeGold))}));
}

void HelloWorld::callbackDropGoldEndDamegeGold(eng::Node *sender) {
  PlaySoundEffect("play/EFF_Play_Gold");
  // A coin is a monster object, so its arrival is handled as a hit of 100. The cast skips a null
  // sender and any other kind of node.
  if (auto *coin = dynamic_cast<CCObjectMonster *>(sender)) coin->damageNpc(100, 0, 0, 0, 0);
}

void HelloWorld::startBossGoldRain(int kind, int x, int y) {
  m_nBossDropKind = kind;
  m_nBossDropX = x;
  m_nBossDropY = y;
  m_nBossDropCount = 0;
  // Rains may overlap: each has its own entry and one timer serves them all, while the m_nBossDrop
  // fields describe only the latest start.
  m_vtBossRains.push_back({kind, x, y, 0});
  schedule(ENG_TIMER(HelloWorld::bossDropGoldTick), 0.08f);
}

void HelloWorld::bossDropGoldTick(float) {
  stepGoldRains(m_vtBossRains, kRainCoins, ENG_TIMER(HelloWorld::bossDropGoldTick));
  if (!m_vtBossRains.empty()) m_nBossDropCount = m_vtBossRains.back().dropped;
}

void HelloWorld::startFriendGoldRain(int kind, int x, int y) {
  m_vtFriendRains.push_back({kind, x, y, 0});
  schedule(ENG_TIMER(HelloWorld::FriendDropGoldTick), 0.08f);
}

void HelloWorld::FriendDropGoldTick(float) {
  stepGoldRains(m_vtFriendRains, kFriendRainCoins, ENG_TIMER(HelloWorld::FriendDropGoldTick));
}

// Each tick drops one coin for every running rain, so two rains give two coins per tick, and at
// 0.08 s a rain lasts coins * 0.08 s.
void HelloWorld::stepGoldRains(std::vector<GoldRain> &rains, int coins, eng::TimerSel timer) {
  // Coins made here may start new rains only through the kill handler, never
  // from inside this loop, so the list is walked by index over its size at the
  // start.
  const size_t count = rains.size();
  for (size_t i = 0; i < count; ++i) {
    GoldRain &rain = rains[i];
    rain.dropped += 1;
    // A copy, so the call does not read through a reference into the vector, which would go stale
    // if the vector grew.
    const GoldRain drop = rain;
    runGoldDrop(drop.kind, drop.x, drop.y);
  }
  // Finished rains go only after the walk, since erasing inside it would shift the indexes.
  rains.erase(std::remove_if(rains.begin(), rains.end(), [coins](const GoldRain &r) { return r.dropped >= coins; }),
              rains.end());
  if (rains.empty()) unschedule(timer);
}

// Takes the largest coin that still fits. A total of 735 is paid as 400, 200, 100, 10, 10, 10 and
// a last 5 with code 0. Code 0 means no coin, either for such a remainder or because nothing is
// left.
HelloWorld::SackChunk HelloWorld::sackChunk(int dropped, int total) {
  const int left = total - dropped;
  if (left <= 0) return {0, 0};
  if (left >= 400) return {400, 800400};
  if (left >= 200) return {200, 800200};
  if (left >= 100) return {100, 800100};
  if (left >= 10) return {10, 80010};
  return {left, 0};
}

void HelloWorld::bogup_boxDropGoldTick(float) {
  // Sack missions clear when the sack starts paying, even for a total of 0.
  for (int slot = 0; slot < 2; ++slot) {
    StageMission &m = m_stageMission[slot];
    const int kind = m.m_nKind;
    // This tick runs many times during a payout; the cleared flag lets each slot react only once.
    if ((kind != 3 && kind != 10 && kind != 28) || m.m_nCleared != 0) continue;
    m.m_nCleared = 1;
    m.m_nProgress = 1;
    showMissionSlot(slot, m.m_nTarget, m.m_nProgress);
    stage_mission_clear_effect();
  }
  const int total = HelloWorld::app().m_nStageSel[StageSel::kStarValue];
  // A total of 0 ends here on the first tick. The result then waits 5.3 s.
  if (m_nSackGoldDropped >= total) {
    unschedule(ENG_TIMER(HelloWorld::bogup_boxDropGoldTick));
    schedule(ENG_TIMER(HelloWorld::bogup_boxDropGoldFinshTick), 5.3f);
    return;
  }
  const SackChunk chunk = sackChunk(m_nSackGoldDropped, total);
  // Booked before the drop, so the payout moves on even when runGoldDrop makes no coin.
  m_nSackGoldDropped += chunk.amount;
  m_nSackDropCode = chunk.code;
  if (chunk.code != 0)
    runGoldDrop(chunk.code, m_nSackX, m_nSackY);
  else
    addPlayGold(chunk.amount);  // no coin is worth less than 10
}

void HelloWorld::bogup_boxDropGoldFinshTick(float) {
  // Makes the repeating timer a single call, so the result is not shown again.
  unschedule(ENG_TIMER(HelloWorld::bogup_boxDropGoldFinshTick));
  showMissionResult();
}

void HelloWorld::showMissionSlot(int slot, int target, int progress) {
  if (slot < 0 || slot > 1) return;
  // Looks for the label on this layer first and then on the mission board. Both label classes are
  // tried because each has its own setString, and a missing label passes through both casts as
  // null.
  auto set = [this](int tag, int value) {
    eng::Node *n = getChildByTag(tag);
    if (!n && m_pMissionBoard) n = m_pMissionBoard->getChildByTag(tag);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    if (auto *atlas = dynamic_cast<eng::LabelAtlas *>(n)) atlas->setString(text);
    if (auto *label = dynamic_cast<eng::Label *>(n)) label->setString(text);
  };
  set(kTagBoardTarget[slot], target);
  set(kTagBoardProgress[slot], progress);
}

void HelloWorld::BonusGoldNotification(const eng::Payload &payload) {
  int amount = 0;
  if (!payloadNumber(payload, amount)) {
    eng::log("HelloWorld::BonusGoldNotification: not an amount: \"%s\"", payload.text.c_str());
    return;
  }
  addPlayGold(amount);
}

void HelloWorld::addPlayGold(int amount) {
  m_nPlayGold += amount;
  for (int slot = 0; slot < 2; ++slot) {
    StageMission &m = m_stageMission[slot];
    if (m.m_nKind != 29 || m.m_nCleared != 0) continue;
    // Progress is capped for display: 520 gold against a target of 500 shows 500 and clears the
    // mission.
    m.m_nProgress = std::min(static_cast<int>(m_nPlayGold), static_cast<int>(m.m_nTarget));
    showMissionSlot(slot, m.m_nTarget, m.m_nProgress);
    if (m.m_nProgress >= m.m_nTarget) {
      m.m_nCleared = 1;
      stage_mission_clear_effect();
    }
  }
  auto *label = eng::childAs<eng::LabelAtlas>(this, kTagGoldLabel);
  if (label) {
    // Ends a pop still running from the last amount, so that two scale actions do not pull at the
    // label together.
    label->stopAllActions();
    label->setVisible(!m_bWarpMode);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setScale(1.0f);
    label->setString(change3PointComa(m_nPlayGold));
    popNode(label);
  }
  if (m_pGoldIcon) popNode(m_pGoldIcon);
}

void HelloWorld::Bogup1Notification(const eng::Payload &payload) {
  int code = 0;
  if (!payloadNumber(payload, code)) {
    eng::log("HelloWorld::Bogup1Notification: not a reward code: \"%s\"", payload.text.c_str());
    return;
  }
  // Any code without a case of its own, negative ones included, lands in default and starts the
  // free combo.
  switch (code) {
    case 0:
      repairBarricade();
      return;
    case 1:
    case 4:
      startBombing();
      return;
    case 2: {
      PlaySoundEffect("weapon/FF_Weapon_Reload");
      std::vector<std::string> names;
      for (int i = 1; i <= 13; ++i) names.push_back("shop/capsule_open_eff/comp_1_" + std::to_string(i) + ".png");
      eng::Sprite *effect = eng::Sprite::create(names.front());
      // Measured from the top right corner of the visible area, 43 in and 53 down.
      effect->setPosition(m_visibleOrigin.x + m_visibleSize.width - 43, m_visibleOrigin.y + m_visibleSize.height - 53);
      addChild(effect, 20001);
      // 13 frames of 1/13 s make one second. No ammo changes in this case itself; the callback
      // follows the last frame.
      effect->runAction(
          eng::Sequence::create({eng::Animate::create(flipBook(names, 1.0f / 13)),
                                 eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprBogupBulletEffEndCallBack))}));
      return;
    }
    case 5:
      // The counter rises at once; the callback follows half a second later.
      m_nUberRing += 1;
      runAction(eng::Sequence::create(
          {eng::DelayTime::create(0.5f),
           eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprRingUbershotImgEndCallBack_CLEAN_UP))}));
      return;
    case 3: {
      m_nLife = std::min(m_nLife + 60, static_cast<int>(m_nLifeMax));
      // Integer percent: 210 of 400 gives 52. The test on the maximum keeps the division from
      // hitting zero.
      const int p = m_nLifeMax > 0 ? std::clamp(m_nLife * 100 / m_nLifeMax, 0, 100) : 0;
      if (m_pLifeBar) m_pLifeBar->setPercentage(static_cast<float>(p));
      return;
    }
    default:
      // Unscheduling first gives a repeated reward its full 8 seconds instead of what was left of
      // the earlier one.
      unschedule(ENG_TIMER(HelloWorld::runFreeComboTick));
      schedule(ENG_TIMER(HelloWorld::runFreeComboTick), 8.0f);
      m_bFreeCombo = true;
      return;
  }
}

void HelloWorld::repairBarricade() {
  const int max = m_nLifeMax;
  // Adds half the maximum, rounded down, and never goes above it: 30 of 200 becomes 130, which is
  // 65 percent and hides the blink below.
  m_nLife = std::min(m_nLife + max / 2, max);
  const int p = max > 0 ? std::clamp(m_nLife * 100 / max, 0, 100) : 0;
  if (p > 40 && m_pLifeBlink) m_pLifeBlink->setVisible(false);
  if (m_pLifeBar) m_pLifeBar->setPercentage(static_cast<float>(p));
  // Life and bar are already updated here, so a missing background costs only the shield picture.
  if (!m_pBgSprite) return;
  std::vector<std::string> frames;
  for (int i = 0; i < 10; ++i)
    frames.push_back(i % 2 ? "playscene_ui/rerodor_shield-2.png" : "playscene_ui/rerodor_shield-1.png");
  eng::Sprite *shield = eng::Sprite::create(frames.front());
  shield->setPosition(900, 200);
  m_pBgSprite->addChild(shield, 20);
  shield->runAction(
      eng::Sequence::create({eng::Animate::create(flipBook(frames, 0.1f)),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprRepairShieldEndCallBack))}));
}

void HelloWorld::sprRepairShieldEndCallBack(eng::Node *sender) {
  if (sender) sender->removeFromParent();
}

void HelloWorld::callbackBonusEffect(eng::Node *sender) {
  // Hidden rather than removed, so the node stays in the tree and can be shown again.
  if (sender) sender->setVisible(false);
}

void HelloWorld::runFreeComboTick(float) {
  unschedule(ENG_TIMER(HelloWorld::runFreeComboTick));
  m_bFreeCombo = false;
}
