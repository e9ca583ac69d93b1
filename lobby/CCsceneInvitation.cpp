/*
 * Shows the invitation page and takes the player from a row's tap through a question to a wait, an
 * alert or a reward. The flag `m_bBusy` ties these steps together: `beginRowPopup` raises it, and
 * `CancelPopUpCallback` or `endWait` drops it, so one popup is handled at a time. Popup nodes are
 * not kept in members but found again by the tags 42 to 45, which the different popups share, so
 * each step has to clear the tags it is about to reuse. A reward ends by opening the page anew,
 * and the close button leads to the lobby.
 */
#include "lobby/CCsceneInvitation.h"

#include "core/BulletBar.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TableCell.h"
#include "core/TextUtil.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/BlinkingLights.h"
#include "lobby/TableText.h"
#include "net/CServerPoll.h"

namespace {

constexpr int kTextLoginExpired = 43;
constexpr int kTextTooManyInvitations = 104;
constexpr int kTextCannotInvite = 106;
constexpr int kTagDim = 45;
constexpr int kZPopup = 1000010;
constexpr int kZPopupMenu = 10000010;
// The invitation question; the popup of a row that cannot be invited puts its nodes under other tags.
constexpr PopupIds kQuestion{kZPopup, kZPopupMenu, kTagDim, 42, 43, 44};
// Both sets stay within the tags 42 to 45, which is what lets `CancelPopUpCallback` clear either
// popup with one loop. A node under another tag would outlive its popup.
constexpr PopupIds kCannotInvite{kZPopup, kZPopupMenu, 42, 43, 45, 44};

eng::Sprite* addPicture(eng::Layer* layer, const char* picture, float x, float y, int z, int tag) {
  eng::Sprite* s = eng::Sprite::create(picture);
  s->setPosition(x, y);
  layer->addChild(s, z, tag);
  return s;
}

// The text of a reward kind, 0 for a kind that has no reward popup.
int rewardText(int kind) {
  // These text numbers are cast to `uint8_t` in `showReward`, so a new one has to stay at or below
  // 255. The 0 doubles as the test in `reciveBonusMessage` for whether a popup is shown.
  switch (kind) {
    case 1: return 108;
    case 2: return 109;
    case 3: return 110;
    case 16: return 111;
    default: return 0;
  }
}

}  // namespace

eng::Scene* CCsceneInvitation::scene() { return eng::sceneWithLayer<CCsceneInvitation>(kTagLayer); }

