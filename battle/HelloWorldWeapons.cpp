// Weapons: the loaders, the weapon change and its HUD, the round icons, the reload
// picture and the aiming by touch.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/HelloWorld.h"
#include "battle/Magnifier.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Records.h"
#include "core/Sound.h"

namespace {

// The record of a weapon at a level the server reported: the level is clamped to the
// table's range, and a level without a record falls back to the highest one present.
const ST_WEAPON_INFO* weaponRecord(int id, int level) {
  GameApp* app = GameApp::shared();
  if (!app) return nullptr;
  // Stays -1 when no record carries this id, which tells a missing weapon from one that has only
  // level 0.
  int top = -1;
  for (const auto& r : app->m_vtWeaponInfo)
    if (r.nWeaponId == id) top = std::max(top, static_cast<int>(r.nLevel));
  if (top < 0) {
    eng::log("HelloWorld: no weapon record for weapon %d", id);
    return nullptr;
  }
  // With levels 0 to 3 in the table, a reported 7 becomes 3 and a reported -1 becomes 0.
  int want = std::clamp(level, 0, top);
  // The clamp does not cover gaps: with levels 0, 1 and 3 present, asking for 2 finds nothing here
  // and ends on 3.
  if (const ST_WEAPON_INFO* r = app->GetWeaponInfo(id, want)) return r;
  eng::log("HelloWorld: weapon %d has no level %d, using level %d", id, want, top);
  return app->GetWeaponInfo(id, top);
}

// The row picks which of a weapon's levels is read: the loaders below use 3 for power, 4 for
// reload time and 5 for magazine size. Neither index is checked here, so callers must pass valid
// ones.
int weaponLevel(int row, int id) {
  GameApp* app = GameApp::shared();
  return app ? static_cast<int>(app->m_nWeaponState[row][id]) : 0;
}

}  // namespace

// Reads the level 0 record, so the fire speed does not change with the weapon's levels.
// makeFireButton later uses this value as the button's repeat interval.
void HelloWorld::loadDatabaseWeaponSpeed() {
  for (int id = 0; id < kWeapons; ++id) {
    const ST_WEAPON_INFO* r = weaponRecord(id, 0);
    m_fFireSpeed[id] = r ? r->fFireSpeed : 0;
  }
}
void HelloWorld::loadDatabaseWeaponFireCount() {
  for (int id = 0; id < kWeapons; ++id) {
    const ST_WEAPON_INFO* r = weaponRecord(id, 0);
    m_nFireCount[id] = r ? static_cast<int>(r->nFireCount) : 0;
  }
}
void HelloWorld::loadDatabaseWeaponAttTypeA() {
  for (int id = 0; id < kWeapons; ++id) {
    const ST_WEAPON_INFO* r = weaponRecord(id, weaponLevel(3, id));
    m_nAttack[id] = r ? static_cast<int>(r->nPower) : 0;
  }
}
void HelloWorld::loadDatabaseWeaponBonus() {
  for (int id = 0; id < kWeapons; ++id) {
    const ST_WEAPON_INFO* r = weaponRecord(id, 0);
    m_nBonus[id] = r ? static_cast<int>(r->nBonus) : 0;
  }
}
void HelloWorld::loadDatabaseWeaponReloadTime() {
  for (int id = 0; id < kWeapons; ++id) {
    const ST_WEAPON_INFO* r = weaponRecord(id, weaponLevel(4, id));
    m_fReloadTime[id] = r ? r->fReloadTime : 0;
  }
}
void HelloWorld::loadDatabaseWeaponTanInfo() {
  for (int id = 0; id < kWeapons; ++id) {
    const ST_WEAPON_INFO* r = weaponRecord(id, weaponLevel(5, id));
    m_nMagazine[id] = r ? static_cast<int>(r->nMagazine) : 0;
    // Each weapon starts with a full magazine, without the limit by ammo pool that
    // reloadGunBulletTick applies later.
    m_nBullets[id] = static_cast<int>(m_nMagazine[id]);
  }
  // Must follow the loop, which would otherwise overwrite the fixed 100 rounds of weapon 7 with
  // the table's value.
  m_nMagazine[7] = 100;
  m_nBullets[7] = 100;
}

