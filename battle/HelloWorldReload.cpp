// Reloads, the empty-pool path and the three refills that end with a full magazine.
#include <algorithm>
#include <cstdio>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Records.h"
#include "core/Sound.h"

// Turns a reload request into an animation plus a timer or, when the pool behind the current gun
// is empty, into the out-of-ammunition path. That path may start a friend's magazine drop, which
// blocks firing, runs through a chain of callbacks and ends in the shared refill. m_bReloading is
// the lock: the button sets it before the reload starts, and the branches here that start no
// reload clear it again. The refill tops up the pools first, then the magazine of the gun in hand.
void HelloWorld::RunReloadGun() {
  const int id = m_nGunType;
  if (!weaponIdOk(id, "RunReloadGun")) {
    m_bReloading = false;
    return;
  }
  if ((isMainWeapon(id) && m_nMainAmmo <= 0) || (isSpecialWeapon(id) && m_nSpecialAmmo <= 0)) {
    NoBulletEffect();
    return;
  }
  PlaySoundEffect("weapon/EFF_Weapon_Reload");
  if (id == 7) {
    // The uber weapon never reloads; a reload asked of it must not leave the gun locked.
    m_bReloading = false;
    return;
  }
  ReloadAni();
  // The id indexes m_fReloadTime, so the weaponIdOk check has to stay ahead of this line.
  // m_bReloading is left set, since the reload is still running.
  schedule(ENG_TIMER(HelloWorld::reloadGunBulletTick), m_fReloadTime[id]);
}

void HelloWorld::ReloadButtonCallback(eng::Ref*) {
  if (m_bFireBlocked || m_bBaseDead || m_bPaused || m_bLightning || m_bReloading || m_bHudOff || m_bWarpMode ||
      m_bDoctorShown || m_bWaveAlarm || m_bUberStarting || m_bTutorial || !m_pSight)
    return;
  // Set before the call, because RunReloadGun and NoBulletEffect clear the flag when no reload
  // starts; setting it afterwards would leave the button locked.
  m_bReloading = true;
  RunReloadGun();
}

void HelloWorld::NoBulletEffect() {
  GameApp& app = *GameApp::shared();
  if (!app.m_bFacebookLinked && !app.m_bWeaponTest) {
    // The friend's magazine goes ahead of the buy offer. If support_magazine_my_friend declines
    // because of the state of the play, m_bFriendMagazine stays set and the next empty reload
    // tries again.
    if (app.m_bFriendMagazine) {
      support_magazine_my_friend();
      m_bReloading = false;
      return;
    }
    // m_bBuyNowShown keeps repeated empty reloads from adding a second button.
    if (!m_bBuyNowShown && !m_bFireBlocked) {
      m_bBuyNowShown = true;
      showGameBuyItemButton();
    }
  }
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  m_bReloading = false;
  if (!m_pNoBulletEffect) return;
  m_pNoBulletEffect->setVisible(false);
  // Drops a hide still pending from an earlier empty reload, which would otherwise cut the new 0.3
  // seconds short.
  m_pNoBulletEffect->stopAllActions();
  m_pNoBulletEffect->setVisible(true);
  m_pNoBulletEffect->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.3f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::NoBulletEffectCallBack))}));
}

void HelloWorld::NoBulletEffectCallBack(eng::Node*) {
  if (m_pNoBulletEffect) m_pNoBulletEffect->setVisible(false);
}

void HelloWorld::support_magazine_my_friend() {
  GameApp& app = *GameApp::shared();
  if (!app.m_bFriendMagazine) return;
  if (m_bWarpMode || m_bDoctorShown || m_bWaveAlarm || m_bBaseDead || m_bPaused || m_bUberStarting) return;
  // Spent before the animation starts, so a second call cannot start another drop. Firing stays
  // blocked until refillAmmunition(Refill::Friend) ends the chain.
  app.m_bFriendMagazine = false;
  m_bFireBlocked = true;
  eng::Sprite* light = eng::Sprite::create("playscene_ui/magazine/magazine_light.png");
  light->setPosition(240, 200);
  addChild(light, 22);
  const eng::Size s = light->getContentSize();
  eng::Sprite* box = eng::Sprite::create("playscene_ui/magazine/magazine_box.png");
  box->setPosition(s.width / 2, s.height / 2);
  // The box and the text are children of the light, so removing the light in the callback removes
  // all three.
  light->addChild(box, 22);
  eng::Sprite* font = eng::Sprite::create("playscene_ui/magazine/magazine_font.png");
  font->setPosition(s.width / 2, s.height / 2 - 46);
  light->addChild(font, 22);
  light->runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.0f),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::support_magazine_my_friendEndCallBack))}));
}

