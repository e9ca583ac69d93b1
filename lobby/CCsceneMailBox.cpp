/*
 * Lists the player's gifts and collects them one at a time or all together. `onEnter` asks for the
 * list, the `recv` timer polls the server, and `onNewHttpRequestCompleted` builds the table from
 * the mail held in `GameApp`. A collect first locks the page with `enterBusy`, then sends its
 * request; its answer or failure shows a popup whose OK opens the mailbox anew, which also ends
 * the lock. Rows remember the mail id they were drawn for in `m_vtRowMailId`, because the shared
 * list can change under the page.
 */
#include "lobby/CCsceneMailBox.h"

#include <algorithm>
#include <cstring>

#include "core/BulletBar.h"
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TableCell.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/BlinkingLights.h"
#include "lobby/TableText.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CRequestTracker.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"

namespace {

constexpr int kTextCollected = 31;
constexpr int kTextFromGame = 32;
constexpr int kTextFrom = 84;
constexpr int kTextGiftLine = 85;
constexpr int kTextEmpty = 98;
// Higher than the page's menu at 2 and its table at 3, so the overlay and the loading icon of a
// collect cover both.
constexpr int kZBusy = 1000;

// How a gift's second line is worded: `name` and `unit` are text numbers for `TableText`, which
// are cast to `uint8_t` and so must stay below 256.
struct GiftKind {
  int name;
  int unit;
  bool amountShown;
};
GiftKind kindOf(uint8_t kind) {
  // Kind 3 is the one whose amount is left out. A kind not listed here still gets a line, with the
  // general name 81, instead of failing.
  switch (kind) {
    case 0: return {83, 82, true};
    case 1: return {77, 82, true};
    case 2: return {76, 82, true};
    case 3: return {79, 80, false};
    default: return {81, 82, true};
  }
}

// Mail requests the mailbox waits on; one not sent on a link that is down fails at the next poll.
void sendGame(CPacket& p, uint8_t sub) {
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
  // `sub` has to equal the first byte the caller wrote into the packet, 0 for the list and 1 for a
  // collect, since `onRequestFailed` tells the two apart by it.
  CRequestTracker::shared().expect(5, sub, kTagMailBoxLayer);
}

}  // namespace

eng::Scene* CCsceneMailBox::scene() { return eng::sceneWithLayer<CCsceneMailBox>(kTagLayer); }

