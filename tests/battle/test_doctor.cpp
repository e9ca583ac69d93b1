// The doctor guide: its pages and ids, the first-time flags, the freeze and the tutorial.
#include <functional>

#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

// Opens the doctor guide on a battle layer, by runDoctor or through a first play with the tutorial
// undone, and checks the ids, texts, saved flags and timers that its pages and its close leave
// behind. The helpers press the page's button and let the layer's own timers bring the next page,
// so the tests wait on conditions and not on fixed frames. The tests share the app's m_nUserData
// entries, so each entry a test relies on is set before the battle or the guide that reads it
// starts.
class DoctorTest : public BattleFixture {
 protected:
  // Waits for the play button of the page and presses it; false when none came.
  bool pressPlay(HelloWorld* b) {
    // A non-null button marks the page as ready to be pressed, so a page that never finishes shows
    // as false after five seconds.
    if (!runUntil([&] { return b->m_pDoctorButton != nullptr; }, 5.0f)) return false;
    tapItem(b->m_pDoctorButton);
    return true;
  }
  std::string shownText(HelloWorld* b) {
    auto* label = b->m_pSpeechBubble ? dynamic_cast<eng::Label*>(b->m_pSpeechBubble->getChildByTag(801)) : nullptr;
    return label ? label->getString() : "<none>";
  }
  std::string text(int id) {
    // The id is narrowed to eight bits, so only 0 to 255 work here; the highest one used is 199.
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }
  // Runs the open guide through its three pages to its close.
  void readGuide(HelloWorld* b) {
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    for (int page = 0; page < 3; ++page) ASSERT_TRUE(pressPlay(b)) << page;
    // The third press only begins the close; the flag drops some frames later.
    ASSERT_TRUE(runUntil([&] { return !b->m_bDoctorShown; }, 3.0f));
  }
};

TEST_F(DoctorTest, PagesCarryTheirIdsTextsPicturesAndCloses) {
  const struct {
    int id;
    // Text ids of the three pages, 20 apart: guide 3 reads 144, 164 and 184.
    int texts[3];
    // The id held while each page's button is up. Guides 3, 1 and 0 count through their pages, as
    // 31, 32, 33; the others keep their own id.
    int after[3];
    bool picture;
    int entry;   // first-time entry set at the close, -1 none
    int closed;  // id after the close
    // Tag of the hint node the close leaves on the layer, 0 for no check. Guide 20000 leaves tag
    // 20000 although its id moves to 20010.
    int hintTag;
  } cases[] = {
      {3, {144, 164, 184}, {31, 32, 33}, true, UserData::kGuideThief, 33, 0},
      {7, {148, 168, 188}, {7, 7, 7}, true, UserData::kGuideSupplyCrate, 7, 0},
      {109, {159, 179, 199}, {109, 109, 109}, true, UserData::kGuideStage2_3, 0, 0},
      {20000, {151, 171, 191}, {20000, 20000, 20000}, false, -1, 20010, 20000},
      {20001, {152, 172, 192}, {20001, 20001, 20001}, false, -1, 20011, 20011},
      {20002, {153, 173, 193}, {20002, 20002, 20002}, false, -1, 20012, 20012},
      {20003, {154, 174, 194}, {20003, 20003, 20003}, false, UserData::kTutorialDone, 0, 0},
      {1, {142, 162, 182}, {11, 12, 13}, false, -1, 13, 0},
      {0, {142, 162, 182}, {11, 12, 13}, false, -1, 13, 0},
  };
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    // Cleared first, so that the 1 found after the close can only come from this guide.
    if (c.entry >= 0) app().m_nUserData[c.entry] = 0;
    b->runDoctor(c.id);
    EXPECT_TRUE(b->m_bDoctorShown) << c.id;
    // The open guide stops the play's tick, while recv goes on every 0.1 s.
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick))) << c.id;
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::recv)), 0.1f) << c.id;
    for (int page = 0; page < 3; ++page) {
      ASSERT_TRUE(runUntil([&] { return b->m_pDoctorButton != nullptr; }, 5.0f)) << c.id << " page " << page;
      // Checked before the tap, since the tap moves the guide on to the next id and text.
      EXPECT_EQ(b->m_nDoctorPage, c.after[page]) << c.id << " page " << page;
      EXPECT_EQ(shownText(b), text(c.texts[page])) << c.id << " page " << page;
      if (page == 1) {
        EXPECT_EQ(b->m_pDoctorPicture != nullptr, c.picture) << c.id;
      }
      tapItem(b->m_pDoctorButton);
    }
    ASSERT_TRUE(runUntil([&] { return !b->m_bDoctorShown; }, 3.0f)) << c.id;
    EXPECT_EQ(b->m_pDoctorPanel, nullptr);
    EXPECT_EQ(b->m_nDoctorPage, c.closed) << c.id;
    // An entry of -1 would index before the array, so those rows skip the flag.
    if (c.entry >= 0) {
      EXPECT_EQ(app().m_nUserData[c.entry], 1) << c.id;
    }
    if (c.hintTag) {
      EXPECT_NE(b->getChildByTag(c.hintTag), nullptr) << c.id;
    }
    // The stage play was running: it runs again after every guide.
    EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick))) << c.id;
    // Replaces the scene so that the next row starts from a new battle, without this one's nodes
    // and timers.
    newScene();
    step();
  }
}