bool HelloWorld::isMainWeapon(int id) { return isWeaponIn(kMainWeapons, id); }
bool HelloWorld::isSpecialWeapon(int id) { return id == 6 || id == 8; }

// Guards the per-weapon arrays: callers test an id here before they index with it, and a refusal
// is logged under the caller's name.
bool HelloWorld::weaponIdOk(int id, const char* where) {
  if (id >= 0 && id < kWeapons) return true;
  eng::log("HelloWorld::%s: weapon %d refused", where, id);
  return false;
}

// Weapon 7 belongs to groups 0, 1 and 2 alike, so a change to any of them can pick it if it is
// switched on.
bool HelloWorld::inWeaponGroup(int group, int id) {
  switch (group) {
    case 0:
      return isMainWeapon(id) || id == 7;
    case 1:
      return isWeaponIn(kSecondaryWeapons, id) || id == 7;
    case 2:
      return isWeaponIn(kSpecialWeapons, id) || id == 7;
    default:
      return false;
  }
}

void HelloWorld::sliderEnded(eng::Ref*) {
  // A reload fills whichever weapon is in hand when its tick fires, so a change in the middle
  // would give the rounds to the new weapon.
  if (m_bReloading) return;
  if (m_nDoctorPage == 20012 && m_bTutorial) {
    // Moving the page on first makes a second slide skip this block, so the tutorial step is
    // scheduled once.
    m_nDoctorPage = 20003;
    schedule(ENG_TIMER(HelloWorld::tutorial_step4_tick), 3.0f);
  }
  changeWeapon();
}

void HelloWorld::changeWeapon() {
  if (m_bSuperMode || m_bDoctorShown || m_bUberStarting || m_bWarpMode) return;
  PlaySoundEffect("weapon/EFF_Weapon_Change");
  GameApp& app = *GameApp::shared();
  const bool special =
      app.m_nWeaponState[WeaponState::kEquipped][6] == 1 || app.m_nWeaponState[WeaponState::kEquipped][8] == 1;
  // With weapon 6 or 8 equipped the groups run 0, 1, 2, 0; without them they run 0, 1, 0.
  const int group = m_nGunGroup == 0 ? 1 : (m_nGunGroup == 1 && special ? 2 : 0);
  m_nGunGroup = group;
  const int current = m_nGunType;
  int pick = -1;
  // Two passes: first upwards from the current weapon, skipping it, then from 0, where the current
  // one is allowed too. With weapon 9 in hand and only 7 switched on in the new group, the first
  // pass finds nothing and the second picks 7. If both fail, the weapon stays but the group has
  // already moved on.
  for (int id = std::max(current, 0); id < kWeapons && pick < 0; ++id)
    if (inWeaponGroup(group, id) && m_bWeaponOn[id] && id != current) pick = id;
  for (int id = 0; id <= 11 && pick < 0; ++id)
    if (inWeaponGroup(group, id) && m_bWeaponOn[id]) pick = id;
  if (pick >= 0) m_nGunType = pick;
  // Must come before the calls below: it turns weapon 7 or an id out of range into 0, and the fire
  // button, the icons and the ammo display all read m_nGunType afterwards.
  sliderWeaponChange();
  makeFireButton();
  gunBulletReload();
  // Everything is hidden first because the next call only shows things. Without this, the infinite
  // icon could stay up beside the ammo label after a change between pooled and unpooled weapons.
  magazine_visble_false();
  magazine_visble_true();
}