CCsceneMailBox* CCsceneMailBox::create() {
  auto* layer = new CCsceneMailBox();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

CCsceneMailBox::~CCsceneMailBox() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCsceneMailBox::init() {
  m_nSeconds = 0;
  m_bBusy = false;
  startScene(this, kTagLayer);
  const eng::Director& d = eng::Director::shared();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();

  addSceneBackground(this, kTagBackground);
  BlinkingLights::add(this, true, this, ENG_CALLN(CCsceneMailBox::leftLight_EndBack),
                      ENG_CALLN(CCsceneMailBox::rightLight_EndBack));
  addSceneOverlay(this, kTagOverlay);
  addScenePopupFrame(this, "mail_box/popup_send_box_frame.png");

  loadDeviceInfo();
  m_pLoading = showLoadingIcon(this, 2, kLoadingIconTag);
  // Polls ten times a second from the start, before the list is asked for in `onEnter`. Until the
  // page is built, the player sees the frame with the loading icon.
  schedule(ENG_TIMER(CCsceneMailBox::recv), 0.1f);
  return true;
}

void CCsceneMailBox::onEnter() {
  eng::Layer::onEnter();
  // A layer can be entered more than once, so the flag limits the list request to one for each
  // page object.
  if (!m_bListAsked) sendListRequest();
}

void CCsceneMailBox::sendListRequest() {
  m_bListAsked = true;
  CPacket p;
  p.Create(5);
  p.SPacket<uint8_t>(0);
  sendGame(p, 0);
}

// Asks for one gift by its id, or for all of them with id 0. The answer brings the id back, and 0
// is read the same way there.
void CCsceneMailBox::sendCollect(int32_t mailId) {
  CPacket p;
  p.Create(5);
  p.SPacket<uint8_t>(1);
  p.SPacket<int32_t>(mailId);
  sendGame(p, 1);
}

// --- page ---

void CCsceneMailBox::onNewHttpRequestCompleted(eng::Node*, void*) {
  eng::log("CCsceneMailBox::onNewHttpRequestCompleted");
  GameApp* app = GameApp::shared();
  if (!app) return;
  const eng::Vec2 c = visibleCentre();
  // A second list answer replaces the page it finds.
  for (int tag : {kTagTable, kTagEmptyText, kTagButtons}) removeChildByTag(tag, true);
  // The removal above may have destroyed the table, and `enterBusy` goes by this pointer, so it
  // must be null when an empty list builds no new one.
  m_pTable = nullptr;
  // Gives each mail a slot before the table is loaded: `tableCellAtIndex` writes an id only into a
  // slot that exists. The ids of the former page are wiped at the same time.
  m_vtRowMailId.assign(app->m_vtMail.size(), 0);

  if (!app->m_vtMail.empty()) {
    m_pTable = eng::TableView::create(this, eng::Size(255, 155));
    m_pTable->setDelegate(this);
    m_pTable->setDirection(eng::ScrollView::Direction::Vertical);
    m_pTable->setPosition(c.x - 127, c.y - 74);
    addChild(m_pTable, 3, kTagTable);
    m_pTable->reloadData();
    // A list answer can arrive during a collect; the new table must then stay deaf like the one it
    // replaces.
    m_pTable->setTouchEnabled(!m_bBusy);
  } else {
    eng::Label* empty = eng::Label::create(TableText::get(kTextEmpty), "Arial", 12);
    empty->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    empty->setColor(eng::Color3B{255, 255, 255});
    empty->setPosition(240, c.y + 17);
    addChild(empty, 2, kTagEmptyText);
  }

  m_pCloseButton = eng::MenuItemImage::create("popup/popup_cloase_button_normal.png",
                                              "popup/popup_cloase_button_paush.png", this,
                                              ENG_MENU(CCsceneMailBox::ClosePopUpCallback));
  const eng::Size cs = m_pCloseButton->getContentSize();
  m_pCloseButton->setPosition(c.x + 129 - cs.width / 2, c.y + 108 - cs.height / 2);
  m_pAllButton = eng::MenuItemImage::create("mail_box/send_all_button_normal.png", "mail_box/send_all_button_push.png",
                                            this, ENG_MENU(CCsceneMailBox::AllMessageReciveCallback));
  const eng::Size as = m_pAllButton->getContentSize();
  m_pAllButton->setPosition(c.x + 55 - as.width / 2, c.y - as.height / 2 - 82);
  eng::Menu* menu = eng::Menu::create({m_pCloseButton, m_pAllButton});
  menu->setPosition(0, 0);
  addChild(menu, 2, kTagButtons);
  // The buttons were just created and would take taps, so a page rebuilt during a collect has to
  // lock them again.
  if (m_bBusy) {
    menu->setEnabled(false);
    m_pCloseButton->setEnabled(false);
    m_pAllButton->setEnabled(false);
  }

  // While a collect runs, `m_pLoading` is that collect's icon and has to stay visible.
  if (!m_bBusy && m_pLoading) m_pLoading->setVisible(false);
  // The page can be built several times, but its one-second timer is started with the first build
  // alone.
  if (!m_bPageBuilt) schedule(ENG_TIMER(CCsceneMailBox::SelfTick), 1.0f);
  m_bPageBuilt = true;
}

eng::Size CCsceneMailBox::cellSizeForTable(eng::TableView*) { return eng::Size(kCellWidth, kCellHeight); }

unsigned CCsceneMailBox::numberOfCellsInTableView(eng::TableView*) {
  GameApp* app = GameApp::shared();
  return app ? static_cast<unsigned>(app->m_vtMail.size()) : 0;
}

eng::TableViewCell* CCsceneMailBox::tableCellAtIndex(eng::TableView* table, unsigned idx) {
  GameApp* app = GameApp::shared();
  // Guards against a list that became shorter after the table asked for its number of rows.
  if (!app || idx >= app->m_vtMail.size()) return nullptr;
  const ST_MAIL_INFO& g = app->m_vtMail[idx];
  if (idx < m_vtRowMailId.size()) m_vtRowMailId[idx] = g.nMailId;

  const int stale[] = {kTagRowFrame, kTagRowMenu, 460 + static_cast<int>(idx), kTagFirstLine, kTagSecondLine};
  eng::TableViewCell* cell = reuseTableCell(table, stale);

  eng::Sprite* frame = eng::Sprite::create("mail_box/send_box_frame.png");
  frame->setAnchorPoint(eng::Vec2(0, 0));
  frame->setPosition(0, 0);
  cell->addChild(frame, 3, kTagRowFrame);

  // The sender's name is the server's text: an argument, never a format.
  const std::string name = "'" + std::string(g.pText1 ? g.pText1 : "") + "'";
  const std::string amount = "'" + std::to_string(g.nAmount) + "'";
  // Line type 0 names the sender; any other value uses the fixed text and leaves the name out.
  const std::string first = g.nLine == 0 ? TableText::get(kTextFrom, {name}) : TableText::get(kTextFromGame);
  eng::Label* line1 = eng::Label::create(first, "Thonburi", 10);
  line1->setPosition(75, 28);
  line1->setAnchorPoint(eng::Vec2(0, 0.5f));
  cell->addChild(line1, 4, kTagFirstLine);

  const GiftKind k = kindOf(g.nKind);
  // All three arguments are passed even when the amount is hidden, so the unit keeps its place.
  // Kind 0 with amount 5 gives text 83, '5' in quotes and text 82; kind 3 gives text 79, an empty
  // string and text 80.
  const std::string second = TableText::get(
      kTextGiftLine, {TableText::get(static_cast<uint8_t>(k.name)), k.amountShown ? amount : std::string(),
                      TableText::get(static_cast<uint8_t>(k.unit))});
  eng::Label* line2 = eng::Label::create(second, "Thonburi", 10);
  line2->setPosition(75, 15);
  line2->setAnchorPoint(eng::Vec2(0, 0.5f));
  cell->addChild(line2, 4, kTagSecondLine);

  auto* collect = eng::MenuItemImage::create("mail_box/recive_button_normal.png", "mail_box/recive_button_push.png",
                                             this, ENG_MENU(CCsceneMailBox::UIButtonReciveItemCallback));
  collect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  collect->setPosition(223, 21);
  collect->setTag(kTagCollectButton + static_cast<int>(idx));
  eng::Menu* menu = eng::Menu::create({collect});
  menu->setPosition(0, 0);
  cell->addChild(menu, 9, kTagRowMenu);
  // A row takes its state from `m_bBusy` when it is built, so a change of the flag shows in the
  // rows after a reload.
  menu->setEnabled(!m_bBusy);
  menu->setTouchEnabled(!m_bBusy);
  collect->setEnabled(!m_bBusy);
  return cell;
}

// --- collecting ---

void CCsceneMailBox::enterBusy() {
  // Must come before the reload below, because the rows read the flag while they are rebuilt. Set
  // afterwards, it would leave their collect buttons enabled.
  m_bBusy = true;
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(2000))) menu->setEnabled(false);
  eng::log(" menu->setEnabled(false)");
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
  if (m_pAllButton) m_pAllButton->setEnabled(false);
  if (m_pCloseButton) m_pCloseButton->setEnabled(false);
  if (m_pTable) {
    m_pTable->reloadData();
    m_pTable->setTouchEnabled(false);
  }
}