TEST_F(DoctorTest, FirstPlayOnAFreshSaveRunsTheTutorialToThePlay) {
  Play play;
  play.stageMode = false;
  play.tutorialDone = false;
  play.worldOneStages = 1;
  // At least one step has to be unseen: with all three at 1 the play starts without the guide, as
  // a later test shows.
  for (int e : {UserData::kTutorialStep1, UserData::kTutorialStep2, UserData::kTutorialStep3}) app().m_nUserData[e] = 0;
  putEndlessScript({{{0, 30000, 1}}});  // a far record: the wave stays open once the play runs
  HelloWorld* b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->m_bTutorial);
  EXPECT_EQ(b->m_nDoctorPage, 20000);

  // Each hint waits for its action; the handlers of the drag, the shot and the slider
  // set the next id and start the step timer, as done here.
  readGuide(b);
  EXPECT_EQ(b->m_nDoctorPage, 20010);
  EXPECT_EQ(b->m_nPlayState, 0);  // no waves before the end
  b->m_nDoctorPage = 20001;
  b->schedule(ENG_TIMER(HelloWorld::tutorial_step2_tick), 3.0f);
  // Just past the 3 s timer: the step has taken the old hint away and opened guide 20001 by
  // itself.
  runFor(3.1f);
  EXPECT_EQ(b->getChildByTag(20000), nullptr);
  ASSERT_TRUE(b->m_bDoctorShown);
  readGuide(b);
  EXPECT_EQ(b->m_nDoctorPage, 20011);
  ASSERT_NE(b->getChildByTag(20011), nullptr);
  // This step opens its guide directly and not through a timer, so the hint is removed by hand.
  b->removeChildByTag(20011);
  b->runDoctor(20002);
  readGuide(b);
  EXPECT_EQ(b->m_nDoctorPage, 20012);
  b->m_nDoctorPage = 20003;
  b->schedule(ENG_TIMER(HelloWorld::tutorial_step4_tick), 3.0f);
  runFor(3.1f);
  EXPECT_EQ(b->getChildByTag(20012), nullptr);
  // Taken right before the last guide, so a changed save must come from reading that one.
  const auto before = mainSave();
  readGuide(b);

  EXPECT_FALSE(b->m_bTutorial);
  EXPECT_EQ(b->m_nDoctorPage, 0);
  EXPECT_EQ(b->m_nPlayState, 2);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::TimeTick)), 1.0f);
  EXPECT_NE(mainSave(), before);
  for (int e : {UserData::kTutorialDone, UserData::kTutorialStep1, UserData::kTutorialStep2, UserData::kTutorialStep3})
    EXPECT_EQ(app().m_nUserData[e], 1) << e;
  // The save holds entry 0 (14 to 16 live only in memory): it alone keeps the tutorial away.
  app().m_nUserData[UserData::kTutorialDone] = 0;
  // The entry was zeroed in memory just before, so the 1 after loading can only have been read
  // from the save.
  app().GameLoadData();
  EXPECT_EQ(app().m_nUserData[UserData::kTutorialDone], 1);

  newScene();
  step();
  // The second battle takes its flag from the loaded entry, which ties the saved value to the
  // guide staying shut.
  play.tutorialDone = app().m_nUserData[UserData::kTutorialDone] == 1;
  HelloWorld* next = enterAndSetUp(play);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->m_bTutorial);
  EXPECT_FALSE(next->m_bDoctorShown);
}