void HelloWorld::support_magazine_my_friendEndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent();
  // Without an icon there is no action to carry the last callback, so it is called directly;
  // skipping it would leave firing blocked.
  if (!m_pMagazineIcon) {
    support_magazine_my_friendEndCallBack2(nullptr);
    return;
  }
  const eng::Vec2 home(m_visibleOrigin.x + m_visibleSize.width - 43, m_visibleOrigin.y + m_visibleSize.height - 50);
  m_pMagazineIcon->runAction(eng::Sequence::create({
      eng::MoveBy::create(0.2f, eng::Vec2(-10, 0)),
      eng::DelayTime::create(0.2f),
      eng::EaseOut::create(eng::MoveTo::create(0.2f, home), 2),
      eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::support_magazine_my_friendEndCallBack2)),
  }));
}

void HelloWorld::support_magazine_my_friendEndCallBack2(eng::Node*) { refillAmmunition(Refill::Friend); }

void HelloWorld::sprBogupBulletEffEndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent();
  refillAmmunition(Refill::Crate);
}

void HelloWorld::support_magazine_my_friendEndCallBack3(eng::Node* sender) {
  if (sender) sender->removeFromParent();
}

void HelloWorld::refillAmmunition(Refill cause) {
  GameApp& app = *GameApp::shared();
  if (cause == Refill::Friend && m_pMagazineIcon) m_pMagazineIcon->setVisible(false);
  if (cause == Refill::Bought) removeChildByTag(kTagBuyNowMagazine);
  if (cause != Refill::Crate) {
    eng::Sprite* supply = eng::Sprite::create("playscene_ui/magazine/effect/magazine_supply_1.png");
    supply->setPosition(m_visibleOrigin.x + m_visibleSize.width - 116, m_visibleOrigin.y + m_visibleSize.height - 114);
    addChild(supply, 4);
    eng::Animation* a =
        eng::Animation::createWithFiles("playscene_ui/magazine/effect/magazine_supply_%d.png", 1, 21, 1.0f / 23);
    supply->runAction(eng::Sequence::create(
        {eng::Animate::create(a),
         eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::support_magazine_my_friendEndCallBack3))}));
    PlaySoundEffect("weapon/EFF_Weapon_Reload");
  }
  auto equipped = [&](int id) { return app.m_nWeaponState[WeaponState::kEquipped][id] == 1; };
  // A crate gives three magazines, the other causes m_nFireCount of them. With a magazine of 30
  // and a fire count of 5, that is 90 against 150.
  auto amount = [&](int id) {
    return cause == Refill::Crate ? 3 * m_nMagazine[id] : m_nFireCount[id] * m_nMagazine[id];
  };
  // The main pool grows by the first equipped weapon in kMainWeapons, whereas the loop below adds
  // a share for each equipped special weapon.
  for (int id : kMainWeapons) {
    if (!equipped(id)) continue;
    m_nMainAmmo += amount(id);
    break;
  }
  for (int id : kSpecialWeapons)
    if (equipped(id)) m_nSpecialAmmo += amount(id);
  refreshAmmoLabel();

  const int id = m_nGunType;
  if (weaponIdOk(id, "refillAmmunition")) {
    // The gun in hand gets a full magazine on top of the pool amount; nothing is taken from the
    // pool for it.
    m_nBullets[id] = m_nMagazine[id];
    const int icons = std::min(static_cast<int>(m_nMagazine[id]), static_cast<int>(kBulletIcons));
    for (int i = 0; i < icons; ++i) {
      if (m_bHudOff) {
        m_bReloading = false;
        break;
      }
      if (eng::Node* icon = getChildByTag(kTagBulletIcon0 + i)) icon->setVisible(true);
    }
  }
  // Placed outside the weapon check, so firing is released even when the gun id is refused.
  if (cause == Refill::Friend) m_bFireBlocked = false;
}
