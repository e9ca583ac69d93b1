#include "AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "MissionGun.h"

namespace host {
namespace {

// HUD tags and picture names a player learns by looking at the screen.
constexpr int kSightTag = 10;
constexpr int kHitMarkerTag = 1633;
constexpr int kResultStampTag = 1655;
constexpr int kGunTag = 21;
constexpr int kReloadPictureTag = 666;
constexpr int kFirstBulletTag = 4000, kLastBulletTag = 4255;
constexpr int kObjectTagBase = 100000;
constexpr int kWaveLabel = 1454, kScoreLabel = 1450, kGoldLabel = 1460, kAmmoLabel = 1434;
constexpr int kComboLabels[] = {450, 451, 452};
constexpr char kLifeBarPicture[] = "playscene_ui/progressbar.png";
// Air support is called at this life of the barricade or below, in percent.
constexpr int kAirSupportLife = 50;
// The sight's reach on screen.
constexpr float kSightLeft = 40, kSightRight = 440, kSightLow = 20, kSightHigh = 300;
// Where a shot lands from an object's foot point: a player tries the chest first,
// then lower and higher, as the hit markers tell.
const eng::Vec2 kAimOffsets[] = {{-8, 10}, {-8, -25}, {-8, 40}, {-25, -55}, {-20, -85}, {0, 60}};
// Coins and crates are small: the shot lands a little left of and below their middle.
const eng::Vec2 kPickupOffsets[] = {{-3, -8}, {-3, -16}, {3, -2}};
// Game seconds of a stage play without a hit after which it is taken as stopped.
constexpr double kStallSeconds = 120;
// Frames after a shot by which its hit marker has shown.
constexpr int kMissFrames = 8;
// How much nearer than it is an enemy a mission counts and that leaves the field seems:
// more than any other on screen, and than the tilt to bring it into reach.
constexpr float kQuarryPull = 1500;
constexpr int kAimOffsetCount = static_cast<int>(sizeof kAimOffsets / sizeof kAimOffsets[0]);
constexpr int kPickupOffsetCount = static_cast<int>(sizeof kPickupOffsets / sizeof kPickupOffsets[0]);

void forEach(eng::Node* node, const std::function<void(eng::Node*)>& fn) {
  for (eng::Node* child : node->getChildren()) {
    fn(child);
    forEach(child, fn);
  }
}

bool shown(const eng::Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

std::string pictureOf(const eng::Node* n) {
  if (auto* s = dynamic_cast<const eng::Sprite*>(n)) return s->getPicture();
  if (auto* item = dynamic_cast<const eng::MenuItemSprite*>(n)) return pictureOf(item->getNormalImage());
  for (const eng::Node* child : n ? n->getChildren() : std::vector<eng::Node*>{})
    if (auto* s = dynamic_cast<const eng::Sprite*>(child)) return s->getPicture();
  return {};
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

int labelNumber(eng::Node* layer, int tag) {
  auto* label = dynamic_cast<eng::LabelAtlas*>(layer->getChildByTag(tag));
  if (!label) return -1;
  std::string digits;
  for (char c : label->getString())
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::atoi(digits.c_str());
}

// A node's box on screen.
eng::Rect screenBox(const eng::Node* n) {
  const eng::Rect b = n->getBoundingBox();
  const eng::Node* p = n->getParent();
  if (!p) return b;
  const eng::Vec2 lo = p->convertToWorldSpace(eng::Vec2(b.minX(), b.minY()));
  const eng::Vec2 hi = p->convertToWorldSpace(eng::Vec2(b.maxX(), b.maxY()));
  return eng::Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y));
}

// The middle of the part of a node that lies on screen.
eng::Vec2 onScreenMiddle(const eng::Node* n) {
  const eng::Rect b = screenBox(n);
  const float left = std::max(b.minX(), 0.0f), right = std::min(b.maxX(), 480.0f);
  const float low = std::max(b.minY(), 0.0f), high = std::min(b.maxY(), 320.0f);
  return eng::Vec2((left + right) / 2, (low + high) / 2);
}

// The two escorts crawl to safety; a player holds fire on them.
bool isEscort(const eng::Node* n) {
  const char* c = n->className();
  return !std::strcmp(c, "CCObjectMonsterDona") || !std::strcmp(c, "CCObjectMonsterRay");
}

bool isEnemy(const eng::Node* n) {
  const char* c = n->className();
  if (isEscort(n)) return false;
  return !std::strncmp(c, "CCObjectMonster", 15) || !std::strncmp(c, "CCobjectMonster", 15);
}
bool isPickup(const eng::Node* n) {
  const char* c = n->className();
  return !std::strcmp(c, "CCObjectGold") || !std::strncmp(c, "CCObjectBogup", 13);
}
int offsetCount(const eng::Node* n) { return n && isPickup(n) ? kPickupOffsetCount : kAimOffsetCount; }

// The rounds the magazine shows, and how many it holds.
int loadedRounds(eng::Layer* battle, int* capacity = nullptr) {
  int icons = 0, loaded = 0;
  for (eng::Node* n : battle->getChildren())
    if (n->getTag() >= kFirstBulletTag && n->getTag() <= kLastBulletTag) {
      ++icons;
      if (n->isVisible()) ++loaded;
    }
  if (capacity) *capacity = icons;
  return loaded;
}

// Falling, dying or gone: the picture (pictureOf the node) says so.
bool looksAlive(const eng::Node* n, const std::string& picture) {
  if (!shown(n) || n->getTag() < kObjectTagBase) return false;
  // Before it comes on, an object's picture is hidden: there is nothing to see yet.
  const bool seen = std::any_of(n->getChildren().begin(), n->getChildren().end(), [](const eng::Node* c) {
    return c->isVisible() && dynamic_cast<const eng::Sprite*>(c) != nullptr;
  });
  // A broken crate shows what it held; that is not a target any more.
  if (!std::strncmp(n->className(), "CCObjectBogup", 13) &&
      (has(picture, "broken") || has(picture, "icon") || has(picture, "item")))
    return false;
  return seen && !has(picture, "die");
}

// A kite flyer in the air: shots go through it, so a player waits for it to land.
bool flyingOut(const eng::Node* n, const std::string& picture) {
  return !std::strcmp(n->className(), "CCObjectMonsterFlyKite") && has(picture, "run_type2");
}

// Buttons of popups, briefings, doctor pages and result screens, best first; the
// HUD's own buttons and anything that spends money are not popup answers.
int popupRank(const std::string& picture) {
  static const char* const kNever[] = {"pause1",       "air_support", "reload_button", "weapon_change", "buy",
                                       "charge",       "shop",        "boast",         "restart",       "plus_button",
                                       "ready_button", "medal",       "gold",          "review"};
  for (const char* w : kNever)
    if (has(picture, w)) return -1;
  static const char* const kBest[] = {"mission_start", "mission_ok", "play_button", "game_start_button",  "ok", "next",
                                      "close",         "cancel",     "reward/box",  "ranking_menu_button"};
  for (int i = 0; i < static_cast<int>(sizeof kBest / sizeof kBest[0]); ++i)
    if (has(picture, kBest[i])) return i;
  return -1;
}

eng::MenuItem* hudButton(eng::Layer* battle, const char* picture) {
  eng::MenuItem* found = nullptr;
  forEach(battle, [&](eng::Node* n) {
    auto* item = dynamic_cast<eng::MenuItem*>(n);
    if (!found && item && item->isEnabled() && shown(item) && has(pictureOf(item), picture)) found = item;
  });
  return found;
}

eng::HoldButton* fireButton(eng::Layer* battle) {
  for (eng::Node* n : battle->getChildren())
    if (auto* b = dynamic_cast<eng::HoldButton*>(n)) return b->isEnabled() && shown(b) ? b : nullptr;
  return nullptr;
}

bool doctorShown(eng::Layer* battle) {
  bool found = false;
  forEach(battle, [&](eng::Node* n) { found = found || (shown(n) && has(pictureOf(n), "doctor/doctor_")); });
  return found;
}

eng::Node* battlefield(eng::Layer* battle) {
  for (eng::Node* n : battle->getChildren())
    for (eng::Node* c : n->getChildren())
      if (c->getTag() >= kObjectTagBase) return n;
  return nullptr;
}

}  // namespace

std::string describePlay(const AutoPlayer::PlayNotes& n) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%s play: %swaves %d, kills %d, hits %d, head shots %d, best combo %d, score %d, gold %d, stars %d, "
                "lowest life %d %%, %.1f s%s",
                n.stage ? "stage" : "endless", !n.stage ? "" : n.won ? "won, " : "lost, ", n.waves, n.kills, n.hits, n.headShots, n.bestCombo, n.score, n.gold,
                n.stars, n.lowestLife, n.seconds, n.ended ? "" : ", not ended");
  return line;
}

