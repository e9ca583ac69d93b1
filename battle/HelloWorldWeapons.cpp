// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

#include <algorithm>

#include "core/GameApp.h"

namespace {

// The record of a weapon at a level the server reported: the level is clamped to the
// table's range, and a level without a record falls back to the highest one present.
const ST_WEAPON_INFO* weaponRecord(int id, int level) {
  GameApp* app = GameApp::shared();
  if (!app) return nullptr;
  int top = -1;
  for (const auto& r : app->m_vtWeaponInfo)
    if (r.nWeaponId == id) top = std::max(top, static_cast<int>(r.nLevel));
  if (top < 0) {
    eng::log("HelloWorld: no weapon record for weapon %d", id);
    return nullptr;
  }
  int want = std::clamp(level, 0, top);
  if (const ST_WEAPON_INFO* r = app->GetWeaponInfo(id, want)) return r;
  eng::log("HelloWorld: weapon %d has no level %d, using level %d", id, want, top);
  return app->GetWeaponInfo(id, top);
}

int weaponLevel(int row, int id) {
  GameApp* app = GameApp::shared();
  return app ? static_cast<int>(app->m_nWeaponState[row][id]) : 0;
}

}  // namespace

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
    m_nBullets[id] = static_cast<int>(m_nMagazine[id]);
  }
  m_nMagazine[7] = 100;
  m_nBullets[7] = 100;
}
void HelloWorld::sliderEnded(eng::Ref*) {}
void HelloWorld::sliderWeaponChange() {}
void HelloWorld::changeWeapon() {}
void HelloWorld::gunBulletReload() {}
void HelloWorld::ReloadAni() {}
void HelloWorld::reloadGunBulletTick(float) {}
void HelloWorld::magazine_visble_true() {}
void HelloWorld::magazine_visble_false() {}
void HelloWorld::sprReloadCallBack(eng::Node*) {}
void HelloWorld::gunEndCallBack(eng::Node*) {}
void HelloWorld::gunType5EndCallBack(eng::Node*) {}
void HelloWorld::sprGunShowImgEndCallBack(eng::Node*) {}
void HelloWorld::gunEndScaleCallBack(eng::Node*) {}
bool HelloWorld::touchBegan(const eng::Vec2&) {
  return false;
}
void HelloWorld::touchMoved(const eng::Vec2&) {}
void HelloWorld::touchEnded(const eng::Vec2&) {}
