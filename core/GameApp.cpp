#include "core/GameApp.h"

#include "core/TavJniUse.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"

GameApp* g_pGameApp = nullptr;
int g_nLanguage = 0;

GameApp* GameApp::shared() { return static_cast<GameApp*>(eng::Application::shared()); }

GameApp::GameApp() {
  g_pGameApp = this;
  // Every protected value already holds 0 or false.
  m_bFacebookMode = false;
  m_bFacebookRequested = 0;
  m_bGuestChosen = 0;

  g_pLoginSock = new CMobileSocket(300);
  g_pLoginSock->InitBufferSize(8192);
  g_pLoginSock->InitWinsock();
  g_pLoginData = new CLoginData();
  g_pLoginData->init();

  m_nMyStageRank = 99;
  for (auto& list : g_vtRanker) list.clear();
  for (auto& list : m_vtStage) list.clear();
  for (auto& list : m_vtStarInfo) list.clear();
  m_vtWeaponInfo.clear();
  m_vtItemInfo.clear();

  if (LoadWeaponInfo()) {
    g_nLanguage = TavJniUse::getLanguage();
    m_bConsumeOk = 0;
    m_strConsumeResult.clear();
    m_nPaymentState = 0;
  }
}

GameApp::~GameApp() {
  for (auto& list : m_vtStage) list.clear();
  for (auto& list : m_vtStarInfo) list.clear();
  for (auto& list : m_vtCharge) list.clear();
  m_vtWeaponInfo.clear();
  m_vtZombieInfo.clear();
  m_vtItemInfo.clear();
  m_vtText.clear();
  for (auto& list : g_vtRanker) list.clear();
  // ReleaseAll deletes the game socket too; null it so it is deleted once.
  delete g_pGameSock;
  g_pGameSock = nullptr;
  ClearMail();
  ReleaseAll();
  if (g_pGameApp == this) g_pGameApp = nullptr;
}

void GameApp::ClearMail() {
  for (auto& mail : m_vtMail) {
    delete[] mail.pText1;
    delete[] mail.pText2;
  }
  m_vtMail.clear();
}

void GameApp::ReleaseAll() {
  eng::log("ReleaseAll()");
  for (CMobileSocket** sock : {&g_pLoginSock, &g_pGameSock}) {
    if (*sock) {
      (*sock)->TermWinsock();
      delete *sock;
      *sock = nullptr;
    }
  }
  delete g_pLoginData;
  g_pLoginData = nullptr;
  delete g_pGameData;
  g_pGameData = nullptr;
}

void GameApp::cJavaExit() { eng::Director::shared().end(); }

void GameApp::loadInterstitialAds() { TavJniUse::callLoadInterstitialAds(); }
void GameApp::displayInterstitial() { TavJniUse::callDisplayInterstitial(); }

void GameApp::SelfTick(float) {
  if (m_nTicket < 5 && m_nTicketTimer > 0) --m_nTicketTimer;
}

void GameApp::addBulletNewHttpRequestCompleted() {
  m_nTicket = 5;
  m_nTicketTimer = 1800;
}