void HelloWorld::makeFireButton() {
  removeFireButtons();  // one fire control at a time: a second would fire twice per touch
  m_pFireButton =
      eng::HoldButton::create("gun_shoot_button.png", "gun_shoot_button.png", this, ENG_HOLD(HelloWorld::valueChanged));
  const eng::Size f = m_pFireButton->getContentSize();
  m_pFireButton->setPosition(m_visibleOrigin.x + m_visibleSize.width - f.width / 2 + 100,
                             m_visibleOrigin.y + f.height / 2);
  const int id = m_nGunType;
  if (id >= 0 && id < kWeapons) m_pFireButton->setRepeatInterval(m_fFireSpeed[id]);
  m_pFireButton->setEnabled(true);
  m_nHoldRepeats = 0;
  m_nFireRepeat = -1;
  addChild(m_pFireButton, 20, kTagFireButton);
}

void HelloWorld::sliderWeaponChange() {
  if (m_nGunType == 5) {
    showScopeAtSight(false);
  } else {
    hideScope();
    if (m_pBgSprite)
      m_pBgSprite->runAction(eng::Sequence::create(
          {eng::ScaleTo::create(0, 1.0f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::gunEndScaleCallBack))}));
  }
  const int id = m_nGunType;
  const bool known = id >= 0 && id < kWeapons && id != 7;
  if (!known) m_nGunType = 0;
  const int gun = m_nGunType;
  const char* sight = "playscene_ui/cross/cross_0.png";
  if (gun == 2) sight = "playscene_ui/cross/cross_1.png";
  if (gun == 3 || gun == 4 || gun == 11 || gun == 12) sight = "playscene_ui/cross/cross_2.png";
  if (gun == 6 || gun == 8) sight = "playscene_ui/cross/cross_4.png";
  if (gun == 5)
    sight = GameApp::shared()->m_nStageSel[StageSel::kKind] == 4 ? "playscene_ui/cross/cross_3_mode4.png"
                                                   : "playscene_ui/cross/cross_3.png";
  // The new sight takes the old one's place, so the aim survives a weapon change. The position is
  // read before the old sprite is removed. The fallback of 240, 160 is the middle of the range
  // touchMoved allows, 40 to 440 by 20 to 300.
  const eng::Vec2 at = m_pSight ? m_pSight->getPosition() : eng::Vec2(240, 160);
  if (m_pSight) m_pSight->removeFromParent();
  m_pSight = eng::Sprite::create(sight);
  m_pSight->setPosition(at);
  addChild(m_pSight, 10, kTagSight);

  char picture[64];
  snprintf(picture, sizeof picture, "playscene_ui/weapon_%d_%d.png", gun, clampedTier(gun));
  if (m_pGun) m_pGun->removeFromParent();
  m_pGun = eng::Sprite::create(picture);
  const eng::Size s = m_pGun->getContentSize();
  const float right = m_visibleOrigin.x + m_visibleSize.width, bottom = m_visibleOrigin.y;
  // The two 50s cancel out, so with a centred anchor gun 4 ends flush with the right edge, while
  // the others reach 150 points past it.
  if (gun == 4)
    m_pGun->setPosition(right + 50 - s.width / 2 - 50, bottom + s.height / 2 - 50);
  else
    m_pGun->setPosition(right + 150 - s.width / 2, bottom + s.height / 2 - (gun == 2 ? 100 : 80));
  addChild(m_pGun, 20, kTagGun);
  m_pGun->setVisible(true);
}