void AutoPlayer::onFrame() {
  eng::Director& d = eng::Director::shared();
  eng::Scene* scene = d.getRunningScene();
  eng::Node* first = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
  auto* layer = first && !std::strcmp(first->className(), "HelloWorld") ? dynamic_cast<eng::Layer*>(first) : nullptr;
  if (layer != battle_ && battle_) endPlay();
  if (!layer) return;
  if (layer != battle_) startPlay(layer);
  play(layer);
}

void AutoPlayer::startPlay(eng::Layer* battle) {
  battle_ = battle;
  hand_ = Hand::Free;
  targetTag_ = 0;
  tilt_ = 0;
  markersSeen_.clear();
  killedTags_.clear();
  givenUp_.clear();
  pickupsAt_.clear();
  armoured_.clear();
  cantPierce_.clear();
  emptyWeapons_.clear();
  firstWeapon_ = -1;
  shot_ = {};
  offsetIndex_ = 0;
  popupUp_ = false;
  lifeNow_ = 100;
  escortSeen_ = false;
  notes_ = {};
  notes_.stage = false;
  startTime_ = lastHitTime_ = eng::Director::shared().getTotalTime();
  leaving_ = false;
  if (!report_) return;
  std::printf("host: autoplay takes the battle at %.2f s\n", startTime_);
  std::fflush(stdout);
}