// The same first play, driven only as a player would: the guide's buttons, a drag of
// the sight, a hold of the fire button and the weapon change, each when its hint asks.
TEST_F(DoctorTest, FirstPlayTutorialRunsToThePlayByTouchAlone) {
  Play play;
  play.stageMode = false;
  play.tutorialDone = false;
  play.guidesSeen = false;
  play.worldOneStages = 1;
  // Two weapons, so that the change asked for by the last hint has another one to go to.
  play.equipped = {0, 3};
  for (int e : {UserData::kTutorialStep1, UserData::kTutorialStep2, UserData::kTutorialStep3}) app().m_nUserData[e] = 0;
  putEndlessScript({{{0, 30000, 1}}});
  HelloWorld* b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->m_bTutorial);
  ASSERT_EQ(b->m_nDoctorPage, 20000);
  const auto before = mainSave();

  const auto drag = [&] {
    const eng::Vec2 sight = b->m_pSight->getPosition();
    // Two moves take the finger 20 right and 20 down in all; only the fact that the sight moved is
    // checked, not how far.
    touchDown({200, 150});
    touchMove({210, 140});
    touchMove({220, 130});
    touchUp({220, 130});
    EXPECT_NE(b->m_pSight->getPosition(), sight) << "the drag moves the sight";
  };
  const auto fire = [&] {
    const eng::Vec2 button = worldCentre(b->m_pFireButton);
    // Counted for the gun in hand, as each gun type keeps its own loaded rounds.
    const int loaded = b->m_nBullets[b->m_nGunType];
    touchDown(button);
    runFor(0.3f);
    touchUp(button);
    EXPECT_LT(b->m_nBullets[b->m_nGunType], loaded) << "the held button fires";
  };
  const auto change = [&] {
    // Inside a lambda a failed ASSERT ends only the lambda; the id check after the action then
    // reports the step as well.
    ASSERT_NE(b->m_pWeaponMenu, nullptr);
    ASSERT_FALSE(b->m_pWeaponMenu->getChildren().empty());
    const int gun = b->m_nGunType;
    tapItem(b->m_pWeaponMenu->getChildren().front());
    EXPECT_NE(b->m_nGunType, gun) << "the tap changes the weapon";
  };
  const struct {
    int hint;  // id and tag of the hint the closed guide leaves
    std::function<void()> act;
    int next;  // guide the action leads to
  } steps[] = {
      {20010, drag, 20001},
      {20011, fire, 20002},
      {20012, change, 20003},
  };
  // Each round reads the open guide, finds its hint, acts on it and waits for the next guide:
  // 20000 leaves 20010, the drag leads to 20001, and so on to 20003.
  for (const auto& s : steps) {
    readGuide(b);
    ASSERT_EQ(b->m_nDoctorPage, s.hint);
    EXPECT_EQ(b->m_nPlayState, 0) << s.hint << ": no waves before the end";
    EXPECT_NE(b->getChildByTag(s.hint == 20010 ? 20000 : s.hint), nullptr) << s.hint;
    s.act();
    // The action sets the next id at once, while the guide itself opens only after a delay, hence
    // the wait that follows.
    EXPECT_EQ(b->m_nDoctorPage, s.next) << "the action after hint " << s.hint;
    ASSERT_TRUE(runUntil([&] { return b->m_bDoctorShown; }, 3.5f)) << s.next;
    EXPECT_EQ(b->getChildByTag(s.hint == 20010 ? 20000 : s.hint), nullptr) << s.hint;
  }
  // The loop ends with guide 20003 open and unread; closing it is what starts the play.
  readGuide(b);

  EXPECT_FALSE(b->m_bTutorial);
  EXPECT_EQ(b->m_nDoctorPage, 0);
  EXPECT_EQ(b->m_nPlayState, 2);
  EXPECT_TRUE(b->m_bSpawnOn);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  EXPECT_NE(mainSave(), before);
  app().m_nUserData[UserData::kTutorialDone] = 0;
  app().GameLoadData();
  EXPECT_EQ(app().m_nUserData[UserData::kTutorialDone], 1);

  newScene();
  step();
  play.tutorialDone = app().m_nUserData[UserData::kTutorialDone] == 1;
  HelloWorld* next = enterAndSetUp(play);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->m_bTutorial);
  EXPECT_FALSE(next->m_bDoctorShown);
}