void HelloWorld::gunBulletReload() {
  // The icons are gathered first and removed afterwards, because removing a child changes the list
  // being walked.
  std::vector<eng::Node*> old;
  for (eng::Node* child : getChildren())
    if (child->getTag() >= kTagBulletIcon0 && child->getTag() < kTagBulletIcon0 + kBulletIcons) old.push_back(child);
  for (eng::Node* icon : old) icon->removeFromParent();
  // The removed icons may be gone from memory, so no pointer to them is kept, even when the id is
  // refused just below.
  std::fill(std::begin(m_pBulletIcon), std::end(m_pBulletIcon), nullptr);
  const int id = m_nGunType;
  if (!weaponIdOk(id, "gunBulletReload")) return;
  // The icon tags allow 256 rounds, whatever magazine a table gives.
  const int icons = std::clamp(static_cast<int>(m_nMagazine[id]), 0, static_cast<int>(kBulletIcons));
  const float top = m_visibleOrigin.y + m_visibleSize.height;
  const float right = m_visibleOrigin.x + m_visibleSize.width;
  for (int i = 0; i < icons; ++i) {
    eng::Sprite* icon = eng::Sprite::create("playscene_ui/dashboard_bullet.png");
    const eng::Size s = icon->getContentSize();
    // Icons stack downwards from the top right, 5 points apart: icon 3 sits 15 points below icon
    // 0.
    icon->setPosition(right - s.width / 2 - 1.5f, top - 2 - s.height / 2 - 5.0f * i);
    icon->setVisible(false);
    addChild(icon, 3, kTagBulletIcon0 + i);
    m_pBulletIcon[i] = icon;
  }
  // In these modes the icons exist but stay hidden, as they were created.
  if (m_bSuperMode || m_bDoctorShown || m_bUberStarting || m_bWarpMode) return;
  showBulletIcons(m_nBullets[id]);
}

// By tag rather than through the kept pointers: the HUD switch removes the icons.
void HelloWorld::showBulletIcons(int shown) {
  for (eng::Node* child : getChildren()) {
    const int i = child->getTag() - kTagBulletIcon0;
    // Icons count from 0, so 5 rounds show icons 0 to 4, and a count of 0 or less hides them all.
    if (i >= 0 && i < kBulletIcons) child->setVisible(i < shown);
  }
}

void HelloWorld::refreshAmmoLabel() {
  auto* label = eng::childAs<eng::LabelAtlas>(this, kTagAmmoLabel);
  if (!label) return;
  const int id = m_nGunType;
  // Only main and special weapons draw on a counted pool; for others the label is blanked and its
  // scale restored.
  if (!isMainWeapon(id) && !isSpecialWeapon(id)) {
    label->setString("");
    label->setScale(1.0f);
    return;
  }
  const int pool = isMainWeapon(id) ? m_nMainAmmo : m_nSpecialAmmo;
  label->setString(change3PointComa(pool));
  // 999 is drawn at full size, while 1000 and up shrink to 0.6 to make room for the longer text.
  label->setScale(pool < 1000 ? 1.0f : 0.6f);
}

void HelloWorld::magazine_visble_true() {
  const int id = m_nGunType;
  const bool pooled = isMainWeapon(id) || isSpecialWeapon(id);
  if (pooled) refreshAmmoLabel();
  if (m_pFriendMagIcon && GameApp::shared()->m_bFriendMagazine) m_pFriendMagIcon->setVisible(true);
  if (m_pMagazineIcon) m_pMagazineIcon->setVisible(true);
  if (pooled) {
    if (eng::Node* label = getChildByTag(kTagAmmoLabel)) label->setVisible(true);
  } else if (m_pInfiniteIcon) {
    m_pInfiniteIcon->setVisible(true);
  }
}

void HelloWorld::magazine_visble_false() {
  for (eng::Node* n : {static_cast<eng::Node*>(m_pFriendMagIcon), static_cast<eng::Node*>(m_pMagazineIcon),
                       static_cast<eng::Node*>(m_pInfiniteIcon), getChildByTag(kTagAmmoLabel)})
    if (n) n->setVisible(false);
}

void HelloWorld::ReloadAni() {
  const int id = m_nGunType;
  if (!weaponIdOk(id, "ReloadAni")) return;
  // The picture slides in, waits and slides out for t each, so it takes 3 parts of 3.5. A reload
  // time of 7 gives t = 2 and a picture that is gone after 6, before the full time is up.
  const float t = m_fReloadTime[id] / 3.5f;
  const eng::Vec2 centre = m_visibleOrigin + eng::Vec2(m_visibleSize.width / 2, m_visibleSize.height / 2);
  eng::Sprite* slide = eng::Sprite::create("playscene_ui/magazine/reload.png");
  slide->setPosition(centre.x - 360, m_visibleSize.height / 2);
  addChild(slide, 22, kTagReloadSlide);
  slide->runAction(eng::Sequence::create({
      eng::EaseIn::create(eng::MoveTo::create(t, centre), 3),
      eng::DelayTime::create(t),
      eng::EaseOut::create(eng::MoveTo::create(t, centre + eng::Vec2(360, 0)), 3),
      eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprReloadCallBack)),
  }));
}

