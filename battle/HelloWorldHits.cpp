// The hit test: a small bullet rectangle at the shot point against the body and head
// rectangles of every live object, and the hit picture at the sight.
#include <vector>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"
#include "enemies/CCObjectMonsterFlyKite.h"
#include "enemies/HitBoxes.h"

namespace {

eng::Rect place(const HitBox& b, const eng::Vec2& base) { return eng::Rect(base.x + b.dx, base.y + b.dy, b.w, b.h); }

}  // namespace

bool HelloWorld::bodyRect(int kind, bool smallSwatCar, const eng::Vec2& base, eng::Rect& out) {
  const KindHitBoxes* k = hitBoxesOf(kind);
  if (!k) return false;
  out = place(kind == MonsterKind::SwatCar && smallSwatCar ? kSmallSwatCarBody : k->body, base);
  return true;
}

bool HelloWorld::headRect(int kind, const eng::Vec2& base, eng::Rect& out) {
  const KindHitBoxes* k = hitBoxesOf(kind);
  if (!k || !k->hasHead) return false;
  out = place(k->head, base);
  return true;
}

eng::Rect HelloWorld::bulletRect(int gunType, float x, float y) {
  switch (gunType) {
    case 6:
    case 8:
    case 999:
      return eng::Rect(x + 5, y + 10, 60, 30);
    case 5:
      return eng::Rect(x + 40, y - 15 + 45, 20, 0);
    default:
      return eng::Rect(x + 20, y + 25, 20, 0);
  }
}

bool HelloWorld::shotGoesOn(int gunType, int kind) {
  switch (gunType) {
    case 3:
    case 7:
    case 11:
    case 12:
      return false;
    case 0:
    case 1:
    case 2:
    case 5:
    case 9:
    case 10:
      return kind == MonsterKind::TypeE;
    default:
      return true;
  }
}

void HelloWorld::shoot_monster(int x, int y, int gunType) {
  if (gunType != 999 && !weaponIdOk(gunType, "shoot_monster")) return;
  if (!m_pBgSprite) return;
  // The bound is fixed now: coins and drops that this shot creates are not hit by it.
  const int lastKey = m_nKeyCounter;
  const bool smallSwatCar = GameApp::shared()->m_nStageSel[StageSel::kKind] == 3;
  const eng::Rect bullet = bulletRect(gunType, static_cast<float>(x), static_cast<float>(y));
  // In creation (key) order. The field holds every object it lists; when a hit changes
  // the field (a kill's clean-up, a gold drop), the walk goes on after the hit one's tag
  // in the new list, never through a pointer the change may have freed.
  const std::vector<CCObjectMonster*>* objs = &m_fieldOrder.of(m_pBgSprite);
  unsigned seen = m_fieldOrder.stamp();
  size_t i = 0;
  while (i < objs->size()) {
    CCObjectMonster* obj = (*objs)[i++];
    const int tag = obj->getTag();
    if (tag - kTagEnemyBase > lastKey) break;
    if (obj->m_bDead) continue;
    if (!hitOne(obj, gunType, x, y, bullet, smallSwatCar)) return;
    objs = &m_fieldOrder.of(m_pBgSprite);
    if (m_fieldOrder.stamp() != seen) {
      seen = m_fieldOrder.stamp();
      i = m_fieldOrder.after(tag);
    }
  }
}

// Resolves one object against the bullet; true when the shot goes on to the next one.
bool HelloWorld::hitOne(CCObjectMonster* obj, int gunType, int x, int y, const eng::Rect& bullet, bool smallSwatCar) {
  const eng::Vec2 pos = obj->getPosition();
  const eng::Size size = obj->getContentSize();
  const eng::Vec2 base(static_cast<float>(pos.x - (size.width * 0.5) * 0.2), pos.y - size.height * 0.5f);
  eng::Rect body, head;
  const bool hasBody = bodyRect(obj->m_nKind, smallSwatCar, base, body);
  const bool hasHead = headRect(obj->m_nKind, base, head);
  const bool onHead = hasHead && bullet.intersects(head);
  if (!onHead && !(hasBody && bullet.intersects(body))) return true;
  eng::RefGuard keep(obj);  // its own clean-up may take it off the field mid-hit
  const int kind = obj->m_nKind;
  if (kind == MonsterKind::GoldThief) runGoldDrop(kind, static_cast<int>(pos.x + 17), static_cast<int>(pos.y + 88));
  auto* kite = kind == MonsterKind::FlyKite ? dynamic_cast<CCObjectMonsterFlyKite*>(obj) : nullptr;
  if (kite && kite->m_bFlying) {
    PlaySoundEffect("play/EFF_Zom_Damage_Kite");
  } else if (gunType == 999) {
    obj->damageNpc(999, 0, 0, 999, 0);
    damageGassMonster(x, y);
  } else {
    int damage = onHead ? 2 * m_nAttack[gunType] : static_cast<int>(m_nAttack[gunType]);
    if ((gunType == 3 || gunType == 4 || gunType == 5) && kind == MonsterKind::SwatCar) damage = damage * 30 / 100;
    damage += m_bUberShotOn ? 100 : 0;
    const eng::Vec2 sight = m_pSight ? m_pSight->getPosition() : eng::Vec2();
    damageLabel(onHead ? 1 : 0, static_cast<int>(sight.x), static_cast<int>(sight.y), damage,
                obj->m_bDarkArmour ? 1 : 0);
    obj->damageNpc(damage, m_nBonus[gunType], onHead ? 1 : 0, gunType, 0);
  }
  if (kind == MonsterKind::SwatCar) PlaySoundEffect("play/EFF_Zom_Damage_Kite");
  return shotGoesOn(gunType, kind);
}

void HelloWorld::damageLabel(int head, int x, int y, int, int dark) {
  const int gun = m_nGunType;
  const bool armourIgnored = gun == 3 || gun == 4 || gun == 5 || gun == 7 || gun == 11 || gun == 12 || gun == 99999;
  const bool miss = dark == 1 && !armourIgnored && !m_bUberShotOn;
  const char* picture = miss ? "playscene_ui/miss.png" : head ? "playscene_ui/hit_head.png" : "playscene_ui/hit.png";
  if (miss) {
    eng::Sprite* banner = eng::Sprite::create("playscene_ui/miss_msg.png");
    banner->setPosition(m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2 + 50);
    addChild(banner, 30, kTagMissBanner);
    banner->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.7f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::damageLabelCallback))}));
  }
  eng::Sprite* label = eng::Sprite::create(picture);
  label->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
  label->setPosition(head ? eng::Vec2(x + 4.0f, y + 10.0f) : eng::Vec2(x - 8.0f, y + 10.0f));
  label->setScale(head ? 0.65f : 0.85f);
  addChild(label, head ? 31 : 30, kTagHitLabel);
  label->runAction(eng::Sequence::create({eng::MoveBy::create(0.03f, eng::Vec2(0, 15)), eng::DelayTime::create(0.3f),
                                          eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::damageLabelCallback))}));
}

void HelloWorld::damageLabelCallback(eng::Node* sender) {
  if (sender) sender->removeFromParent();
}
