#pragma once
// Base of every battlefield object: the operations the battle drives, the shared
// state it reads, the creation contract and the notifications the family posts.
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

// Posted by pointer with "DieMonsterSelfCCNpc" (and, x and y only, "DieGassMonsterCCNpc").
struct DieMonsterInfo {
  int32_t bonus;
  int32_t headshot;
  int32_t x;
  int32_t y;
  int32_t snooper_count;
  int32_t score;
  int32_t type;
  int32_t gunType;
};
static_assert(sizeof(DieMonsterInfo) == 32);

// Posted by pointer with "AttDuckNpc" and "AttMudNpc".
struct DuckAttackInfo {
  float x;
  float y;
  int32_t count;
  int32_t tag;
};
static_assert(sizeof(DuckAttackInfo) == 16);

// Kind codes (m_nKind) of the 34 classes.
namespace MonsterKind {
constexpr int NormalZom = 5, TypeA = 50, TypeB = 51, TypeC = 52, TypeD = 53, TypeE = 35;
constexpr int Girl = 72, SaharaZom = 63, CartZom = 31, WorkManZom = 30, FasterZom = 29, GassZom = 9;
constexpr int Dona = 32, Ray = 33, Thief = 8, GoldThief = 34, Swat1 = 62, SwatCar = 6, Crazy = 71;
constexpr int SwimDuck = 10, WaterSki = 12, FlyKite = 11, FlyZom = 13;
constexpr int Boss1 = 24, Boss2 = 25, MiniBoss1 = 26, MiniBoss2 = 27, Boss3 = 28;
constexpr int Bogup1 = 991, Bogup2 = 992, Bogup3 = 994, GoldFirst = 996, GoldLast = 999;
constexpr int BogupBox = 888, Firend = 993;
}  // namespace MonsterKind

class CCObjectMonster : public eng::Node {
 public:
  static constexpr int kTagBase = 100000;
  static constexpr int kZBase = 1101;
  static constexpr int kGoldZBase = 1151;
  static constexpr int kAuraTag = 999;
  static constexpr int kTextSize = 256;  // text and record payloads live in buffers of this size

  // Shared state, in declared order; the battle reads a few of these, writes none.
  int m_nSkin = 0;
  int m_nSummonX = 0;
  int m_nStartX = 0;
  int m_nStartY = 0;
  int m_nEndX = 0;
  int m_nEndY = 0;
  int m_nColourMode = 0;
  int m_nHeadMode = 0;
  int m_nHpMode = 0;
  int m_nKey = 0;
  int m_nKind = 0;
  bool m_bDead = false;
  int m_nDamage = 0;
  int m_nAttackInterval = 0;
  int m_nHp = 0;
  int m_nMaxHp = 0;
  int m_nDefence = 0;
  float m_fWalkTime = 0;
  int m_nReward = 0;
  std::string m_strText;
  float m_fPosX = 0;
  float m_fStep = 0;
  bool m_bDarkArmour = false;
  eng::Sprite* m_pBody = nullptr;

  // Creation: construct, autorelease, then initWith.
  template <class T>
  static T* make(const eng::Vec2& at) {
    T* obj = new T();
    obj->autorelease();
    obj->initWith(at);
    return obj;
  }
  virtual void initWith(const eng::Vec2& at) = 0;

  static int tagForKey(int key) { return key + kTagBase; }
  static int zOrderForY(int y) { return kZBase - y; }
  // Step 8 of the creation contract: child of the battlefield node, z 1101 - y, tag key + 100000.
  void addToField(eng::Node* field, int y, int zBase = kZBase);

  // A live object of class T under the battlefield node, by key; nullptr when absent,
  // of another class or dead.
  template <class T>
  static T* findLive(const eng::Node* field, int key) {
    T* obj = field ? dynamic_cast<T*>(field->getChildByTag(tagForKey(key))) : nullptr;
    return obj && !obj->m_bDead ? obj : nullptr;
  }

  // --- the 41 operations, in slot order; empty unless a class gives them a body ---
  virtual void setGameLevel(int) {}
  virtual void runZomAni() {}
  virtual void setZombie(int, int, int, int, float, int, int) {}
  virtual void setMode(int, int, int, int) {}
  virtual void setStartX(int) {}
  virtual void setSummonX(int) {}
  virtual void setStartY(int) {}
  virtual void setEndX(int) {}
  virtual void setEndY(int) {}
  virtual void setKey(int) {}
  virtual void start_go_monster() {}
  virtual void DelayTimeEndCallBack(eng::Node*) {}
  virtual void start_go_MonsterEndCallBack(eng::Node*) {}
  virtual void MonsterDieEndCallBack(eng::Node*) {}
  virtual void damageNpc(int /*damage*/, int /*bonus*/, int /*headshot*/, int /*gunType*/,
                         int /*snooperCount*/) {}
  virtual void dieSelf(int /*bonus*/, int /*headshot*/, int /*dx*/, int /*dy*/, int /*snooperCount*/,
                       int /*gunType*/) {}
  virtual void attSoundTick(float) {}
  virtual void attTick(float) {}
  virtual void removeSelfTick(float) {}
  virtual void createSwatZomTick(float) {}
  virtual void AttSwatCarTick(float) {}
  virtual void start_now_monster() {}
  virtual void pauseZombie() {}
  virtual void resumeZombie() {}
  virtual void summon_start_go_monsterEndCallBack(eng::Node*) {}
  virtual void summon_start_go_monster() {}
  virtual void removeTick(float) {}
  virtual void waitZomEndCallBack(eng::Node*) {}
  virtual void waitZom(float) {}
  virtual void dealySpeed(float) {}
  virtual void summon_monsterEndCallBack(eng::Node*) {}
  virtual void summon_monster() {}
  virtual void snoop_monster() {}
  virtual void snoop_monsterEndCallBack(eng::Node*) {}
  virtual void att_monsterEndCallBack(eng::Node*) {}
  virtual void att_lightning_monster() {}
  virtual void start_snoop_monster_MonsterEndCallBack(eng::Node*) {}
  virtual void MonsterRealDieEndCallBack(eng::Node*) {}
  virtual void setType(int) {}
  virtual void onNewHttpRequestCompleted(eng::Node*, void*) {}
  virtual void setURL(const char*) {}

  const char* className() const override { return "CCObjectMonster"; }
  // Leaving the scene must not pause the object's own timers and actions; removal
  // with clean-up stops them.
  void onExit() override {}

 protected:
  CCObjectMonster() = default;

  // The fields every initWith sets: kind, modes and flags cleared, hidden body from
  // the first picture, node at the point.
  void initCommon(int kind, const std::string& firstPicture, const eng::Vec2& at);

  // Notifications, with the texts and payloads the battle expects.
  void postKeyText(const char* name) const;                                  // "[{ \"key\" : \"%d\" }] "
  void postNumberText(const char* name, int value) const;                    // "%d"
  void postRecord(const char* name, const void* record, size_t size) const;  // in a zeroed 256-byte buffer
  void postRemove() const;  // "removeCCNpc" with the key as the payload value
  void postDamage() const { postNumberText("damage10BTG", m_nDamage); }

  void stopBodyAndNode();       // actions only
  void stopAllOfBodyAndNode();  // actions and timers
};
