// The doctor guide: a panel that slides in, talks three pages and slides out, with the
// play frozen meanwhile; the first-time flags it sets; the first-play tutorial chain.
#include <algorithm>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"

namespace {

// Picks what happens once the panel has left. Resume only restarts the play music, Start runs
// startGuidedPlay, and Hint leaves a picture on the layer and moves m_nDoctorPage on.
enum class Close { Resume, Start, Hint };

// One guide. The row is looked up through m_nDoctorRow, which stays put while the guide is open,
// whereas m_nDoctorPage moves along `after`. Guide 3, for example, turns m_nDoctorPage into 31, 32
// and 33 while its row is still 3.
struct DoctorRow {
  int id;
  int text[3];
  int after[3];  // the page id after each page; 0 keeps the id
  // Null means the guide shows text only, and the second page then makes no sprite.
  const char* picture;
  int entry;  // first-time entry set at the close, -1 none
  Close close;
};

// "Any other id" behaves as id 1 and is the last row.
constexpr DoctorRow kRows[] = {
    {3, {144, 164, 184}, {31, 32, 33}, "playscene_ui/doctor/presentation_thief.png", UserData::kGuideThief, Close::Resume},
    {4, {145, 165, 185}, {41, 42, 43}, "playscene_ui/doctor/presentation_swat.png", UserData::kGuideSwatCar, Close::Resume},
    {5, {146, 166, 186}, {51, 52, 53}, "playscene_ui/doctor/presentation_ori.png", UserData::kGuideDuck, Close::Resume},
    {6, {147, 167, 187}, {61, 62, 63}, "playscene_ui/doctor/presentation_kite.png", UserData::kGuideKite, Close::Resume},
    {7, {148, 168, 188}, {7, 7, 7}, "tutorial/_tu_supply.png", UserData::kGuideSupplyCrate, Close::Resume},
    {8, {149, 169, 189}, {8, 8, 8}, "tutorial/_tu_uber_bar.png", UserData::kGuideUberGauge, Close::Resume},
    {109, {159, 179, 199}, {109, 109, 109}, "tutorial/tuto_w_ak.png", UserData::kGuideStage2_3, Close::Start},
    {110, {160, 180, 200}, {110, 110, 110}, "tutorial/tuto_w_tar.png", UserData::kGuideStage3_3, Close::Start},
    {20000, {151, 171, 191}, {0, 0, 0}, nullptr, -1, Close::Hint},
    {20001, {152, 172, 192}, {0, 0, 0}, nullptr, -1, Close::Hint},
    {20002, {153, 173, 193}, {0, 0, 0}, nullptr, -1, Close::Hint},
    {20003, {154, 174, 194}, {0, 0, 0}, nullptr, -1, Close::Start},
    {9, {150, 170, 190}, {9, 9, 9}, "tutorial/tuto_crosszombie.png", UserData::kGuideCrossZombie, Close::Resume},
    {105, {155, 175, 195}, {0, 0, 0}, "tutorial/tuto_redzombie.png", UserData::kGuideRedZombie, Close::Resume},
    {106, {156, 176, 196}, {0, 0, 0}, "tutorial/tuto_bluezombie.png", UserData::kGuideBlueZombie, Close::Resume},
    {107, {157, 177, 197}, {0, 0, 0}, "tutorial/tuto_minizombie.png", UserData::kGuideMiniZombie, Close::Resume},
    {108, {158, 178, 198}, {0, 0, 0}, "tutorial/tuto_redheadzombie.png", UserData::kGuideRedHeadZombie, Close::Resume},
    {2, {143, 163, 183}, {21, 22, 23}, nullptr, -1, Close::Resume},
    {1, {142, 162, 182}, {11, 12, 13}, nullptr, -1, Close::Resume},
};

// An id without a row gets the last one, so the row of id 1 must stay at the end of the table.
// rowOf(500), for instance, gives the texts 142, 162 and 182, and the returned row's id is 1, not
// 500.
const DoctorRow& rowOf(int id) {
  for (const auto& r : kRows)
    if (r.id == id) return r;
  return kRows[std::size(kRows) - 1];
}

// Both ends count. While m_bTutorial is set, these are the ids that runDoctor still opens as
// guides.
bool tutorialId(int id) { return id >= 20000 && id <= 20003; }

// Shared by the panel, its parts, the bubble and the picture; the menu with the page button goes
// to 30 instead.
constexpr int kDoctorZ = 21;
constexpr int kTongueAction = 7001;
// faceIdle and doctorTalk both put this tag on their loop, so each can stop the other's before
// starting its own.
constexpr int kFaceAction = 7002;
constexpr const char* kPanelPicture = "playscene_ui/doctor/doctor_bg.png";

// Places a sprite by its distance from the right and top edges of the visible area, taking the
// position as the sprite's centre. With a visible width of 480, origin 0, a sprite 40 wide and
// `right` 50, x is 480 - 50 - 20 = 410.
eng::Sprite* partAt(eng::Node* parent, const char* picture, float right, float down, const eng::Vec2& origin,
                    const eng::Size& visible) {
  auto* s = eng::Sprite::create(picture);
  const eng::Size sz = s->getContentSize();
  s->setPosition(origin.x + visible.width - right - sz.width / 2, origin.y + visible.height - sz.height / 2 - down);
  parent->addChild(s, kDoctorZ);
  return s;
}

// Swings to `by`, back to 0, to -`by` and back to 0. Ending at 0 lets the loop repeat without a
// jump. The times belong to the four legs, so rock(1, 1, 1, 1, 1) takes four seconds a round.
eng::RepeatForever* rock(float by, float t1, float t2, float t3, float t4) {
  return eng::RepeatForever::create(eng::Sequence::create(
      {eng::RotateTo::create(t1, by), eng::RotateTo::create(t2, 0), eng::RotateTo::create(t3, -by),
       eng::RotateTo::create(t4, 0)}));
}

}  // namespace