void AutoPlayer::endPlay() {
  notes_.seconds = eng::Director::shared().getTotalTime() - startTime_;
  last_ = notes_;
  ++plays_;
  battle_ = nullptr;
  if (!report_) return;
  std::printf("host: %s\n", describePlay(last_).c_str());
  std::fflush(stdout);
}

void AutoPlayer::watch(eng::Layer* battle) {
  std::set<const eng::Node*> markers;
  bool stage = false;
  // The HUD's kind and the result stamp change seldom: a look twice a second will do.
  const bool look = eng::Director::shared().getFrameCount() % 30 == 0;
  for (eng::Node* n : battle->getChildren()) {
    if (n->getTag() != kHitMarkerTag && !look) continue;
    const std::string picture = pictureOf(n);
    if (n->getTag() == kHitMarkerTag) {
      markers.insert(n);
      if (!markersSeen_.count(n) && has(picture, "miss")) {
        armourSinceShot_ = true;  // "miss" on a hit: the armour stopped this gun
      } else if (!markersSeen_.count(n)) {
        ++notes_.hits;
        lastHitTime_ = eng::Director::shared().getTotalTime();
        if (has(picture, "hit_head")) ++notes_.headShots;
        hitSinceShot_ = true;
      }
    }
    if (has(picture, "_stage.png")) stage = true;
    if (auto* bar = dynamic_cast<eng::ProgressBar*>(n); bar && bar->getSprite() && shown(bar) &&
                                                          bar->getSprite()->getPicture() == kLifeBarPicture)
      lifeNow_ = static_cast<int>(bar->getPercentage()), notes_.lowestLife = std::min(notes_.lowestLife, lifeNow_);
  }
  // The stamp of a stage's end is up for a moment only.
  if (eng::Node* stamp = battle->getChildByTag(kResultStampTag); stamp && has(pictureOf(stamp), "mission_success"))
    notes_.won = true;
  markersSeen_ = std::move(markers);
  if (stage) notes_.stage = true;
  // Coins and crates that stood where they were in the last frame, and enemies falling.
  std::map<int, eng::Vec2> pickups;
  stillPickups_.clear();
  seen_.clear();
  field_ = battlefield(battle);
  escortSeen_ = false;
  if (field_)
    for (eng::Node* n : field_->getChildren()) {
      if (isEscort(n) && looksAlive(n, pictureOf(n))) escortSeen_ = true;
      const bool pickup = isPickup(n), enemy = isEnemy(n);
      if (!pickup && !enemy) continue;
      const std::string picture = pictureOf(n);
      const char* kind = n->className();
      seen_.push_back({n, enemy, pickup, looksAlive(n, picture) && !flyingOut(n, picture),
                       !std::strcmp(kind, "CCObjectMonsterGassZom"),
                       !std::strcmp(kind, "CCObjectGold")});
      if (pickup) {
        const eng::Vec2 at = n->getPosition();
        pickups[n->getTag()] = at;
        auto last = pickupsAt_.find(n->getTag());
        if (last != pickupsAt_.end() && last->second.x == at.x && last->second.y == at.y) stillPickups_.insert(n->getTag());
      } else if (n->getTag() >= kObjectTagBase && has(picture, "die") && killedTags_.insert(n->getTag()).second) {
        ++notes_.kills;
      }
    }
  pickupsAt_ = std::move(pickups);
  notes_.waves = std::max(notes_.waves, labelNumber(battle, kWaveLabel));
  if (const int score = labelNumber(battle, kScoreLabel); score >= 0) notes_.score = std::max(notes_.score, score);
  if (const int gold = labelNumber(battle, kGoldLabel); gold >= 0) notes_.gold = std::max(notes_.gold, gold);
  for (int tag : kComboLabels) {
    eng::Node* label = battle->getChildByTag(tag);
    if (label && shown(label)) notes_.bestCombo = std::max(notes_.bestCombo, labelNumber(battle, tag));
  }
  // The result screen's star picture says how many were won.
  for (eng::Node* n : battle->getChildren()) {
    auto* sprite = dynamic_cast<eng::Sprite*>(n);
    if (!sprite || !shown(n)) continue;
    const std::string& picture = sprite->getPicture();
    const size_t at = picture.find("result_star/star_");
    if (at != std::string::npos) notes_.stars = std::max(notes_.stars, std::atoi(picture.c_str() + at + 17));
  }
}

