// The start button: play energy checked on the device, the server's consent (2/4), the
// carried items and the road into the battle.
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreRequests.h"
#include "shop/StoreText.h"

namespace {

constexpr int kTextNoEnergy = 41;
constexpr int kPopupZ = 2000000;

// Without an app the cost falls back to 1. The check on the button press and the deduction before
// the battle both read this value, so the selected stage must not change between them.
int stageCost() {
  GameApp* app = GameApp::shared();
  return app ? static_cast<int>(app->m_nStageSel[StageSel::kCost]) : 1;
}

}  // namespace

// Refills the carried items from the owned counts without reducing those counts. Types 0 to 3 keep
// their index and type 9 has a slot of its own. In stage mode both warps stay 0, because the array
// is cleared first. Owning types 7 and 8 together gives kWarp11 = 0 and kWarp17 = 1.
void CCSceneStore::fillPlayItems(bool stageMode) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  auto count = [app](int type) { return static_cast<int>(app->m_nUserData[store::itemEntry(type)]); };
  for (auto& v : app->m_nPlayItem) v = 0;
  for (int type = 0; type <= 3; ++type) app->m_nPlayItem[type] = count(type);
  app->m_nPlayItem[PlayItem::kItem9] = count(9);
  if (!stageMode) {
    // The two warps exclude each other: the farther one wins.
    app->m_nPlayItem[PlayItem::kWarp11] = count(7) > 0 && count(8) <= 0 ? 1 : 0;
    app->m_nPlayItem[PlayItem::kWarp17] = count(8) > 0 ? 1 : 0;
  }
}

// Puts up the waiting screen before it decides anything: too little energy leads to
// showStartAsk(), otherwise the request goes out. UIButtonStartCallback1 recognises an awaited
// answer by the overlay tag set here.
void CCSceneStore::UIButtonStartCallback(eng::Ref*) {
  eng::log("UIButtonStartCallback");
  if (m_bPopupOpen) return;
  GameApp* app = GameApp::shared();
  if (!app) return;
  lock();
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, 1000010, kTagWaitOverlay);
  eng::Sprite* bg = eng::Sprite::create("store/popup/store_null_bg.png");
  bg->setPosition(c);
  addChild(bg, 1000010, kTagWaitBackground);

  const bool stage = app->m_bStageMode;
  // A stage costing 3 passes with exactly 3 tickets (3 - 3 >= 0) and fails with 2; outside stage
  // mode one ticket is enough.
  const bool enough = stage ? app->m_nTicket - stageCost() >= 0 : app->m_nTicket > 0;
  if (!enough) {
    showStartAsk();
    return;
  }
  placeLoadingIcon(stage);
  if (!store::sendGameStart(stage ? 1 : 0)) {
    // Nothing will answer: the shop does not wait for it.
    eng::log("CCSceneStore: the game start was not sent");
    removeLoadingIcon();
    removeWaitingScreen();
    unlock();
  }
}

// Draws the question above the waiting screen, which stays in place. Keeping the menu in
// m_pStartPopupMenu also makes UIButtonStartCallback1 drop any answer that arrives while the
// question is open.
void CCSceneStore::showStartAsk() {
  GameApp* app = GameApp::shared();
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* frame = eng::Sprite::create(kPopupAlertFrame);
  frame->setPosition(240, 160);
  addChild(frame, kPopupZ, kTagStartAskFrame);
  eng::Label* text = eng::Label::create(store::plainText(app ? app->GetTextData(kTextNoEnergy) : ""), "Arial", 12);
  text->setColor(eng::Color3B{255, 255, 255});
  text->setPosition(240, c.y + 17);
  addChild(text, kPopupZ, kTagStartAskText);
  auto* cancel = eng::MenuItemImage::create(kPopupCancelNormal, kPopupCancelPushed, this,
                                            ENG_MENU(CCSceneStore::ClosebuybullietCallback));
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this,
                                        ENG_MENU(CCSceneStore::buybullietCallback));
  for (auto* b : {cancel, ok}) b->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // The buttons are anchored at their centres, so taking off half their size fixes their edges:
  // the right edges lie at c.x - 8 and c.x + 112 and both tops at c.y - 20, whatever the picture
  // size.
  cancel->setPosition(c.x - 8 - cancel->getContentSize().width / 2, c.y - cancel->getContentSize().height / 2 - 20);
  ok->setPosition(c.x + 112 - ok->getContentSize().width / 2, c.y - ok->getContentSize().height / 2 - 20);
  m_pStartPopupMenu = eng::Menu::create({cancel, ok});
  m_pStartPopupMenu->setPosition(0, 0);
  addChild(m_pStartPopupMenu, kPopupZ, kTagStartAskMenu);
}

void CCSceneStore::showStartRefusal() {
  GameApp* app = GameApp::shared();
  const PopupIds ids{kPopupZ, kPopupZ, -1, kTagStartRefusalFrame, kTagStartRefusalText, kTagStartRefusalMenu};
  showAlertPopup(this, store::plainText(app ? app->GetTextData(kTextNoEnergy) : ""), this,
                 ENG_MENU(CCSceneStore::buybullietCallback), ids, false);
  m_pStartPopupMenu = dynamic_cast<eng::Menu*>(getChildByTag(kTagStartRefusalMenu));
}

void CCSceneStore::UIButtonStartCallback1(int result) {
  GameApp* app = GameApp::shared();
  // An answer the shop did not ask for (no waiting screen) changes nothing here.
  if (!app || !getChildByTag(kTagWaitOverlay) || m_pStartPopupMenu) {
    eng::log("CCSceneStore: game start answer %d without a request", result);
    return;
  }
  // A repeated answer during the one-second move would otherwise queue a second callback and take
  // the energy twice.
  if (getChildByTag(kTagSpend)) return;  // already on its way into the battle
  if (result != 1) {
    removeLoadingIcon();
    showStartRefusal();
    return;
  }
  removeLoadingIcon();
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* spend = eng::Sprite::create(app->m_bStageMode ? "shop/minus_1.png" : "shop/minus.png");
  spend->setAnchorPoint(eng::Vec2(0, 0.5f));
  spend->setPosition(c.x + 49, c.y - 80);
  addChild(spend, kPopupZ, kTagSpend);
  // The battle starts from the callback at the end of this sequence, so the sprite has to stay in
  // the scene until its move is over.
  spend->runAction(eng::Sequence::create({eng::MoveBy::create(1.0f, eng::Vec2(0, 8)),
                                          eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::callbackStartGame))}));
}

void CCSceneStore::callbackStartGame(eng::Node* sender) { runGameBulletOnNewHttpRequestCompleted(sender, nullptr); }

void CCSceneStore::runGameBulletOnNewHttpRequestCompleted(eng::Node*, void*) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  const bool stage = app->m_bStageMode;
  removeLoadingIcon();
  fillPlayItems(stage);
  if (!stage) {
    app->m_bFriendMagazine = false;
    app->m_strFriendMagazine.clear();
  }
  // Tested before the deduction: going from 5 to 4 sets the timer, while a start from 4 leaves it
  // as it is.
  if (app->m_nTicket == 5) app->m_nTicketTimer = 1800;
  const int cost = stage ? stageCost() : 1;
  const int left = app->m_nTicket - cost;
  // The count may have changed since the button was pressed, so it is clamped: 2 tickets less a
  // cost of 3 gives 0, not -1.
  app->m_nTicket = left < 0 ? 0 : left;
  StopSoundBack();
  road::goTo(road::SceneId::Battle);
}