// Goes through every key handed out so far. The factory raises m_nKeyCounter before it uses it, so
// the counter is itself the highest key and the loop has to include it. Keys whose object has left
// find no child and are skipped, as are dead enemies.
void HelloWorld::forEachLiveGuideEnemy(bool pause) {
  if (!m_pBgSprite) return;
  for (int key = 0; key <= m_nKeyCounter; ++key) {
    auto* enemy = dynamic_cast<CCObjectMonster*>(m_pBgSprite->getChildByTag(kTagEnemyBase + key));
    if (!enemy || enemy->m_bDead) continue;
    if (pause)
      enemy->pauseZombie();
    else
      enemy->resumeZombie();
  }
}

// Opens a guide, or queues it behind the open one. From here call-backs carry it on: the slide-in
// ends in runDoctorEndCallBack, each page talks for 0.7 s and then gets a button, the button opens
// the next page or starts the slide-out, and runDoctorAllEndCallBack clears up and takes the next
// guide from the queue.
void HelloWorld::runDoctor(int page) {
  GameApp& app = *GameApp::shared();
  // Tested before the tutorial state, so a queued guide is judged by the state at the time it
  // leaves the queue.
  if (m_bDoctorShown) {
    // One panel at a time: the next guide waits for this one to leave.
    m_vtDoctorQueue.push_back(page);
    return;
  }
  if (m_bTutorial && !tutorialId(page)) {
    // A save with every tutorial step seen but entry 0 unset: the tutorial is over.
    app.m_nUserData[UserData::kTutorialDone] = 1;
    app.GameSaveData();
    // This clears m_bTutorial, so the next ordinary guide gets past this branch. The page asked
    // for now is not opened.
    startGuidedPlay();
    return;
  }
  visableScreeen(false);
  // Set before any animation starts, so a guide asked for during the slide-in is queued too.
  m_bDoctorShown = true;
  m_nDoctorPage = page;
  // The row keeps the id the guide was opened with; m_nDoctorPage starts equal to it and changes
  // with the pages.
  m_nDoctorRow = page;
  StopSoundBack();
  PlaySoundBack("doctor_bg", true);
  // The freeze is repeated by later call-backs, because an object that came onto the field after
  // this call is not covered by it.
  forEachLiveGuideEnemy(true);

  const eng::Vec2 o = m_visibleOrigin;
  const eng::Size v = m_visibleSize;
  auto* panel = eng::Sprite::create(kPanelPicture);
  panel->setAnchorPoint(eng::Vec2(0.8f, 0));
  panel->setPosition(960, 0);
  addChild(panel, kDoctorZ);
  m_pDoctorPanel = panel;
  auto* figure = eng::Sprite::create(kPanelPicture);
  figure->setAnchorPoint(eng::Vec2(0.8f, 0));
  // The figure's two swaying loops below return to this same point, so the three places must be
  // changed together.
  figure->setPosition(400, -5);
  panel->addChild(figure, kDoctorZ);
  m_pDoctorFigure = figure;
  m_pDoctorBody = partAt(figure, "playscene_ui/doctor/doctor_body.png", 50, 90, o, v);
  m_pDoctorFace = partAt(figure, "playscene_ui/doctor/doctor_face.png", 60, 40, o, v);
  // Changed after partAt has worked out the position from the centre, so the same point now holds
  // the new anchor. The order matters for the tongue and hand as well.
  m_pDoctorFace->setAnchorPoint(eng::Vec2(0.5f, 0.2f));
  m_pDoctorTongue = partAt(figure, "playscene_ui/doctor/doctor_tongue.png", 123, 95, o, v);
  m_pDoctorTongue->setAnchorPoint(eng::Vec2(1, 1));
  m_pDoctorHand = partAt(figure, "playscene_ui/doctor/doctor_hand.png", 175, 112, o, v);
  m_pDoctorHand->setAnchorPoint(eng::Vec2(0.2f, 0));
  auto* bubble = eng::Sprite::create("playscene_ui/doctor/speech_bubble.png");
  const eng::Size bs = bubble->getContentSize();
  bubble->setPosition(o.x + bs.width / 2 + 20, o.y + v.height - bs.height / 2 - 10);
  panel->addChild(bubble, kDoctorZ);
  m_pSpeechBubble = bubble;
  // Cleared so that nothing from an earlier guide is taken for this one's. doctor_menu_3_Callback
  // reads a null picture as having nothing to slide out.
  m_pDoctorPicture = nullptr;
  m_pDoctorMenu = nullptr;
  m_pDoctorButton = nullptr;

  m_pDoctorHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::EaseIn::create(eng::RotateTo::create(0.2f, 3), 2), eng::RotateTo::create(0.2f, 0),
       eng::RotateTo::create(0.2f, -3), eng::EaseIn::create(eng::RotateTo::create(0.2f, 0), 3)})));
  faceIdle();
  figure->runAction(rock(1, 1, 1, 1, 1));
  // The upward and the sideways sway run at the same time. Each starts with a relative move but
  // ends with a MoveTo to the resting point, so small errors cannot add up and carry the figure
  // away.
  figure->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(0.5f, eng::Vec2(0, 1)), eng::MoveTo::create(0.5f, eng::Vec2(400, -5))})));
  figure->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(1, eng::Vec2(-2, 0)), eng::MoveTo::create(1, eng::Vec2(400, -5))})));
  // The slide takes 0.8 s and the wait 1 s, so the first page begins 1.8 s after the guide opens.
  panel->runAction(eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(0.8f, eng::Vec2(400, 0)), 2),
                                          eng::DelayTime::create(1),
                                          eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runDoctorEndCallBack))}));
}