void AutoPlayer::play(eng::Layer* battle) {
  watch(battle);
  if (leaving_ || stalled()) {
    leave(battle);
    return;
  }
  if (tapPopupButton(eng::Director::shared().getRunningScene())) return;
  if (!notes_.stage && restWave_ > 0 && notes_.waves >= restWave_) {
    releaseHand();
    tilt(0);
    return;
  }
  eng::Director& d = eng::Director::shared();
  judgeShot(battle);
  if (handleAmmo(battle) || callAirSupport(battle)) return;
  Target t = pickTarget(battle);
  if (!t.node) {
    releaseHand();
    tilt(0);
    idle(battle);
    return;
  }
  idleFrames_ = 0;
  if (t.tag != targetTag_) offsetIndex_ = 0;
  targetTag_ = t.tag;
  if (chooseWeapon(battle, t)) return;
  eng::Vec2 aim;
  if (!aimPoint(battle, t, aim)) {
    releaseHand();
    return;  // the tilt brings it into reach
  }
  eng::Node* sight = battle->getChildByTag(kSightTag);
  if (!sight) return;
  const eng::Vec2 delta(aim.x - sight->getPositionX(), aim.y - sight->getPositionY());
  if (std::fabs(delta.x) < 3 && std::fabs(delta.y) < 3) {
    // On target: tap the fire button (a tap fires at once; holding it repeats slowly at
    // first), then keep the sight on the target while the marker shows how it went.
    if (shot_.pending) return;
    eng::HoldButton* fire = fireButton(battle);
    if (!fire) return;
    releaseHand();
    tap(onScreenMiddle(fire), nullptr);
    shot_ = Shot{true, d.getFrameCount(), loadedRounds(battle), t.tag, weaponInHand(battle)};
    hitSinceShot_ = armourSinceShot_ = false;
    return;
  }
  // The sight follows a drag at one and a half times its length, in steps of at most 40.
  const float fx = std::clamp(delta.x / 1.5f, -24.0f, 24.0f), fy = std::clamp(delta.y / 1.5f, -24.0f, 24.0f);
  if (hand_ != Hand::Dragging) {
    finger_ = eng::Vec2(std::clamp(240 - delta.x / 3, 80.0f, 300.0f), std::clamp(170 - delta.y / 3, 90.0f, 240.0f));
    d.queueTouchBegan(finger_);
    hand_ = Hand::Dragging;
    return;
  }
  const eng::Vec2 next(finger_.x + fx, finger_.y + fy);
  if (next.x < 10 || next.x > 470 || next.y < 10 || next.y > 310) {
    releaseHand();  // lift the finger and start again from the middle
    return;
  }
  d.queueTouchMoved(next);
  finger_ = next;
}

