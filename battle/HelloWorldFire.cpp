// Fire control: one pull of the trigger is at most one shot of the weapon in hand.
#include <cstdio>

#include "battle/BattleParticles.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Sound.h"

namespace {

// Turns fire-button events into single shots: valueChanged thins out the repeats of a held button,
// and fireShot checks the blocking flags, the magazine and the ammo pool before it spends a round.
// A paid shot closes m_bGunReady, and the GunReady timer opens it again after the weapon's
// m_fFireSpeed. The rest of fireShot shows the shot with case, sound, flash, shake and impact,
// then passes the unscattered sight position to shoot_monster. m_nFireRepeat links the two ends:
// it decides which repeats fire and how far the effect scatters.
long draw() { return eng::random::lrand48(); }

// Frames of `count` cells of w x h laid side by side from x 0 of a sheet.
eng::Animation* stripAnimation(const char* sheet, int count, float w, float h, float delay) {
  eng::Animation* a = eng::Animation::create();
  // Cell i starts at x = i * w, so with w 14 the fourth frame (i = 3) covers x 42 to 56.
  for (int i = 0; i < count; ++i) a->addSpriteFrame(eng::SpriteFrame::create(sheet, eng::Rect(i * w, 0, w, h)));
  a->setDelayPerUnit(delay);
  return a;
}

void burst(eng::Node* parent, const eng::Vec2& at) {
  static constexpr battle_fx::Burst kMuzzle{"weapon_fire.png", 12, 0.05f, 0.15f, 0.05f, 12, 2, 60, 20, 240};
  parent->addChild(battle_fx::burstAt(kMuzzle, at), 30);
}

}  // namespace

// The fire button reports a press, its auto-repeat and the release. Like a stepper's
// repeat, the first repeat comes three intervals after the press and only every third
// fires until the twelfth; after that every one does.
void HelloWorld::valueChanged(eng::Ref*, eng::HoldEvent event) {
  if (event == eng::HoldEvent::Pressed) {
    m_nHoldRepeats = 0;
    // -1 marks a shot with no counted repeat behind it; jitterMagnitude turns it into zero
    // scatter.
    m_nFireRepeat = -1;
  } else if (event == eng::HoldEvent::Repeat) {
    // Repeat 3 gives m_nFireRepeat 0 and fires, repeats 4 and 5 give 1 and 2 and do not, and from
    // repeat 15 (value 12) on each one reaches fireShot.
    if (++m_nHoldRepeats < 3) return;
    ++m_nFireRepeat;
    if (m_nFireRepeat < 12 && m_nFireRepeat % 3 != 0) return;
  }
  fireShot();
}