void HelloWorld::reloadGunBulletTick(float) {
  if (m_bHudOff) return;  // a pause holds the reload until the HUD is back
  // Makes the tick fire once per reload. It stands after the HUD test so that a held reload keeps
  // ticking until it can finish.
  unschedule(ENG_TIMER(HelloWorld::reloadGunBulletTick));
  const int id = m_nGunType;
  if (weaponIdOk(id, "reloadGunBulletTick")) {
    int rounds = m_nMagazine[id];
    // The magazine is capped by what the pool holds: 30 rounds with 12 left in the pool load 12.
    // The pool is not reduced here, and weapons outside both kinds get the full magazine.
    if (isMainWeapon(id)) rounds = std::min(rounds, static_cast<int>(m_nMainAmmo));
    if (isSpecialWeapon(id)) rounds = std::min(rounds, static_cast<int>(m_nSpecialAmmo));
    m_nBullets[id] = std::max(rounds, 0);
    showBulletIcons(m_nBullets[id]);
  }
  // Cleared even when the id was refused; otherwise sliderEnded would go on turning weapon changes
  // away.
  m_bReloading = false;
}

void HelloWorld::sprReloadCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent();
}
void HelloWorld::gunEndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent();
}
void HelloWorld::gunType5EndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent();
}
void HelloWorld::sprGunShowImgEndCallBack(eng::Node* sender) {
  if (!sender) return;
  sender->stopAllActions();
  sender->removeFromParent();
}
// Does nothing, but sliderWeaponChange names it as the last step of its scale action, so it has to
// exist.
void HelloWorld::gunEndScaleCallBack(eng::Node*) {}

bool HelloWorld::touchesBlocked() const {
  return m_bWarpMode || m_bDoctorShown || m_bSuperMode || m_bHalted || m_bBaseDead || m_bPaused;
}

bool HelloWorld::touchBegan(const eng::Vec2& p) {
  // The starting point for touchMoved, which measures each move from here. A blocked touch leaves
  // it alone yet still returns true.
  if (!touchesBlocked()) m_ptLastTouch = p;
  return true;
}

void HelloWorld::touchMoved(const eng::Vec2& p) {
  if (touchesBlocked()) return;
  m_ptTouch = p;
  if (!m_pSight) return;
  // A jump of more than 40 points (a second finger, a lost touch) moves the sight a step only.
  auto delta = [](float last, float now) {
    float d = last - now;
    if (std::fabs(d) > 40) d = 1;
    // The sight moves 1.5 times as far as the finger: from 100 to 110 gives -15, which is
    // subtracted below and shifts the sight 15 to the right.
    return d * 1.5f;
  };
  const eng::Vec2 at = m_pSight->getPosition();
  m_pSight->setPosition(std::clamp(at.x - delta(m_ptLastTouch.x, p.x), 40.0f, 440.0f),
                        std::clamp(at.y - delta(m_ptLastTouch.y, p.y), 20.0f, 300.0f));
  if (m_nDoctorPage == 20010 && m_bTutorial) {
    m_nDoctorPage = 20001;
    schedule(ENG_TIMER(HelloWorld::tutorial_step2_tick), 3.0f);
  }
  // Called after the sight has moved, so the scope is placed by its new position.
  if (m_nGunType == 5) showScopeAtSight(true);
  m_ptLastTouch = p;
}

// A lifted touch turns the story page on screen; the story topic holds the page table.
void HelloWorld::touchEnded(const eng::Vec2&) {
  if (touchesBlocked()) return;
  storyPageTouched();
}