// The last tap on the fire button: a round leaving the magazine says a shot went off (the
// gun fires only when it is ready); a shot that raised no hit marker missed, and the
// next one aims at another part of the target.
void AutoPlayer::judgeShot(eng::Layer* battle) {
  if (!shot_.pending) return;
  shot_.pending = false;
  if (armourSinceShot_) {
    armoured_.insert(shot_.tag);
    cantPierce_.insert(shot_.weapon);
    return;
  }
  if (hitSinceShot_ || loadedRounds(battle) >= shot_.loaded) return;  // a hit, or the gun was not ready
  if (eng::Director::shared().getFrameCount() - shot_.frame <= kMissFrames) {
    shot_.pending = true;  // its marker may still come
    return;
  }
  eng::Node* aimed = field_ ? field_->getChildByTag(shot_.tag) : nullptr;  // it may be gone
  if (!aimed || shot_.tag != targetTag_) return;
  // A coin or crate missed at every aim is left alone: a bullet spent on it is one the
  // enemies do not get. An enemy is tried again from the chest.
  if (++offsetIndex_ >= offsetCount(aimed)) {
    if (isPickup(aimed)) givenUp_.insert(shot_.tag);
    offsetIndex_ = 0;
  }
}

// The gun picture at the foot of the screen names the weapon in hand.
int AutoPlayer::weaponInHand(eng::Layer* battle) const {
  static const char kPrefix[] = "playscene_ui/weapon_";
  for (eng::Node* n : battle->getChildren()) {
    auto* sprite = n->getTag() == kGunTag ? dynamic_cast<eng::Sprite*>(n) : nullptr;
    if (!sprite) continue;
    const std::string& picture = sprite->getPicture();
    if (picture.compare(0, sizeof kPrefix - 1, kPrefix) == 0) return std::atoi(picture.c_str() + sizeof kPrefix - 1);
  }
  return -1;
}