TEST_F(DoctorTest, TutorialStepsAllSeenButEntryZeroUnsetStartsThePlay) {
  Play play;
  play.stageMode = false;
  play.tutorialDone = false;
  play.worldOneStages = 1;
  // Every step is seen but the final entry is not, so the set-up has to set that entry itself and
  // go straight to the waves.
  for (int e : {UserData::kTutorialStep1, UserData::kTutorialStep2, UserData::kTutorialStep3}) app().m_nUserData[e] = 1;
  HelloWorld* b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->m_bDoctorShown);
  EXPECT_FALSE(b->m_bTutorial);
  EXPECT_EQ(app().m_nUserData[UserData::kTutorialDone], 1);
  EXPECT_EQ(b->m_nPlayState, 2);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick)));
}

TEST_F(DoctorTest, EnemiesResumeWhereTheyStoppedAfterAMidWaveGuide) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  b->createMonsterNormalXY(0, 130, 1);
  runFor(2.0f);
  const FieldObject* walker = objectByKey(1);
  ASSERT_NE(walker, nullptr);
  // Kept as a plain number, and the walker is looked up again by key for each later check.
  const float stoppedAt = walker->pos.x;
  b->runDoctor(4);
  // No button is pressed for four seconds, so the guide stays open and the walker has to hold its
  // place.
  runFor(4.0f);
  EXPECT_FLOAT_EQ(objectByKey(1)->pos.x, stoppedAt);
  readGuide(b);
  // The close alone must not shift the walker; it moves on only as time runs again.
  EXPECT_FLOAT_EQ(objectByKey(1)->pos.x, stoppedAt);
  runFor(2.0f);
  EXPECT_GT(objectByKey(1)->pos.x, stoppedAt);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick)));
}

TEST_F(DoctorTest, ASecondGuideWaitsForTheFirst) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  b->runDoctor(3);
  // One press puts guide 3 on its second page, id 32, so the later request arrives in the middle
  // of a guide.
  ASSERT_TRUE(pressPlay(b));
  eng::Node* panel = b->m_pDoctorPanel;
  b->runDoctor(4);
  // The second request leaves the panel and the page alone and waits in m_vtDoctorQueue.
  EXPECT_EQ(b->m_pDoctorPanel, panel);
  EXPECT_EQ(b->m_nDoctorPage, 32);
  ASSERT_TRUE(pressPlay(b));
  ASSERT_TRUE(pressPlay(b));
  // Two more presses finish guide 3, and its close opens the waiting guide without another call.
  ASSERT_TRUE(runUntil([&] { return b->m_nDoctorPage == 4; }, 3.0f));
  EXPECT_TRUE(b->m_bDoctorShown);
  EXPECT_NE(b->m_pDoctorPanel, nullptr);
  readGuide(b);
  // Guide 4 counts its pages as guide 3 does, so it ends on 43, and nothing is left waiting.
  EXPECT_EQ(b->m_nDoctorPage, 43);
  EXPECT_FALSE(b->m_bDoctorShown);
  EXPECT_TRUE(b->m_vtDoctorQueue.empty());
}

}  // namespace