void CCsceneMailBox::UIButtonReciveItemCallback(eng::Ref* sender) {
  if (m_bBusy) return;
  GameApp* app = GameApp::shared();
  auto* button = dynamic_cast<eng::Node*>(sender);
  if (!app || !button) return;
  // The row's button stands for the gift it was built for; a list that changed since
  // the page was built must not turn it into another gift.
  const int row = button->getTag() - kTagCollectButton;
  // With three rows, the tags from `kTagCollectButton` to `kTagCollectButton` + 2 pass; a tag
  // below or above that range is ignored.
  if (row < 0 || static_cast<size_t>(row) >= m_vtRowMailId.size()) return;
  const int32_t id = m_vtRowMailId[static_cast<size_t>(row)];
  const bool listed = std::any_of(app->m_vtMail.begin(), app->m_vtMail.end(),
                                  [id](const ST_MAIL_INFO& m) { return m.nMailId == id; });
  if (!listed) {
    eng::log("CCsceneMailBox: gift %d of row %d is no longer listed", id, row);
    return;
  }
  // The id has been read by now, as this reloads the table and the tapped button may be gone
  // afterwards. The checks also come first, so a refused tap does not leave the page locked.
  enterBusy();
  PlaySoundEffect(kPopupButtonSound);
  eng::Sprite* overlay = eng::Sprite::create(kPopupOverlay);
  overlay->setPosition(240, 160);
  addChild(overlay, kZBusy, kTagOverlay);
  m_pLoading = showLoadingIcon(this, kZBusy, kLoadingIconTag);
  sendCollect(id);
}