// Against an armoured enemy take another gun than those its armour stopped; otherwise go
// back to the first gun of the play while it has rounds. True when a change was tapped.
bool AutoPlayer::chooseWeapon(eng::Layer* battle, const Target& t) {
  eng::Director& d = eng::Director::shared();
  const int hand = weaponInHand(battle);
  if (hand < 0) return false;
  if (firstWeapon_ < 0) firstWeapon_ = hand;
  const bool armoured = armoured_.count(t.tag) != 0;
  // A mission that counts one family's kills keeps that family in hand.
  const GunFamily asked = missionGunFamily(battle, emptyWeapons_);
  const bool wrong = armoured                   ? cantPierce_.count(hand) != 0
                     : asked != GunFamily::None ? gunFamilyOf(hand) != asked
                                                : hand != firstWeapon_ && !emptyWeapons_.count(firstWeapon_) &&
                                                      (!armoured_.empty() || missionGunDone(battle));
  if (!wrong || d.getFrameCount() < nextChangeFrame_) return false;
  eng::MenuItem* change = hudButton(battle, "weapon_change");
  if (!change) return false;
  nextChangeFrame_ = d.getFrameCount() + 30;
  releaseHand();
  tap(onScreenMiddle(change), "weapon change");
  return true;
}

bool AutoPlayer::tapPopupButton(eng::Node* scene) {
  if (!scene) return false;
  // A glance every few frames is enough to see a popup come up.
  eng::Director& d = eng::Director::shared();
  if (d.getFrameCount() < nextPopupLook_) return popupUp_;
  nextPopupLook_ = d.getFrameCount() + 4;
  popupUp_ = false;
  eng::MenuItem* best = nullptr;
  int bestRank = 1000;
  forEach(scene, [&](eng::Node* n) {
    auto* item = dynamic_cast<eng::MenuItem*>(n);
    auto* menu = item ? dynamic_cast<eng::Menu*>(item->getParent()) : nullptr;
    if (!menu || !menu->isEnabled() || !item->isEnabled() || !shown(item)) return;
    if (!screenBox(item).intersects(eng::Rect(0, 0, 480, 320))) return;  // not on screen: nothing to tap
    const int rank = popupRank(pictureOf(item));
    if (rank >= 0 && rank < bestRank) {
      best = item;
      bestRank = rank;
    }
  });
  if (!best) return false;
  popupUp_ = true;
  releaseHand();
  if (d.getFrameCount() < nextPopupFrame_) return true;
  nextPopupFrame_ = d.getFrameCount() + 30;
  tap(onScreenMiddle(best), pictureOf(best).c_str());
  return true;
}

bool AutoPlayer::handleAmmo(eng::Layer* battle) {
  eng::Director& d = eng::Director::shared();
  int icons = 0;
  const int loaded = loadedRounds(battle, &icons);
  eng::Node* ammo = battle->getChildByTag(kAmmoLabel);
  const bool poolEmpty = ammo && shown(ammo) && labelNumber(battle, kAmmoLabel) == 0;
  if (loaded > 0) reloadTried_ = false;
  // A magazine that stays empty after a reload was tried: this gun is done for now.
  const bool reloadFailed = reloadTried_ && icons > 0 && loaded == 0 && d.getFrameCount() >= nextReloadFrame_ + 120;
  if ((poolEmpty || reloadFailed) &&
      d.getFrameCount() >= nextChangeFrame_) {
    if (eng::MenuItem* change = hudButton(battle, "weapon_change")) {
      if (poolEmpty) emptyWeapons_.insert(weaponInHand(battle));
      nextChangeFrame_ = d.getFrameCount() + 60;
      reloadTried_ = false;
      releaseHand();
      tap(onScreenMiddle(change), "weapon change");
      return true;
    }
  }
  if (icons == 0 || loaded > 0 || battle->getChildByTag(kReloadPictureTag)) return false;
  if (d.getFrameCount() < nextReloadFrame_) return true;  // the reload is under way
  if (eng::MenuItem* reload = hudButton(battle, "reload_button")) {
    nextReloadFrame_ = d.getFrameCount() + 90;
    reloadTried_ = true;
    releaseHand();
    tap(onScreenMiddle(reload), "reload");
    return true;
  }
  return false;
}