CCsceneInvitation* CCsceneInvitation::create() {
  auto* layer = new CCsceneInvitation();
  // When `init` fails the new layer is released here and the caller gets null, so callers have to
  // allow for that.
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// Takes this layer off the notification centre before its memory goes, so that a later pause or
// resume notice cannot reach a destroyed object.
CCsceneInvitation::~CCsceneInvitation() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCsceneInvitation::init() {
  startScene(this, kTagLayer);
  const eng::Vec2 c = visibleCentre();
  addSceneBackground(this, 1);
  BlinkingLights::add(this, true, this, ENG_CALLN(CCsceneInvitation::leftLight_EndBack),
                      ENG_CALLN(CCsceneInvitation::rightLight_EndBack));
  addSceneOverlay(this, 41);
  addScenePopupFrame(this, "invitation/popup_invite_friend_frame.png");
  showLoadingIcon(this, 2, kLoadingIconTag);
  loadDeviceInfo();

  // Without a friend list the page would hold the player for good: it gets a way back.
  auto* close =
      eng::MenuItemImage::create("popup/popup_cloase_button_normal.png", "popup/popup_cloase_button_paush.png", this,
                                 ENG_MENU(CCsceneInvitation::ClosePopUpCallback));
  const eng::Size s = close->getContentSize();
  // Puts the button's top right corner at (c.x + 129, c.y + 108) whatever the picture's size. A
  // button of 30 by 30 gets its centre at (c.x + 114, c.y + 93).
  close->setPosition(c.x + 129 - s.width / 2, c.y + 108 - s.height / 2);
  eng::Menu* menu = eng::Menu::create({close});
  // With the menu at the layer's origin, the position worked out above in layer coordinates holds
  // for the button unchanged.
  menu->setPosition(0, 0);
  addChild(menu, 10, kTagButtons);
  return true;
}

eng::TableViewCell* CCsceneInvitation::tableCellAtIndex(eng::TableView* table, unsigned idx) {
  const int stale[] = {456, 4000, 460 + static_cast<int>(idx), 124, 125};
  eng::TableViewCell* cell = reuseTableCell(table, stale);
  eng::Sprite* bar = eng::Sprite::create("invitation/invite_friends_frame.png");
  bar->setAnchorPoint(eng::Vec2(0, 0));
  bar->setPosition(0, 0);
  cell->addChild(bar, 3, 456);
  return cell;
}

// --- rows and their questions ---

eng::TableView* CCsceneInvitation::table() { return eng::childAs<eng::TableView>(this, kTagTable); }

// Reloads the list and lets it take touches or not. Without a table under `kTagTable` it does
// nothing, so callers need not check for one.
void CCsceneInvitation::setTableOn(bool on) {
  if (eng::TableView* t = table()) {
    t->reloadData();
    t->setTouchEnabled(on);
  }
}

// Claims the page for one popup. A false result means that another is still open and nothing was
// changed, so the caller must stop there. After a true result the page stays locked until
// `CancelPopUpCallback` or `endWait` runs, or the scene is left.
bool CCsceneInvitation::beginRowPopup() {
  if (m_bBusy) return false;
  m_bBusy = true;
  for (int tag : {kTagLobbyButtons, kTagButtons})
    if (auto* menu = eng::childAs<eng::Menu>(this, tag)) menu->setEnabled(false);
  setTableOn(false);
  return true;
}

void CCsceneInvitation::UIButtonInvitaionItemCallback(eng::Ref* sender) {
  if (!beginRowPopup()) return;
  PlaySoundEffect(kPopupButtonSound);
  auto* button = dynamic_cast<eng::Node*>(sender);
  // The row is carried in the button's tag: 3004 gives row 4. A sender that is not a node gives
  // -1, and the question is still shown.
  m_nRow = button ? button->getTag() - kTagRowButton : -1;
  if (!button) eng::log("CCsceneInvitation: an invitation with no row button");
  showConfirmPopup(this, "", this, ENG_MENU(CCsceneInvitation::CancelPopUpCallback),
                   ENG_MENU(CCsceneInvitation::sendInvationMessageCallBack), kQuestion);
}

void CCsceneInvitation::sendInvationMessageCallBack(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // The question goes but tag 45, the dimming, stays for the wait or alert that follows. `m_bBusy`
  // also stays set, so no row can open a second popup in between.
  for (int tag : {42, 43, 44}) removeChildByTag(tag, true);
  // The limit is inclusive: a count of 29 still goes on to the wait, and 30 is the first that gets
  // the alert.
  if (m_nInvited <= kMaxInvitations) {
    showLoadingIcon(this, kZPopup, kLoadingIconTag);
    // The timer would repeat every 10 s. `inviteWaitTick` calls `endWait`, which unschedules it,
    // so one wait times out once.
    schedule(ENG_TIMER(CCsceneInvitation::inviteWaitTick), kInviteWaitSeconds);
    return;
  }
  const eng::Vec2 c = visibleCentre();
  // The alert takes over the tags 42 to 44 freed above. Its OK button can therefore use the same
  // `CancelPopUpCallback` as the question, which also removes the dimming and unlocks the page.
  addPicture(this, kPopupAlertFrame, 240, 160, kZPopup, 42);
  eng::Label* text = eng::Label::create(TableText::get(kTextTooManyInvitations), "Arial", 12);
  text->setColor(eng::Color3B{255, 255, 255});
  text->setPosition(240, c.y + 17);
  addChild(text, kZPopup, 43);
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this,
                                        ENG_MENU(CCsceneInvitation::CancelPopUpCallback));
  const eng::Size s = ok->getContentSize();
  ok->setPosition(c.x + 55 - s.width / 2, c.y - s.height / 2 - 20);
  eng::Menu* menu = eng::Menu::create({ok});
  menu->setPosition(0, 0);
  addChild(menu, kZPopupMenu, 44);
}

void CCsceneInvitation::inviteWaitTick(float) {
  eng::log("CCsceneInvitation: no answer to the invitation in %.0f s", kInviteWaitSeconds);
  endWait();
}

void CCsceneInvitation::UIButtonInvitaionItemFalseCallback(eng::Ref*) {
  // This popup makes the same claim on the page as the invitation question, so the two cannot be
  // open together.
  if (!beginRowPopup()) return;
  showAlertPopup(this, TableText::get(kTextCannotInvite), this,
                 ENG_MENU(CCsceneInvitation::UIButtonInvitaionItemFalseButtonCallback), kCannotInvite, true);
}

void CCsceneInvitation::UIButtonInvitaionItemFalseButtonCallback(eng::Ref* sender) { CancelPopUpCallback(sender); }

void CCsceneInvitation::CancelPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // Covers the question, the alert for too many invitations and the popup of a row that cannot be
  // invited, without having to know which one is open.
  for (int tag : {42, 43, 44, 45}) removeChildByTag(tag, true);
  m_bBusy = false;
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagLobbyButtons)) menu->setEnabled(false);
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagButtons)) menu->setEnabled(true);
  setTableOn(true);
}

// --- the reward of an invitation ---

void CCsceneInvitation::reciveBonusMessage(int kind) {
  const eng::Vec2 c = visibleCentre();
  // The note depends on the count of rewards and not on `kind`: 30 still shows the ordinary
  // picture, 31 and above the one without a gift.
  const char* note =
      m_nRewarded >= kMaxRewards ? "invitation/invitation_not_gift_popup.png" : "invitation/invitation_popup.png";
  eng::Sprite* shown = addPicture(this, note, c.x, c.y, 500000000, kTagRewardNote);
  // `CallFuncN` passes the note itself to `callbackPopUpMsg` after one second, so it is removed
  // without a search by tag.
  shown->runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.0f), eng::CallFuncN::create(this, ENG_CALLN(CCsceneInvitation::callbackPopUpMsg))}));
  // Kind 0 brings no reward, so the page is unlocked at once and the note fades into no further
  // popup. The kinds 1, 2, 3 and 16 go on to `showReward`; another kind gets the note alone.
  if (kind == 0) {
    endWait();
    return;
  }
  if (rewardText(kind)) showReward(kind);
}