// Puts the slow loop back on the face. The old loop is stopped by tag first, since two endless
// rotations on one sprite would work against each other.
void HelloWorld::faceIdle() {
  if (!m_pDoctorFace) return;
  m_pDoctorFace->stopActionByTag(kFaceAction);
  auto* idle = eng::RepeatForever::create(eng::Sequence::create(
      {eng::EaseIn::create(eng::RotateTo::create(0.5f, 2), 2), eng::RotateTo::create(0.2f, 0),
       eng::RotateTo::create(0.5f, -2), eng::EaseInOut::create(eng::RotateTo::create(0.2f, 0), 3)}));
  idle->setTag(kFaceAction);
  m_pDoctorFace->runAction(idle);
}

// Talking at the start of a page; `end` is that page's tongue-end call-back.
void HelloWorld::doctorTalk(eng::CallNodeSel end) {
  if (!m_pDoctorTongue || !m_pDoctorFace) return;
  m_pDoctorTongue->stopAllActions();
  auto* pulse = eng::RepeatForever::create(
      eng::Sequence::create({eng::ScaleTo::create(0.05f, 1.2f), eng::ScaleTo::create(0.05f, 1)}));
  pulse->setTag(kTongueAction);
  m_pDoctorTongue->runAction(pulse);
  m_pDoctorFace->stopActionByTag(kFaceAction);
  auto* shake = eng::RepeatForever::create(eng::Sequence::create(
      {eng::EaseIn::create(eng::RotateTo::create(0.03f, 5), 2), eng::RotateTo::create(0.03f, 0),
       eng::RotateTo::create(0.03f, -5), eng::EaseInOut::create(eng::RotateTo::create(0.03f, 0), 3)}));
  shake->setTag(kFaceAction);
  m_pDoctorFace->runAction(shake);
  PlaySoundEffect("play/EFF_Play_Dr_Make");
  // This timer sits on the tongue, so it must come after the stopAllActions above. If the tongue
  // were stopped within the 0.7 s, `end` would not be called and the page would get no button.
  m_pDoctorTongue->runAction(eng::Sequence::create({eng::DelayTime::create(0.7f), eng::CallFuncN::create(this, end)}));
}