bool AutoPlayer::callAirSupport(eng::Layer* battle) {
  eng::Director& d = eng::Director::shared();
  if (d.getFrameCount() < nextAirFrame_) return false;
  nextAirFrame_ = d.getFrameCount() + 30;
  eng::MenuItem* air = hudButton(battle, "air_support");
  if (!air || !field_ || escortSeen_) return false;  // the bombs spare no one on the field
  int alive = 0;
  for (const Seen& o : seen_)
    if (o.enemy && o.alive) ++alive;
  // Kept for when the barricade is in danger, as there is one a play.
  if (alive == 0 || lifeNow_ > kAirSupportLife) return false;
  nextAirFrame_ = d.getFrameCount() + 300;
  releaseHand();
  tap(onScreenMiddle(air), "air support");
  return true;
}

AutoPlayer::Target AutoPlayer::pickTarget(eng::Layer* battle) const {
  Target best;
  eng::Node* field = field_;
  eng::Node* sight = battle->getChildByTag(kSightTag);
  if (!field || !sight) return best;
  float bestScore = 1e9f;
  std::vector<Seen> seen;
  for (const Seen& o : seen_) {
    const int tag = o.node->getTag();
    if (!o.alive || givenUp_.count(tag)) continue;
    if (o.pickup && !stillPickups_.count(tag)) continue;  // a coin still jumping out
    if (o.pickup && !o.coin && escortSeen_) continue;     // a crate's bombing run spares no escort
    seen.push_back(o);
  }
  // A gas zombie with a live enemy just ahead of it in its lane takes that one with it
  // when it bursts.
  auto crowdAhead = [&seen](const eng::Node* gas) {
    const eng::Vec2 at = gas->getPosition();
    for (const Seen& o : seen) {
      const eng::Vec2 p = o.node->getPosition();
      if (o.enemy && o.node != gas && p.x > at.x && p.x < at.x + 60 && std::fabs(p.y - at.y) < 20) return true;
    }
    return false;
  };
  // What a mission counts and leaves the field when let be goes before the nearest one.
  const std::vector<const char*> quarry = missionQuarry(battle);
  auto inQuarry = [&quarry](const char* className) {
    return std::any_of(quarry.begin(), quarry.end(), [&](const char* q) { return !std::strcmp(q, className); });
  };
  for (const Seen& o : seen) {
    eng::Node* n = o.node;
    const eng::Vec2 at = battle->convertToNodeSpace(field->convertToWorldSpace(n->getPosition()));
    if (at.y < 0 || at.y > 340) continue;
    const float dist = std::hypot(at.x - sight->getPositionX(), at.y - sight->getPositionY());
    // Crates are worth a longer reach; coins wait until no enemy is left, as every shot
    // at one is a bullet the enemies do not get. What the sight reaches now comes before
    // what needs a tilt of the device.
    const bool reachable = at.x >= kSightLeft + 10 && at.x <= kSightRight - 10;
    const bool burst = o.gas && crowdAhead(n);
    const bool wanted = o.enemy && inQuarry(n->className());
    const float score = (o.pickup ? dist * 0.6f : dist) + (reachable ? 0 : 1000) + (o.coin ? 5000 : 0) -
                        (burst ? 400 : 0) - (wanted ? kQuarryPull : 0);
    if (score < bestScore) {
      bestScore = score;
      best.node = n;
      best.tag = n->getTag();
    }
  }
  return best;
}