void CCsceneMailBox::AllMessageReciveCallback(eng::Ref*) {
  if (m_bBusy) return;
  GameApp* app = GameApp::shared();
  if (!app) return;
  PlaySoundEffect(kPopupButtonSound);
  enterBusy();
  eng::Sprite* overlay = eng::Sprite::create(kPopupOverlay);
  overlay->setPosition(240, 160);
  addChild(overlay, kZBusy, kTagOverlay);
  // With nothing to collect no request is sent. The page is locked all the same, and the popup's
  // OK ends that by opening the mailbox anew.
  if (!app->m_vtMail.empty()) {
    m_pLoading = showLoadingIcon(this, kZBusy, kLoadingIconTag);
    sendCollect(0);
    return;
  }
  showAlertPopup(this, TableText::get(kTextEmpty), this, ENG_MENU(CCsceneMailBox::replaceSceneCallback),
                 popup_ids::kLobbyQuestion, true);
  const eng::Vec2 c = visibleCentre();
  // Keeps the top edge of the text at c.y + 30 whatever its height: a label 14 high gets its
  // centre at c.y + 23.
  if (eng::Node* label = getChildByTag(popup_ids::kLobbyQuestion.labelTag))
    label->setPosition(c.x, c.y + 30 - label->getContentSize().height / 2);
  if (eng::Node* menu = getChildByTag(popup_ids::kLobbyQuestion.menuTag); menu && !menu->getChildren().empty())
    menu->getChildren().front()->setPosition(c.x, c.y - 40);
}

void CCsceneMailBox::ReciveItemonNewHttpRequestCompleted(const GiftCollectAnswer& answer) {
  const int32_t mailId = answer.mailId;
  // Tested before the id, so that a refused request for all gifts, which also has id 0, is not
  // reported as collected.
  if (answer.result == 0) {
    // Refused: say so, and let OK fetch the list anew instead of leaving the page stuck.
    eng::log("CCsceneMailBox: collecting gift %d refused", mailId);
    showResultPopup(kTextServerError);
    return;
  }
  if (mailId == 0) {
    ReciveAllItemonNewHttpRequestCompleted(nullptr, nullptr);
    return;
  }
  eng::log("CCsceneMailBox: gift %d collected", mailId);
  if (GameApp* app = GameApp::shared()) {
    auto& mail = app->m_vtMail;
    auto it = std::find_if(mail.begin(), mail.end(), [mailId](const ST_MAIL_INFO& m) { return m.nMailId == mailId; });
    // A gift already gone from the list is no error: the popup for a successful collect follows in
    // either case.
    if (it != mail.end()) {
      // The entry holds its texts as raw arrays, so they are freed before `erase` drops the
      // pointers to them.
      delete[] it->pText1;
      delete[] it->pText2;
      mail.erase(it);
    }
  }
  showResultPopup(kTextCollected);
}