// Page `page` (0-2) of the open guide: its id and its text in label 801.
void HelloWorld::showDoctorPage(int page) {
  const DoctorRow& row = rowOf(m_nDoctorRow);
  // The id moves on even when there is no bubble to write in. Rows with 0 keep it, which is why a
  // tutorial guide still passes tutorialId on its last page.
  if (row.after[page]) m_nDoctorPage = row.after[page];
  if (!m_pSpeechBubble) return;
  // The cast leaves room for ids up to 255, and the table's highest is 200. An id of 300 would ask
  // for text 44.
  const char* text = GameApp::shared()->GetTextData(static_cast<uint8_t>(row.text[page]));
  // The label is made with the first page and found again by its tag for the other two, so turning
  // a page only changes the string.
  auto* label = dynamic_cast<eng::Label*>(m_pSpeechBubble->getChildByTag(kTagBubbleText));
  if (!label) {
    label = eng::Label::create("", "Arial", 11, eng::Size(230, 120), eng::TextAlign::Left, eng::VertAlign::Top);
    label->setColor(eng::Color3B{0, 0, 0});
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size bs = m_pSpeechBubble->getContentSize();
    label->setPosition(bs.width / 2 + 2, bs.height / 2 + 7);
    m_pSpeechBubble->addChild(label, kDoctorZ, kTagBubbleText);
  }
  label->setString(text ? text : "");
}

// End of a page's talk: idle motion and the play button that turns the page.
void HelloWorld::doctorTalkEnd(eng::MenuSel next) {
  if (m_pDoctorTongue) {
    m_pDoctorTongue->stopAllActions();
    // The pulse can be cut off in mid-beat, at any scale up to 1.2, so the size is put back by
    // hand.
    m_pDoctorTongue->setScale(1);
    m_pDoctorTongue->runAction(rock(2, 0.1f, 0.1f, 0.1f, 0.1f));
  }
  faceIdle();
  if (!m_pDoctorPanel) return;
  auto* button = eng::MenuItemImage::create("playscene_ui/play_button_normal.png",
                                            "playscene_ui/play_button_push.png", this, next);
  const eng::Size s = button->getContentSize();
  button->setPosition(m_visibleOrigin.x + m_visibleSize.width - s.width / 2 - 30, m_visibleOrigin.y + s.height / 2 + 15);
  auto* menu = eng::Menu::create({button});
  // With the menu at the panel's origin, the button's position counts in the panel's own
  // coordinates.
  menu->setPosition(0, 0);
  m_pDoctorPanel->addChild(menu, 30);
  m_pDoctorMenu = menu;
  m_pDoctorButton = button;
}

// Every page call-back starts with this, so a button that has been pressed is gone before the next
// page talks and cannot turn the page twice. A second call finds null and does nothing, which
// happens when doctor_menu_3_Callback hands over to doctor_menu_4_Callback.
void HelloWorld::removeDoctorButton() {
  if (m_pDoctorMenu) m_pDoctorMenu->removeFromParent(true);
  m_pDoctorMenu = nullptr;
  m_pDoctorButton = nullptr;
}

// End of the slide-in and start of the first page. The field is frozen again for objects that
// arrived during the 1.8 s.
void HelloWorld::runDoctorEndCallBack(eng::Node*) {
  forEachLiveGuideEnemy(true);
  doctorTalk(ENG_CALLN(HelloWorld::runDoctorTongueEndCallBack));
  showDoctorPage(0);
}

void HelloWorld::runDoctorTongueEndCallBack(eng::Node*) {
  forEachLiveGuideEnemy(true);
  doctorTalkEnd(ENG_MENU(HelloWorld::doctor_menu_1_Callback));
}

void HelloWorld::runDoctorTongue2EndCallBack(eng::Node*) { doctorTalkEnd(ENG_MENU(HelloWorld::doctor_menu_2_Callback)); }

// Chooses how the guide closes, by the id showDoctorPage(2) has left. Row 1 ends at 13 and row 2
// at 23, and like the tutorial rows they have no picture, so the panel leaves at once. Guide 3
// ends at 33, so its picture slides down first.
void HelloWorld::runDoctorTongue3EndCallBack(eng::Node*) {
  const int id = m_nDoctorPage;
  const bool noPicture = id == 13 || id == 23 || tutorialId(id);
  doctorTalkEnd(noPicture ? ENG_MENU(HelloWorld::doctor_menu_4_Callback) : ENG_MENU(HelloWorld::doctor_menu_3_Callback));
}