void HelloWorld::fireShot() {
  // m_pSight is used without another check further down, so this guard has to stay ahead of the
  // shot.
  if (m_bFireBlocked || m_bBaseDead || m_bPaused || m_bLightning || !m_pSight) return;
  // Runs before the reload and HUD checks, so a press moves the tutorial on even when no shot
  // follows. Changing the page here also keeps later presses from starting the timer again.
  if (m_nDoctorPage == 20011 && m_bTutorial) {
    m_nDoctorPage = 20002;
    schedule(ENG_TIMER(HelloWorld::tutorial_step3_tick), 3.0f);
  }
  if (m_bReloading || m_bHudOff) return;
  const int id = m_nGunType;
  if (!weaponIdOk(id, "valueChanged")) return;

  // An empty magazine turns the press into a reload. Weapon 7 is the exception: it is refilled on
  // the spot and the same press may still fire.
  if (m_nBullets[id] <= 0) {
    m_bReloading = true;
    if (id != 7) {
      RunReloadGun();
      return;
    }
    m_nBullets[7] = m_nMagazine[7];
    showBulletIcons(m_nMagazine[7]);
    m_bReloading = false;
  }
  // Stands before any round is taken, so a press that comes too early costs no ammo.
  if (!m_bGunReady) return;

  auto* label = eng::childAs<eng::LabelAtlas>(this, kTagAmmoLabel);
  if (isMainWeapon(id) || isSpecialWeapon(id)) {
    // A reference, so the subtraction below changes the member itself. Main and special weapons
    // pay from a pool as well as from the magazine; the others pay from the magazine alone.
    PInt& pool = isMainWeapon(id) ? m_nMainAmmo : m_nSpecialAmmo;
    // An empty pool leads to a reload even while the magazine still holds rounds, and none of them
    // is spent.
    if (pool <= 0) {
      m_bReloading = true;
      RunReloadGun();
      return;
    }
    pool -= 1;
    if (label) {
      label->setString(change3PointComa(pool));
      label->setScale(pool > 999 ? 0.6f : 1.0f);
    }
  } else if (label) {
    label->setScale(1.0f);
  }

  m_nBullets[id] -= 1;
  m_bGunReady = false;
  // The timer repeats until it is unscheduled, which GunReady does on its first call.
  schedule(ENG_TIMER(HelloWorld::GunReady), m_fFireSpeed[id]);
  showBulletIcons(m_nBullets[id]);

  if (GameApp::shared()->m_nStageSel[StageSel::kKind] == 4 && id != 5) {
    if (eng::Node* dark = getChildByTag(kTagNightOverlay)) {
      // Drops the sequence of the previous shot, whose fade-in would otherwise darken the scene in
      // the middle of this one. The overlay then stays clear for 0.05 s, or 1 s for a special
      // weapon.
      dark->stopAllActions();
      dark->runAction(eng::Sequence::create({
          eng::FadeOut::create(0),
          eng::DelayTime::create(isSpecialWeapon(id) ? 1.0f : 0.05f),
          eng::FadeIn::create(0.15f),
          eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::Mode4callbackEndCallBack)),
      }));
    }
  }
  throwEmptyCase(id);
  PlaySoundEffect(shotSound(id));

  // A turn of zero duration happens at once and is relative, so the sight moves on 30 degrees with
  // each shot.
  if (id == 7 || id == 2) m_pSight->runAction(eng::RotateBy::create(0, 30));
  // The list may hold a null m_pGun, hence the test in the loop.
  for (eng::Node* n : {static_cast<eng::Node*>(m_pSight), static_cast<eng::Node*>(m_pGun)})
    if (n) n->runAction(eng::Sequence::create({eng::ScaleTo::create(0.02f, 1.5f), eng::ScaleTo::create(0.02f, 1.0f)}));
  if (m_pGun) {
    eng::Sprite* flash = eng::Sprite::create(id == 7 ? "playscene_ui/ubershot/ubershot_eff_weapon.png"
                                                     : "playscene_ui/weapon_eff_base-minigun.png");
    flash->setOpacity(240);
    flash->setPosition(id == 0 || id == 2 || id == 7 ? eng::Vec2(-15, 200)
                       : id == 4                     ? eng::Vec2(-30, 170)
                                                     : eng::Vec2(-15, 205));
    m_pGun->addChild(flash, 30, kTagMuzzleFlash);
    flash->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.05f),
                               eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprGunShowImgEndCallBack))}));
  }
  shakeLayer();

  const eng::Vec2 sight = m_pSight->getPosition();
  eng::Vec2 aim = sight;
  // The sight lies in this layer's space while the hit is given in the background's, so the point
  // goes through world space. Without a background it stays in layer coordinates.
  if (m_pBgSprite) aim = m_pBgSprite->convertToNodeSpace(convertToWorldSpace(sight));

  // Only the effect scatters; the hit point stays on the sight.
  eng::Vec2 effect = sight;
  if (id != 7) {
    const int mx = jitterMagnitude(m_nFireRepeat), my = jitterMagnitude(m_nFireRepeat);
    // An even draw gives +m; an odd one gives minus m rounded up to an even number: m = 5 becomes
    // -2 * (5 - 2) = -6, m = 4 becomes -4.
    auto offset = [](int m) { return draw() % 2 == 1 ? -2 * (m - m / 2) : m; };
    // Separate statements fix the order of the random draws; as constructor arguments their order
    // would be unspecified.
    const int ox = offset(mx);
    const int oy = offset(my);
    effect = sight + eng::Vec2(static_cast<float>(ox), static_cast<float>(oy));
  }
  showImpact(id, effect);
  shoot_monster(static_cast<int>(aim.x), static_cast<int>(aim.y), id);
}

// Picks the first band whose upTo is not below n, so the rows must stay in ascending order. For n
// = 4 that is {5, 4, 4}, giving 4 to 7; past 39 the result is 4 to 33.
int HelloWorld::jitterMagnitude(int n) {
  struct Band {
    int upTo, base, spread;
  };
  static constexpr Band kBands[] = {{1, 2, 2},   {3, 2, 4},   {5, 4, 4},   {7, 4, 6},   {9, 4, 8},  {14, 4, 10},
                                    {19, 4, 12}, {24, 4, 15}, {29, 4, 17}, {34, 4, 20}, {39, 4, 25}};
  if (n == -1) return 0;
  for (const Band& b : kBands)
    if (n <= b.upTo) return b.base + static_cast<int>(draw() % b.spread);
  return 4 + static_cast<int>(draw() % 30);
}