// Undoes `beginRowPopup` after a wait. The timer is stopped first, so that it cannot fire later
// and unlock the page in the middle of another question.
void CCsceneInvitation::endWait() {
  unschedule(ENG_TIMER(CCsceneInvitation::inviteWaitTick));
  removeChildByTag(kLoadingIconTag, true);
  m_bBusy = false;
  for (int tag : {kTagLobbyButtons, kTagButtons})
    if (auto* menu = eng::childAs<eng::Menu>(this, tag)) menu->setEnabled(true);
  removeChildByTag(kTagDim, true);
  setTableOn(true);
}

void CCsceneInvitation::showReward(int kind) {
  PlaySoundEffect(kPopupButtonSound);
  const eng::Vec2 c = visibleCentre();
  addPicture(this, "invitation/popup_item_check_frame.png", 240, 160, kZPopup, 42);
  eng::Label* text = eng::Label::create(TableText::get(static_cast<uint8_t>(rewardText(kind))), "Arial", 10);
  text->setColor(eng::Color3B{255, 255, 255});
  text->setPosition(240, c.y - 3);
  addChild(text, kZPopup, 43);
  // This button does not go through `CancelPopUpCallback`: it opens the page anew, so the popup's
  // nodes and the busy flag need no undoing here.
  auto* close = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", this,
                                           ENG_MENU(CCsceneInvitation::replacePopUpCallback));
  close->setPosition(c.x, c.y - 52);
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  addChild(menu, kZPopupMenu, 44);
  // Kinds 1 and 2 show the gold picture; 3 and 16, the other kinds that reach this point, show the
  // medal.
  addPicture(this, kind <= 2 ? "invitation/gold.png" : "invitation/medal.png", 240, c.y + 45, kZPopup, kTagDim);
}

void CCsceneInvitation::callbackPopUpMsg(eng::Node* note) {
  if (note) note->removeFromParent(true);
}

void CCsceneInvitation::finshSendMessage() { road::goTo(road::SceneId::Invitation); }

void CCsceneInvitation::replacePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  finshSendMessage();
}

void CCsceneInvitation::ClosePopUpCallback(eng::Ref*) {
  // The buttons go off before the scene change is asked for, so a second tap cannot ask for it
  // again.
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagButtons)) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

void CCsceneInvitation::replaceClosePopUpCallback(eng::Ref*) {
  if (auto* menu = eng::childAs<eng::Menu>(this, popup_ids::kServerError.menuTag)) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

// --- popups kept with every menu scene ---

void CCsceneInvitation::errorPellmarkServer() {
  showAlertPopup(this, TableText::get(kTextServerError), this, ENG_MENU(CCsceneInvitation::replaceClosePopUpCallback),
                 popup_ids::kServerError, true);
}

void CCsceneInvitation::errorToken() {
  // Uses the same tags as the server error popup but leads to the title scene, where the server
  // error leads to the lobby.
  showAlertPopup(this, TableText::get(kTextLoginExpired), this, ENG_MENU(CCsceneInvitation::replaceTokenPopUpCallback),
                 popup_ids::kServerError, true);
}

void CCsceneInvitation::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Title);
}

void CCsceneInvitation::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCsceneInvitation::returnVerUpPopUpCallback));
}

void CCsceneInvitation::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }

void CCsceneInvitation::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }

// --- helpers ---

std::string CCsceneInvitation::change3PointComa(int value) { return ::change3PointComa(value, ','); }

// `text` is a copy of the caller's string and is moved on, so the original stays as it was.
std::string CCsceneInvitation::ReplaceString(std::string text, const std::string& from, const std::string& to) {
  return text_util::replaceAll(std::move(text), from, to);
}

std::string CCsceneInvitation::returnUrlFileName(const std::string& url) { return text_util::urlFileName(url); }

void CCsceneInvitation::loadDeviceInfo() { m_device = DeviceInfo::load(); }

// --- timers and notifications ---

void CCsceneInvitation::tableViewTick(float) {
  if (eng::TableView* t = table()) t->reloadData();
}

void CCsceneInvitation::SelfTick(float) { updateBulletRecharge(); }

// Counts calls and ignores the elapsed time, so the value is in seconds only while the timer runs
// once a second.
void CCsceneInvitation::setTime(float) { ++m_nSeconds; }

void CCsceneInvitation::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneInvitation"); }

void CCsceneInvitation::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

// Passes itself on as the next end call-back, which is what keeps the light going. `true` selects
// the left timings of 5 or 2 s instead of 6 or 3.
void CCsceneInvitation::leftLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, true, this, ENG_CALLN(CCsceneInvitation::leftLight_EndBack));
}

void CCsceneInvitation::rightLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, false, this, ENG_CALLN(CCsceneInvitation::rightLight_EndBack));
}