// Second page: new text, and the guide's picture if the row has one. The picture starts 170 below
// its resting place and rises in half a second until its lower edge meets the bottom of the
// visible area.
void HelloWorld::doctor_menu_1_Callback(eng::Ref*) {
  removeDoctorButton();
  forEachLiveGuideEnemy(true);
  doctorTalk(ENG_CALLN(HelloWorld::runDoctorTongue2EndCallBack));
  showDoctorPage(1);
  const DoctorRow& row = rowOf(m_nDoctorRow);
  if (!row.picture || !m_pDoctorPanel) return;
  auto* picture = eng::Sprite::create(row.picture);
  const eng::Size s = picture->getContentSize();
  const float x = m_visibleOrigin.x + s.width / 2 - 15;
  picture->setPosition(x, m_visibleOrigin.y + s.height / 2 - 170);
  m_pDoctorPanel->addChild(picture, kDoctorZ);
  picture->runAction(eng::EaseInOut::create(eng::MoveTo::create(0.5f, eng::Vec2(x, m_visibleOrigin.y + s.height / 2)), 2));
  // Kept so that doctor_menu_3_Callback can slide it out again after the third page.
  m_pDoctorPicture = picture;
}

void HelloWorld::doctor_menu_2_Callback(eng::Ref*) {
  removeDoctorButton();
  doctorTalk(ENG_CALLN(HelloWorld::runDoctorTongue3EndCallBack));
  showDoctorPage(2);
}

// Sends the picture down before the panel moves. Without a picture it goes straight to the
// slide-out, so the guide still closes.
void HelloWorld::doctor_menu_3_Callback(eng::Ref*) {
  removeDoctorButton();
  if (!m_pDoctorPicture) {
    doctor_menu_4_Callback(nullptr);
    return;
  }
  const eng::Size s = m_pDoctorPicture->getContentSize();
  // The same point the picture rose from in doctor_menu_1_Callback; the offsets -15 and -170 must
  // match there.
  const eng::Vec2 down(m_visibleOrigin.x + s.width / 2 - 15, m_visibleOrigin.y + s.height / 2 - 170);
  m_pDoctorPicture->runAction(eng::Sequence::create(
      {eng::EaseInOut::create(eng::MoveTo::create(0.3f, down), 2),
       eng::CallFunc::create([this] { doctor_menu_4_Callback(nullptr); })}));
}

// Slides the panel back to x 960, where runDoctor first placed it, and leaves the clearing up to
// the call-back at the end of that move.
void HelloWorld::doctor_menu_4_Callback(eng::Ref*) {
  removeDoctorButton();
  if (!m_pDoctorPanel) return;
  m_pDoctorPanel->runAction(eng::Sequence::create(
      {eng::EaseOut::create(eng::MoveTo::create(0.5f, eng::Vec2(960, 0)), 2),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::runDoctorAllEndCallBack))}));
}

