/*
 * Builds and tears down the application object that holds the state shared by scenes, and forwards
 * exit and ad calls. Link code is reached through optional hooks, each tested before it is called.
 * The ranker lists are globals outside the object, so both constructor and destructor clear them.
 */
#include "core/GameApp.h"

#include "core/LinkHooks.h"
#include "core/RankerLists.h"
#include "core/TavJniUse.h"
#include "engine/Director.h"
#include "engine/Log.h"

GameApp* g_pGameApp = nullptr;
int g_nLanguage = 0;

GameApp* GameApp::shared() { return static_cast<GameApp*>(eng::Application::shared()); }

GameApp::GameApp() {
  g_pGameApp = this;
  // Every protected value already holds 0 or false.
  m_bFacebookMode = false;
  m_bFacebookRequested = 0;
  m_bGuestChosen = 0;

  if (GetLinkHooks().open) GetLinkHooks().open();

  m_nMyStageRank = 99;
  for (auto& list : g_vtRanker) list.clear();
  for (auto& list : m_vtStage) list.clear();
  for (auto& list : m_vtStarInfo) list.clear();
  m_vtWeaponInfo.clear();
  m_vtItemInfo.clear();

  // When the weapon table fails to load, the language is not asked for and g_nLanguage keeps its
  // value.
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
  if (GetLinkHooks().dropGameSocket) GetLinkHooks().dropGameSocket();
  ClearMail();
  ReleaseAll();
  // Leaves the pointer alone if another instance has taken it over since.
  if (g_pGameApp == this) g_pGameApp = nullptr;
}

void GameApp::ClearMail() {
  // The mail texts are raw arrays owned by this list; clearing it without these deletes would leak
  // them.
  for (auto& mail : m_vtMail) {
    delete[] mail.pText1;
    delete[] mail.pText2;
  }
  m_vtMail.clear();
}

void GameApp::ReleaseAll() {
  eng::log("ReleaseAll()");
  if (GetLinkHooks().releaseAll) GetLinkHooks().releaseAll();
}

void GameApp::cJavaExit() { eng::Director::shared().end(); }

void GameApp::loadInterstitialAds() { TavJniUse::callLoadInterstitialAds(); }
void GameApp::displayInterstitial() { TavJniUse::callDisplayInterstitial(); }

void GameApp::SelfTick(float) {
  // Stops at 0 and leaves m_nTicket unchanged.
  if (m_nTicket < 5 && m_nTicketTimer > 0) --m_nTicketTimer;
}

void GameApp::addBulletNewHttpRequestCompleted() {
  m_nTicket = 5;
  m_nTicketTimer = 1800;
}
