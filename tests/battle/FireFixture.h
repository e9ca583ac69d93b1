#pragma once
// The battle fixture's stage play (world 1, stage 2: no story, no guide) with a known
// weapon table, and standing objects put on the battlefield by kind.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/HelloWorld.h"
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

// A battlefield object of any kind that only records the damage it is handed.
class ProbeObject : public CCObjectMonster {
 public:
  struct Hit {
    int damage, bonus, head, gunType;
  };
  void initWith(const eng::Vec2& at) override { setPosition(at); }
  void damageNpc(int damage, int bonus, int head, int gunType, int) override {
    hits.push_back({damage, bonus, head, gunType});
  }
  std::vector<Hit> hits;
};

struct WeaponRow {
  int power = 10;
  float fireSpeed = 0.1f;
  float reloadTime = 0.7f;
  int magazine = 30;
  int fireCount = 3;
  int bonus = 0;
};

class FireFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    app().m_nUserData[UserData::kDropModulus] = 100;
    setWeapons({});
    play.equipped = {0, 3};
  }

  // Every weapon gets a level-0 record; `rows` overrides single weapons.
  void setWeapons(const std::vector<std::pair<int, WeaponRow>>& rows) {
    GameApp& a = app();
    a.m_vtWeaponInfo.clear();
    for (int id = 0; id < 13; ++id) {
      WeaponRow w;
      for (const auto& r : rows)
        if (r.first == id) w = r.second;
      ST_WEAPON_INFO rec{};
      rec.nWeaponId = static_cast<uint8_t>(id);
      rec.nLevel = 0;
      rec.nPower = static_cast<uint8_t>(w.power);
      rec.fFireSpeed = w.fireSpeed;
      rec.fReloadTime = w.reloadTime;
      rec.nMagazine = static_cast<uint8_t>(w.magazine);
      rec.nFireCount = w.fireCount;
      rec.nBonus = static_cast<uint8_t>(w.bonus);
      a.m_vtWeaponInfo.push_back(rec);
    }
  }
  void equip(std::initializer_list<int> ids) { play.equipped = ids; }

  HelloWorld* start() {
    layer = enterAndSetUp(play);
    step();
    return layer;
  }

  // An object standing at (x, y) on the battlefield, keyed like a spawned one.
  template <class T = ProbeObject>
  T* put(int kind, float x, float y) {
    T* obj = CCObjectMonster::make<T>(eng::Vec2(x, y));
    obj->m_nKind = kind;
    obj->m_nKey = ++layer->m_nKeyCounter;
    obj->addToField(layer->m_pBgSprite, static_cast<int>(y));
    return obj;
  }

  // The sight at a layer point, and the field point a shot from there aims at.
  void aimAt(float x, float y) { layer->m_pSight->setPosition(x, y); }

  size_t played(const std::string& sound) const {
    const std::string call = "playEffect sound/" + sound + ".ogg";
    return static_cast<size_t>(std::count(audioCalls().begin(), audioCalls().end(), call));
  }

  std::vector<eng::Node*> layerChildren(int tag) const {
    std::vector<eng::Node*> out;
    for (eng::Node* n : layer->getChildren())
      if (n->getTag() == tag) out.push_back(n);
    return out;
  }

  Play play;
  HelloWorld* layer = nullptr;
};