const char* HelloWorld::shotSound(int id) {
  switch (id) {
    case 0:
      return "weapon/shoot/EFF_Weapon_Att_M4A1";
    case 1:
    case 9:
      return "weapon/shoot/EFF_Weapon_Att_AK47";
    case 2:
    case 7:
      return "weapon/shoot/EFF_Weapon_Att_Minigun";
    case 4:
      return "weapon/shoot/EFF_Weapon_Att_CZ700";
    case 5:
      return "weapon/shoot/EFF_Weapon_Att_Nailgun";
    case 6:
    case 8:
      return "weapon/shoot/EFF_Weapon_Att_Launcher";
    default:
      return "weapon/shoot/EFF_Weapon_Att_Colt";
  }
}

void HelloWorld::throwEmptyCase(int id) {
  const bool shell = isSpecialWeapon(id);
  // The strip is the same for every shot: made at the first, then shared.
  eng::Animation*& frames = m_pCaseStrips[shell ? 1 : 0];
  if (!frames) {
    frames = shell ? stripAnimation("playscene_ui/atlas_empty_cartridge_shell.png", 20, 20, 200, 0.03f)
                   : stripAnimation("playscene_ui/atlas_empty_cartridge_bullet.png", 20, 14, 140, 0.03f);
    // m_pCaseStrips holds plain pointers, so this extra reference is what keeps the strip alive
    // between shots.
    frames->retain();
  }
  eng::Sprite* piece = eng::Sprite::createWithSpriteFrame(frames->getFrames().front());
  piece->setPosition(450, 50);
  addChild(piece, 21, kTagShellCase);
  static constexpr int kDx[] = {120, 110, 100, 90, 80};
  static constexpr int kDy[] = {0, 10, 20, -10, -20};
  const int dx = kDx[draw() % 5];
  const int dy = kDy[draw() % 5];
  piece->runAction(eng::Animate::create(frames));
  // The flight takes 0.5 s and the 20 frames of 0.03 s take 0.6 s, so the callback comes before
  // the strip has run out.
  piece->runAction(
      eng::Sequence::create({eng::MoveBy::create(0.5f, eng::Vec2(static_cast<float>(dx), static_cast<float>(dy))),
                             eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::gunEndCallBack))}));
}

void HelloWorld::shakeLayer() {
  // A height other than 0 means the layer is already displaced, so it snaps back instead of adding
  // another offset on top.
  if (getPositionY() != 0) {
    setPosition(0, 0);
    return;
  }
  runAction(eng::Sequence::create(
      {eng::MoveBy::create(0.02f, eng::Vec2(2, 2)), eng::MoveTo::create(0.02f, eng::Vec2(0, 0))}));
}

void HelloWorld::showImpact(int id, const eng::Vec2& at) {
  if (id == 7) {
    eng::Sprite* shot = eng::Sprite::create("playscene_ui/ubershot/shot_1.png");
    shot->setPosition(at);
    addChild(shot, 20, kTagUberShot);
    eng::Animation* a = eng::Animation::create();
    a->addSpriteFrameWithFile("playscene_ui/ubershot/shot_1.png");
    a->addSpriteFrameWithFile("playscene_ui/ubershot/shot_2.png");
    a->setDelayPerUnit(0.005f);
    shot->runAction(eng::Sequence::create(
        {eng::Animate::create(a), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackSprUberEffectRemove))}));
    if (m_pUberOverlay) {
      // A quick second shot restarts the flash at full length: 0.2 s held, then 0.4 s fading.
      m_pUberOverlay->stopAllActions();
      m_pUberOverlay->setVisible(true);
      m_pUberOverlay->runAction(
          eng::Sequence::create({eng::FadeIn::create(0), eng::DelayTime::create(0.2f), eng::FadeOut::create(0.4f)}));
    }
    return;
  }
  if (id == 6) {
    eng::Sprite* boom = eng::Sprite::create("playscene_ui/u_tan/atlas_ground_explosion_eff-1.png");
    boom->setPosition(at.x, at.y + 35);
    addChild(boom, 2, kTagGroundBlast);
    auto* frames =
        eng::Animation::createWithFiles("playscene_ui/u_tan/atlas_ground_explosion_eff-%d.png", 1, 15, 0.04f);
    boom->runAction(eng::Sequence::create(
        {eng::Animate::create(frames),
         eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::gunEndCallBack))}));
    return;
  }
  if (id == 8) {
    burst(this, at + eng::Vec2(-5, 0));
    burst(this, at + eng::Vec2(5, 0));
    return;
  }
  burst(this, at);
}

void HelloWorld::GunReady(float) {
  m_bGunReady = true;
  unschedule(ENG_TIMER(HelloWorld::GunReady));
}

void HelloWorld::tutorial_step3_tick(float) {
  unschedule(ENG_TIMER(HelloWorld::tutorial_step3_tick));
  removeChildByTag(20001);
  removeChildByTag(20011);
  // Sets the page again, whatever it has become in the three seconds since the press.
  m_nDoctorPage = 20002;
  runDoctor(m_nDoctorPage);
}
