// Stand-in creators that let a play run until the factory is built.
#include "battle/HelloWorld.h"

#include "core/GameApp.h"
#include "enemies/CCObjectMonsterNormalZom.h"

// Until the real creators land every one of them makes a plain walker with the
// creation contract, so a play spawns and walks.
namespace {

void makePlainWalker(HelloWorld* self, int x, int y, int id) {
  GameApp* app = GameApp::shared();
  const int key = ++self->m_nKeyCounter;
  const ST_ZOMBIE_INFO* row = app ? app->GetZombieInfo(id) : nullptr;
  if (!row || !self->m_pBgSprite) return;
  auto* z = CCObjectMonster::make<CCObjectMonsterNormalZom>(eng::Vec2(x, y));
  z->setZombie(row->nDamage, row->nAttackTime, row->nHp, row->nDefence, static_cast<float>(row->nWalkTime),
               row->nReward, row->nExtra);
  z->setStartX(x);
  z->setStartY(y);
  z->setEndX(750);
  z->setEndY(y);
  z->setKey(key);
  z->setGameLevel(self->m_nGameLevel);
  z->setMode(app->m_nStageSel[6], self->m_nHeadMode, self->m_nHpMode, self->m_nFourthMode);
  z->addToField(self->m_pBgSprite, y);
  z->start_go_monster();
}

}  // namespace

void HelloWorld::createMonsterNormalXY(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterTypeA(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterTypeB(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterTypeC(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterTypeD(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterTypeE(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterGirl(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterCrazy(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterSwatXY(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterSwatCarXY(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterThief(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterGoldThief(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterDona(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterRay(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterSwimDuck(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterWaterSki(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterFlyKite(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterFlyZom(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterGass(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterFaster(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterWorkMan(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterCart(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterSahara(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterMiniBoss1(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterMiniBoss2(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterBoss1(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterBoss2(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createMonsterBoss3(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createBogup_1(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createBogup_2(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createBogup_3(int, int, int) {}
void HelloWorld::createBogupBox(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::createFriend(int x, int y, int id) { makePlainWalker(this, x, y, id); }
void HelloWorld::summonMonsterSwat(float x, float y, int id) { makePlainWalker(this, static_cast<int>(x), static_cast<int>(y), id); }
void HelloWorld::summonMonsterGirl(float x, float y, int id) { makePlainWalker(this, static_cast<int>(x), static_cast<int>(y), id); }
void HelloWorld::summonMonsterNormalXY(float x, float y, int id) { makePlainWalker(this, static_cast<int>(x), static_cast<int>(y), id); }

void HelloWorld::spawnWarpWalker() {}

void HelloWorld::runUberTick(float) { unschedule(ENG_TIMER(HelloWorld::runUberTick)); }