// Clears up in a fixed order: the sprites and their pointers, then the shown flag, the user
// entries, the follow-up of the row, and last the queue. The row and page are read first, as the
// follow-up changes m_nDoctorPage.
void HelloWorld::runDoctorAllEndCallBack(eng::Node*) {
  GameApp& app = *GameApp::shared();
  const DoctorRow& row = rowOf(m_nDoctorRow);
  const int id = m_nDoctorPage;
  if (m_pDoctorPicture && !(id == 13 || id == 23 || tutorialId(id))) {
    m_pDoctorPicture->stopAllActions();
    m_pDoctorPicture->removeFromParent(true);
  }
  m_pDoctorPicture = nullptr;
  if (m_pDoctorFigure) m_pDoctorFigure->stopAllActions();
  if (m_pDoctorPanel) {
    m_pDoctorPanel->removeAllChildren(true);
    m_pDoctorPanel->stopAllActions();
    m_pDoctorPanel->removeFromParent(true);
  }
  // The talk and page methods test these pointers before use, so they must not outlive the panel.
  m_pDoctorPanel = m_pDoctorFigure = m_pDoctorBody = m_pDoctorFace = m_pDoctorTongue = m_pDoctorHand = nullptr;
  m_pSpeechBubble = nullptr;
  m_pDoctorMenu = nullptr;
  m_pDoctorButton = nullptr;

  // Must be cleared before the follow-up and the queue below, as runDoctor would otherwise only
  // queue what they ask for.
  m_bDoctorShown = false;
  visableScreeen(true);
  // Rows with -1 have no entry, and the test keeps that value from being used as an index.
  if (row.entry >= 0) app.m_nUserData[row.entry] = 1;
  // The last tutorial guide marks the whole tutorial as seen, all four entries together, and saves
  // at once.
  if (row.id == 20003) {
    for (int e : {UserData::kTutorialDone, UserData::kTutorialStep1, UserData::kTutorialStep2, UserData::kTutorialStep3})
      app.m_nUserData[e] = 1;
    app.GameSaveData();
  }

  const eng::Vec2 o = m_visibleOrigin;
  const eng::Size v = m_visibleSize;
  const float cx = o.x + v.width / 2, cy = o.y + v.height / 2;
  auto hint = [&](const char* picture, const eng::Vec2& at, int tag, bool hop) {
    auto* s = eng::Sprite::create(picture);
    s->setPosition(at);
    addChild(s, 100000, tag);
    // The jump's target is the place the sprite already has, so it hops on the spot: 100 jumps in
    // 50 s is one every half second, 15 high.
    if (hop) s->runAction(eng::JumpTo::create(50, at, 15, 100));
  };
  switch (row.close) {
    case Close::Hint:
      // tutorial_step2_tick later removes this picture by the same tag, 20000. The new page id,
      // 20010, marks that the guide has closed and its hint is up.
      if (row.id == 20000) {
        hint("tutorial/_tu_move.png", eng::Vec2(cx, cy + 50), 20000, false);
        m_nDoctorPage = 20010;
      } else if (row.id == 20001) {
        hint("tutorial/_tu_shoot.png", eng::Vec2(o.x + v.width - 53, cy - 30), 20011, true);
        m_nDoctorPage = 20011;
      } else {
        // Only 20002 gets here, since 20003 closes with Start. tutorial_step4_tick removes this
        // picture by tag 20012.
        hint("tutorial/_tu_change.png", eng::Vec2(o.x + v.width - 53, cy + 40), 20012, true);
        m_nDoctorPage = 20012;
      }
      break;
    case Close::Start: startGuidedPlay(); break;
    case Close::Resume: playBackgroundMusicStart(); break;
  }
  // One guide is taken for each close, in the order they were asked for. The flag is tested again
  // because the follow-up above could have opened a guide, and the queue then waits for that one
  // to close.
  if (!m_vtDoctorQueue.empty() && !m_bDoctorShown) {
    const int next = m_vtDoctorQueue.front();
    // Taken out before the call, as runDoctor may add to this same queue.
    m_vtDoctorQueue.erase(m_vtDoctorQueue.begin());
    runDoctor(next);
  }
}

// The play start after the stage guides and the tutorial.
void HelloWorld::startGuidedPlay() {
  schedule(ENG_TIMER(HelloWorld::TimeTick), 1.0f);
  schedule(ENG_TIMER(HelloWorld::SelfTick), 1.0f);
  // From here on runDoctor accepts ordinary guides again.
  m_bTutorial = false;
  m_nDoctorPage = 0;
  m_nPlayState = 2;
  m_bSpawnOn = true;
  // recv keeps its timer unless startRunTick reports true.
  if (startRunTick()) unschedule(ENG_TIMER(HelloWorld::recv));
  // Dropped first so that the timer starts anew with the 0.01 s interval, whether or not it was
  // running.
  unschedule(ENG_TIMER(HelloWorld::gunRotateTick));
  schedule(ENG_TIMER(HelloWorld::gunRotateTick), 0.01f);
  playBackgroundMusicStart();
  showMissionMsg();
}

// Runs once: it takes itself off the schedule before opening guide 20001. The hint left by guide
// 20000 goes first, so it does not stay up behind the panel.
void HelloWorld::tutorial_step2_tick(float) {
  unschedule(ENG_TIMER(HelloWorld::tutorial_step2_tick));
  removeChildByTag(20000);
  m_nDoctorPage = 20001;
  runDoctor(20001);
}

// Also runs once. It clears the hint of guide 20002 and opens 20003, whose close marks the
// tutorial as done and starts the play.
void HelloWorld::tutorial_step4_tick(float) {
  unschedule(ENG_TIMER(HelloWorld::tutorial_step4_tick));
  removeChildByTag(20002);
  removeChildByTag(20012);
  m_nDoctorPage = 20003;
  runDoctor(20003);
}