// Leaves the shared list alone; OK opens a new mailbox, which asks the server for the list again.
void CCsceneMailBox::ReciveAllItemonNewHttpRequestCompleted(eng::Node*, void*) { showResultPopup(kTextCollected); }

void CCsceneMailBox::showResultPopup(int textId) {
  if (getChildByTag(popup_ids::kLobbyQuestion.menuTag)) return;  // one popup at a time
  if (m_pLoading) m_pLoading->setVisible(false);
  showAlertPopup(this, TableText::get(static_cast<uint8_t>(textId)), this,
                 ENG_MENU(CCsceneMailBox::replaceSceneCallback), popup_ids::kLobbyQuestion, true);
  const eng::Vec2 c = visibleCentre();
  if (eng::Node* menu = getChildByTag(popup_ids::kLobbyQuestion.menuTag); menu && !menu->getChildren().empty()) {
    eng::Node* ok = menu->getChildren().front();
    const eng::Size s = ok->getContentSize();
    // Fixes the button's right edge at c.x + 55 and its top at c.y - 20. A button of 50 by 20 has
    // its centre at (c.x + 30, c.y - 30).
    ok->setPosition(c.x + 55 - s.width / 2, c.y - s.height / 2 - 20);
  }
}

void CCsceneMailBox::onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) {
  if (id != 5) return;
  eng::log("CCsceneMailBox: request 5/%d failed (%s)", sub, requestFailureName(why));
  // After a failed collect the page stays locked, and OK opens it anew. A failed list request goes
  // on below and leaves the player on a usable page.
  if (sub == 1) {
    showResultPopup(kTextServerError);
    return;
  }
  // Cleared before the page is built, since the build reads it for the table, the rows and the
  // buttons. The page then shows whatever mail `GameApp` holds, or the empty text.
  m_bBusy = false;
  onNewHttpRequestCompleted(nullptr, nullptr);
  if (m_pLoading) m_pLoading->setVisible(false);
  if (getChildByTag(popup_ids::kLobbyQuestion.menuTag)) return;
  showAlertPopup(this, TableText::get(kTextServerError), this, ENG_MENU(CCsceneMailBox::CloseErrorPopUpCallback),
                 popup_ids::kLobbyQuestion, true);
  // Has to follow the build, which made a new, enabled menu. `CloseErrorPopUpCallback` turns it on
  // again.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
}

// Closes the popup and stays on the page, where `replaceSceneCallback` would open it anew and send
// another list request.
void CCsceneMailBox::CloseErrorPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removePopup(this, popup_ids::kLobbyQuestion);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(true);
}

void CCsceneMailBox::replaceSceneCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::MailBox);
}

void CCsceneMailBox::ClosePopUpCallback(eng::Ref*) {
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

// --- timers and notifications ---

void CCsceneMailBox::setTime(float) { ++m_nSeconds; }

void CCsceneMailBox::SelfTick(float) {
  // Runs before the ticket values are read, so the check below sees them as they stand after this
  // second's update.
  updateBulletRecharge();
  if (GameApp* app = GameApp::shared(); app && app->m_nTicket < 5 && app->m_nTicketTimer == 0) addBullet();
}

void CCsceneMailBox::addBullet() {
  if (GameApp* app = GameApp::shared()) eng::log("addBullet: %d", static_cast<int>(app->m_nTicket));
}

void CCsceneMailBox::recv(float) { CServerPoll::recv(this); }

void CCsceneMailBox::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }

void CCsceneMailBox::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneMailBox"); }

void CCsceneMailBox::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

void CCsceneMailBox::leftLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, true, this, ENG_CALLN(CCsceneMailBox::leftLight_EndBack));
}

void CCsceneMailBox::rightLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, false, this, ENG_CALLN(CCsceneMailBox::rightLight_EndBack));
}

void CCsceneMailBox::loadDeviceInfo() { m_device = DeviceInfo::load(); }

void CCsceneMailBox::upgrade_this_app() {
  // The popup's button leads to `endGameByPopup` and not back to the mailbox.
  showVersionPopup(this, this, ENG_MENU(CCsceneMailBox::returnVerUpPopUpCallback));
}

void CCsceneMailBox::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }
