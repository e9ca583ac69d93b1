// The stage select's selection of a stage, its opening with medals and the start.
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"
#include "net/NetGlobals.h"
#include "stage/CCsceneStageScene.h"
#include "stage/StageIds.h"
#include "stage/StageText.h"

namespace {
constexpr int kNoStageRank = 99;  // the player has no place in a stage's ranking

// Message 3 with one stage code byte; false when there is no game server link.
bool sendStageRequest(uint8_t sub, int code) {
  if (!g_pGameSock) {
    eng::log("CCsceneStageScene: no game server link for 3/%d", sub);
    return false;
  }
  CPacket p;
  p.Create(3);
  p.SPacket<uint8_t>(sub);
  p.SPacket<uint8_t>(static_cast<uint8_t>(code));
  g_pGameSock->OnSendMsg(&p);
  eng::log("g_pGameSock->OnSendMsg(&p);");
  // Not sent on a link that is down: the wait then ends at the next poll.
  CRequestTracker::shared().expect(3, sub, kTagLobbyLayer);
  return true;
}
}  // namespace

void CCsceneStageScene::rememberStage(int code) {
  // Every world keeps the stage number alone, whatever way it was chosen.
  if (IsValidStageCode(code)) GameApp::shared()->m_nStageSel[StageSel::worldStage(StageWorldOf(code))] = StageNumberOf(code);
}

void CCsceneStageScene::selectedStage(int code) {
  GameApp* app = GameApp::shared();
  app->m_nStageSel[StageSel::kCode] = code;
  rememberStage(code);
  app->GameSaveData();
  const bool open = IsValidStageCode(code) &&
                    app->m_vtStage[code / 10].size() >= static_cast<size_t>(StageNumberOf(code));
  if (!open) {
    selectedStage1();
    return;
  }
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagStageMenu))) menu->setEnabled(false);
  if (!sendStageRequest(1, code)) {
    selectedStage1();  // nobody would answer: the page shows the last ranking
    return;
  }
  setLoadingShown(true);
}

void CCsceneStageScene::UIButtonSelectStageCallback(eng::Ref* sender) {
  if (m_bPopup) return;
  auto* item = dynamic_cast<eng::Node*>(sender);
  if (!item || !IsValidStageCode(item->getTag())) return;
  PlaySoundEffect(kPopupButtonSound);
  selectedStage(item->getTag());
}

void CCsceneStageScene::UIButtonStageBuyCllback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  m_bPopup = true;
  setLoadingShown(true);
  setTableTouch(false, false);
  setPageMenusEnabled(false);
  showConfirmPopup(this, StageText(stage_ids::kTextOpen), this, ENG_MENU(CCsceneStageScene::ClosePopUpCallback),
                   ENG_MENU(CCsceneStageScene::OkStageOpenPopUpCallBack), stage_ids::kOpenConfirm);
}

void CCsceneStageScene::OkStageOpenPopUpCallBack(eng::Ref*) {
  removePopup(this, stage_ids::kOpenConfirm);
  // The popup flag stays set and the menus off until the answer.
  if (!sendStageRequest(2, GameApp::shared()->m_nStageSel[StageSel::kCode])) ClosePopUpCallback(nullptr);
}

void CCsceneStageScene::BuyStageOnNewHttpRequestCompleted(const StageOpenAnswer& answer) {
  setLoadingShown(false);
  setTableTouch(true, false);
  setPageMenusEnabled(true);
  GameApp* app = GameApp::shared();
  switch (answer.result) {
    case 1: {
      // The second byte carries nothing: whatever was asked, the next stage is the one opened.
      app->m_nUserData[UserData::kMedals] = answer.medals;
      AppendOpenStage(app->m_vtStage, app->m_vtStarInfo);
      app->GameSaveData();
      road::goTo(road::SceneId::StageSelect);
      return;
    }
    case 2:
      prepareMessagePopup();
      showAlertPopup(this, StageText(stage_ids::kTextNoMedals), this, ENG_MENU(CCsceneStageScene::buymedalCallback),
                     popup_ids::kStageMessage, false);
      return;
    case 0:
      prepareMessagePopup();
      showAlertPopup(this, StageText(stage_ids::kTextOpenFailed), this,
                     ENG_MENU(CCsceneStageScene::ClosePopUpCallback), stage_ids::kOpenFailed, false);
      return;
    default:
      eng::log("CCsceneStageScene: stage opening result %d ignored", answer.result);
      m_bPopup = false;
      return;
  }
}

void CCsceneStageScene::onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) {
  if (id != 3 || (sub != 1 && sub != 2)) return;
  eng::log("CCsceneStageScene: request 3/%d failed (%s)", sub, requestFailureName(why));
  setLoadingShown(false);
  if (sub == 1) {
    g_vtRanker[2].clear();
    GameApp::shared()->m_nMyStageRank = kNoStageRank;
    selectedStage1();
  }
  prepareMessagePopup();
  showAlertPopup(this, StageText(kTextServerError), this, ENG_MENU(CCsceneStageScene::ClosePopUpCallback),
                 stage_ids::kOpenFailed, false);
}

void CCsceneStageScene::UIButtonStageStartCllback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  GameApp* app = GameApp::shared();
  if (!m_nSelectedOpen || !IsValidStageCode(app->m_nStageSel[StageSel::kCode])) return;
  const int ticket = app->m_nTicket;
  if (ticket != 0 && ticket >= m_nSelectedCost) {
    stage_stage_filenameSet();
    road::goTo(road::ShopMode::Stage);
    return;
  }
  prepareMessagePopup();
  showAlertPopup(this, StageText(stage_ids::kTextNoEnergy), this, ENG_MENU(CCsceneStageScene::buybullietCallback),
                 popup_ids::kStageMessage, false);
}

void CCsceneStageScene::UIButtonStageNotStartCllback(eng::Ref*) {}