bool AutoPlayer::aimPoint(eng::Layer* battle, const Target& t, eng::Vec2& out) {
  eng::Node* field = t.node->getParent();
  const eng::Vec2 foot = t.node->getPosition();
  const eng::Vec2 offset = isPickup(t.node) ? kPickupOffsets[offsetIndex_ % kPickupOffsetCount]
                                            : kAimOffsets[offsetIndex_ % kAimOffsetCount];
  const eng::Vec2 aim =
      battle->convertToNodeSpace(field->convertToWorldSpace(eng::Vec2(foot.x + offset.x, foot.y + offset.y)));
  // Out of the sight's reach sideways: tilt the device until the view brings it in.
  tilt(aim.x > kSightRight - 10 ? 0.5f : aim.x < kSightLeft + 10 ? -0.5f : 0);
  // A shot lands right of the sight, so a coin, crate or sack on screen just left of the
  // reach is shot from its left edge: with the view at its left end no tilt brings it in.
  const bool fromLeftEdge = isPickup(t.node) && aim.x >= 0 && aim.x < kSightLeft;
  if (!fromLeftEdge && (aim.x < kSightLeft || aim.x > kSightRight)) return false;
  out = eng::Vec2(std::max(aim.x, kSightLeft), std::clamp(aim.y, kSightLow, kSightHigh));
  return true;
}

void AutoPlayer::tilt(float x) {
  if (x == tilt_) return;
  tilt_ = x;
  eng::Director::shared().queueAcceleration(x, 0, -0.9f);
}

void AutoPlayer::tap(const eng::Vec2& p, const char* what) {
  eng::Director& d = eng::Director::shared();
  d.queueTouchBegan(p);
  d.queueTouchEnded(p);
  if (!report_ || !what) return;
  std::printf("host: autoplay taps %s at (%.1f, %.1f) at %.2f s\n", what, p.x, p.y, d.getTotalTime());
  std::fflush(stdout);
}

void AutoPlayer::releaseHand() {
  if (hand_ == Hand::Dragging) eng::Director::shared().queueTouchEnded(finger_);
  hand_ = Hand::Free;
}

// A stage play where no shot hit anything for so long has stopped (what is left, if
// anything, takes no hits): a player leaves it.
bool AutoPlayer::stalled() {
  if (!notes_.stage || eng::Director::shared().getTotalTime() - lastHitTime_ < kStallSeconds) return false;
  leaving_ = true;
  if (report_) {
    std::printf("host: autoplay has hit nothing for %.0f s and leaves the play by the pause menu\n", kStallSeconds);
    std::fflush(stdout);
  }
  return true;
}

// The pause button, then the pause menu's way to the lobby.
void AutoPlayer::leave(eng::Layer* battle) {
  eng::Director& d = eng::Director::shared();
  releaseHand();
  if (d.getFrameCount() < nextPopupFrame_) return;
  nextPopupFrame_ = d.getFrameCount() + 30;
  eng::MenuItem* button = hudButton(battle, "pause/ranking_menu_button");
  if (!button) button = hudButton(battle, "pause1");
  if (button) tap(onScreenMiddle(button), pictureOf(button).c_str());
}

// Nothing to shoot: turn story pages with a tap on the screen, and show the doctor's
// lessons a drag and, while he is on screen, a shot (a round fired at nothing is lost).
void AutoPlayer::idle(eng::Layer* battle) {
  if (++idleFrames_ < 30) return;
  idleFrames_ = 0;
  eng::Director& d = eng::Director::shared();
  const int step = idleStep_++ % 3;
  if (step == 0) {
    d.queueTouchBegan(eng::Vec2(240, 200));
    d.queueTouchEnded(eng::Vec2(240, 200));
  } else if (step == 1) {
    const float dir = (idleStep_ / 3) % 2 ? -1.0f : 1.0f;
    d.queueTouchBegan(eng::Vec2(240, 160));
    d.queueTouchMoved(eng::Vec2(240 + 10 * dir, 160));
    d.queueTouchMoved(eng::Vec2(240 + 20 * dir, 160));
    d.queueTouchEnded(eng::Vec2(240 + 20 * dir, 160));
  } else if (eng::HoldButton* fire = doctorShown(battle) ? fireButton(battle) : nullptr) {
    const eng::Vec2 p = onScreenMiddle(fire);
    d.queueTouchBegan(p);
    d.queueTouchEnded(p);
  }
}

}  // namespace host
