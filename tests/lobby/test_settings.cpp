// The settings page: its toggles with their saves and sound calls, the web pages,
// and what the Java side's logout and withdrawal reports do.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Sprite.h"
#include "lobby/CCsceneSetting.h"
#include "net/NetGlobals.h"
#include "net/StartScene.h"
#include "LobbyFixture.h"

namespace {

// Each test opens a settings page and presses its buttons, or calls the natives in place of the
// Java side. Results are read from the app's flags, the save file, the recorded audio calls and
// the recorded URLs. A toggle replaces the page, so nodes are looked up again through page() and
// item().
class SettingTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    urls_.clear();
    // Takes the place of the Java method that opens a web page and records the URL instead. The
    // callback captures this fixture, so every test has to register its own.
    eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "UrlCall", "(Ljava/lang/String;)V",
                             [this](const std::vector<eng::jni::Value>& args) {
                               urls_.push_back(args.empty() ? "" : args[0].text);
                               return eng::jni::Value::none();
                             });
    // Both flags are set so that a test does not start from what an earlier toggle saved.
    app().m_bBgmOn = true;
    app().m_bSfxOn = true;
  }
  void TearDown() override {
    // The language is a global, and the web page test leaves it at 1. It is put back so that later
    // tests get their texts in the default language.
    g_nLanguage = 0;
    LobbyFixture::TearDown();
  }
  CCsceneSetting* page() { return dynamic_cast<CCsceneSetting*>(FindSceneChild(kTagSettingLayer)); }
  CCsceneSetting* openPage() {
    setScene(CCsceneSetting::scene());
    return page();
  }
  // The button constants are positions in the menu, so they must follow the order in which the
  // page adds its items.
  eng::MenuItem* item(int button) {
    auto* menu = dynamic_cast<eng::Menu*>(page()->getChildByTag(CCsceneSetting::kTagButtons));
    return menu ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[static_cast<size_t>(button)]) : nullptr;
  }
  std::string pictureOf(int button) {
    auto* s = dynamic_cast<eng::MenuItemSprite*>(item(button));
    return s ? static_cast<eng::Sprite*>(s->getNormalImage())->getPicture() : "<none>";
  }
  size_t callsWith(const std::string& what) {
    return static_cast<size_t>(std::count_if(audioCalls().begin(), audioCalls().end(),
                                             [&](const std::string& c) { return c.find(what) != std::string::npos; }));
  }
  // The flags as the main save file holds them.
  std::pair<bool, bool> savedSound() {
    // Flipping both flags first proves that the values come from the file: with false and true
    // saved, memory holds true and false until the load puts them right. If nothing were loaded,
    // the flipped pair would come back and fail the check. Afterwards app() holds the saved
    // values.
    app().m_bBgmOn = !app().m_bBgmOn;
    app().m_bSfxOn = !app().m_bSfxOn;
    app().GameLoadData();
    return {app().m_bBgmOn, app().m_bSfxOn};
  }
  std::vector<std::string> urls_;
};

constexpr const char* kOn = "setting/check_button_true.png";
constexpr const char* kOff = "setting/check_button_flase.png";

TEST_F(SettingTest, TogglesSaveRebuildThePageAndCallTheSound) {
  struct Row {
    const char* what;
    int button;
    bool bgm, sfx;          // before
    const char* sound;      // expected audio call, or "" for none
    const char* click;      // whether the click is heard
    bool bgmAfter, sfxAfter;
  };
  // The click follows the effects flag after the toggle: switching effects off is silent,
  // switching them on is heard. Switching the music acts at once, stopping it or starting
  // BGM_Ready_00.
  const Row rows[] = {
      {"music off", CCsceneSetting::kMusic, true, true, "stopMusic", "yes", false, true},
      {"music on", CCsceneSetting::kMusic, false, true, "BGM_Ready_00", "yes", true, true},
      {"effects off", CCsceneSetting::kEffects, true, true, "", "no", true, false},
      {"effects on", CCsceneSetting::kEffects, true, false, "", "yes", true, true},
  };
  for (const Row& r : rows) {
    app().m_bBgmOn = r.bgm;
    app().m_bSfxOn = r.sfx;
    CCsceneSetting* before = openPage();
    // Opening the page may make sound calls of its own, so the record is emptied just before the
    // press.
    audio().reset();
    tapItem(item(r.button));
    if (*r.sound) {
      EXPECT_EQ(callsWith(r.sound), 1u) << r.what;
    }
    EXPECT_EQ(callsWith("EFF_UI_Button_OK"), std::string(r.click) == "yes" ? 1u : 0u) << r.what;
    EXPECT_EQ(savedSound(), std::make_pair(r.bgmAfter, r.sfxAfter)) << r.what;
    step();
    ASSERT_NE(page(), nullptr);
    // The page is not redrawn in place. A new one is built, and its boxes then show the changed
    // flags.
    EXPECT_NE(page(), before) << r.what;
    EXPECT_EQ(pictureOf(CCsceneSetting::kMusic), r.bgmAfter ? kOn : kOff) << r.what;
    EXPECT_EQ(pictureOf(CCsceneSetting::kEffects), r.sfxAfter ? kOn : kOff) << r.what;
  }
}

TEST_F(SettingTest, TheWideBoxShowsTheOppositeOfItsFlag) {
  app().m_bWide = true;  // as every start of the app sets it
  openPage();
  EXPECT_EQ(pictureOf(CCsceneSetting::kWide), kOff);
  tapItem(item(CCsceneSetting::kWide));
  step();
  // The press turns the flag off, and the box then shows the check mark. Anyone changing this box
  // must keep the picture inverted against the flag.
  EXPECT_FALSE(app().m_bWide);
  EXPECT_EQ(pictureOf(CCsceneSetting::kWide), kOn);
}

TEST_F(SettingTest, WebButtonsOpenThePagesOfTheLanguage) {
  // Taken from the page's own table, so the test follows a change of host and checks only the file
  // names.
  const std::string host = CCsceneSetting::pages().termsHost;
  struct Row {
    int language, button;
    std::string url;
  };
  // The language picks the terms page. For the inquiry, language 1 leads to the contact mail
  // instead of a page on the host.
  const Row rows[] = {
      {0, CCsceneSetting::kTerms, host + "/stipulation01.html"},
      {1, CCsceneSetting::kTerms, host + "/stipulation_eng01.html"},
      {0, CCsceneSetting::kInquiry, host + "/stipulation02.html"},
      {1, CCsceneSetting::kInquiry, CCsceneSetting::pages().contactMail},
  };
  for (const Row& r : rows) {
    g_nLanguage = r.language;
    openPage();
    // Emptied after the page is open, so the comparison holds exactly what the press asked for.
    urls_.clear();
    tapItem(item(r.button));
    EXPECT_EQ(urls_, std::vector<std::string>{r.url}) << r.language << " " << r.button;
  }
}

TEST_F(SettingTest, CloseReturnsToTheLobbyAndThePageShowsTheIds) {
  // The id holds format signs on purpose. The label must show them as they are, which it would not
  // if the id were used as a format.
  std::strcpy(g_pFaceID, "%s%s-guest");
  app().m_strChannelUserId = "channel-7";
  openPage();
  std::vector<std::string> labels;
  for (eng::Node* n : page()->getChildren())
    if (auto* l = dynamic_cast<eng::Label*>(n)) labels.push_back(l->getString());
  // Both lists are sorted, so the order in which the page adds its labels does not matter, while a
  // missing or extra label still fails.
  std::sort(labels.begin(), labels.end());
  std::vector<std::string> expected = {"channel-7", "%s%s-guest", "1.012.000", text(57)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(labels, expected);
  tapItem(item(CCsceneSetting::kClose));
  step();
  EXPECT_NE(lobby(), nullptr);
}

TEST_F(SettingTest, AFailedLogoutShowsItsPopupWithinASecond) {
  // A failed logout and a failed withdrawal lead to the same popup, so both reports run through
  // the same checks.
  for (auto report : {setting_natives::logOutErrorFinish, setting_natives::gameOutErrorFinish}) {
    openPage();
    report();
    step();
    EXPECT_EQ(page()->getChildByTag(43), nullptr) << "the native only sets a flag";
    // The page looks at the flags from time to time, so a popup may take up to a second to appear
    // after the report.
    runFor(1.0f);
    auto* label = dynamic_cast<eng::Label*>(page()->getChildByTag(43));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text(59));
    auto* menu = static_cast<eng::Menu*>(page()->getChildByTag(CCsceneSetting::kTagButtons));
    EXPECT_FALSE(menu->isEnabled());
    tapItem(static_cast<eng::Menu*>(page()->getChildByTag(44))->getChildren().front());
    for (int tag : {42, 43, 44}) EXPECT_EQ(page()->getChildByTag(tag), nullptr) << tag;
    EXPECT_TRUE(menu->isEnabled());
  }
}

TEST_F(SettingTest, AFinishedLogoutLeadsToTheLogoSceneAndDropsTheSession) {
  std::strcpy(g_pFaceID, "guest-3");
  g_vtRanker[0] = {entry(1, "Zed", 10)};
  openPage();
  // No withdrawal was asked for on this page, so the report has nothing to finish. The same report
  // does leave the page while one is being waited for.
  setting_natives::gameOutFinish();
  runFor(1.1f);
  ASSERT_NE(page(), nullptr) << "a finished withdrawal changes nothing";
  setting_natives::logOutFinish();
  runFor(1.1f);
  // One more step lets the scene change take effect before the running scene is looked at.
  step();
  eng::Scene* running = director().getRunningScene();
  ASSERT_FALSE(running->getChildren().empty());
  EXPECT_NE(dynamic_cast<StartScene*>(running->getChildren().front()), nullptr);
  // The id and the ranking are globals and would otherwise be carried over into the next login.
  EXPECT_EQ(g_pFaceID[0], 0);
  EXPECT_TRUE(g_vtRanker[0].empty());
}

TEST_F(SettingTest, ReportsWithoutASettingsPageAreDropped) {
  openLobby();
  setting_natives::logOutFinish();
  setting_natives::logOutErrorFinish();
  runFor(1.1f);
  // The lobby stays, since only a settings page acts on these reports.
  EXPECT_NE(lobby(), nullptr);
  // A later page starts with clear flags.
  openPage();
  // Runs past the page's next look at the flags. A report left over from before would then log the
  // player out or raise the failure popup.
  runFor(1.1f);
  EXPECT_NE(page(), nullptr);
  EXPECT_EQ(page()->getChildByTag(43), nullptr);
}

}  // namespace

namespace {

// Covers the popups by calling the page's callbacks directly, with a null sender where one is
// asked for.
class SettingPopupTest : public SettingTest {
 protected:
  // Looks in the page that is up now, so it must not be used once another scene has taken over.
  eng::Node* at(int tag) { return page()->getChildByTag(tag); }
};

TEST_F(SettingPopupTest, TheLogoutQuestionAsksAndItsCancelGivesThePageBack) {
  openPage();
  page()->LogOutPopUpCallback(nullptr);
  EXPECT_FALSE(menuEnabled(page(), CCsceneSetting::kTagButtons));
  EXPECT_EQ(stringOf(page(), 43), text(58));
  EXPECT_EQ(static_cast<eng::Sprite*>(at(42))->getPicture(), "popup/new_cancel_and_check_frame.png");
  for (int tag : {45, 42, 43}) {
    EXPECT_EQ(at(tag)->getZOrder(), 1000010) << tag;
    EXPECT_EQ(at(tag)->getPosition(), eng::Vec2(240, 160)) << tag;
  }
  // The menu lies above the frame, the text and the dim at 1000010, so the buttons are not covered
  // by them.
  EXPECT_EQ(at(44)->getZOrder(), 10000010);
  // The page's own buttons are deaf under the question.
  tapItem(item(CCsceneSetting::kClose));
  EXPECT_EQ(runningClass(), "CCsceneSetting");

  audio().reset();
  tapItem(itemOf(page(), 44, 1));  // OK: the click and nothing more
  EXPECT_EQ(callsWith("EFF_UI_Button_OK"), 1u);
  EXPECT_EQ(runningClass(), "CCsceneSetting");
  // OK leaves the question open, so cancel is still there to be pressed.
  ASSERT_NE(at(44), nullptr);
  tapItem(itemOf(page(), 44, 0));  // cancel
  for (int tag : {42, 43, 44, 45}) EXPECT_EQ(at(tag), nullptr) << tag;
  EXPECT_TRUE(menuEnabled(page(), CCsceneSetting::kTagButtons));
}

TEST_F(SettingPopupTest, AWithdrawalWaitsForTheJavaSideAndAlwaysEnds) {
  struct Row {
    const char* what;
    void (*report)();  // null: no report at all
    float wait;
    const char* leadsTo;  // the running page afterwards
    bool failurePopup;
  };
  // The first two rows allow 1.1 s because the page notices a report within a second. Without a
  // report the page ends the wait itself after kGameOutWaitSeconds and treats it as a failure, so
  // a silent Java side cannot lock the player in.
  const Row rows[] = {
      {"failed", setting_natives::gameOutErrorFinish, 1.1f, "CCsceneSetting", true},
      {"finished", setting_natives::gameOutFinish, 1.1f, "StartScene", false},
      {"no report", nullptr, CCsceneSetting::kGameOutWaitSeconds + 1.1f, "CCsceneSetting", true},
  };
  for (const Row& r : rows) {
    openPage();
    page()->GameOutPopUpCallback(nullptr);
    EXPECT_EQ(stringOf(page(), 43),
              "탈퇴하면 게임이용이 불가하며,\n14일 후 무기, 골드, 메달, 등 모든 계정정보가\n"
              "영구삭제됩니다. 정말 탈퇴하시겠습니까?")
        << r.what;
    tapItem(itemOf(page(), 44, 1));
    // OK takes the question away but keeps its dim and adds the waiting icon. The page's menu
    // stays disabled, so nothing can be pressed until the wait ends.
    EXPECT_TRUE(page()->isWaiting()) << r.what;
    for (int tag : {42, 43, 44}) EXPECT_EQ(at(tag), nullptr) << r.what << tag;
    ASSERT_NE(at(CCsceneSetting::kTagQuestionDim), nullptr) << r.what;
    eng::Node* icon = at(CCsceneSetting::kTagWaitingIcon);
    ASSERT_NE(icon, nullptr) << r.what;
    EXPECT_EQ(icon->getZOrder(), 1000010);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
    EXPECT_FALSE(menuEnabled(page(), CCsceneSetting::kTagButtons));

    if (r.report) r.report();
    runFor(r.wait);
    ASSERT_EQ(runningClass(), r.leadsTo) << r.what;
    // After a finished withdrawal the start scene runs and page() is null, so the checks below
    // would have no page to read.
    if (!r.failurePopup) continue;
    EXPECT_FALSE(page()->isWaiting()) << r.what;
    EXPECT_EQ(stringOf(page(), 43), text(59)) << r.what;
    tapItem(itemOf(page(), 44, 0));
    // The dim lasts through the wait and the failure popup. It goes only with this OK, which also
    // gives the page's buttons back.
    EXPECT_EQ(at(CCsceneSetting::kTagQuestionDim), nullptr) << r.what;
    EXPECT_TRUE(menuEnabled(page(), CCsceneSetting::kTagButtons)) << r.what;
  }
}

TEST_F(SettingPopupTest, ErrorPopupsLeadWhereTheirOkSays) {
  // Each row gives the method that raises a popup, the number of its text and the page its OK
  // leads to. The page is passed as a callable, so the helper can open it when it needs one.
  expectKeptPopups<CCsceneSetting>(
      [this] { return openPage(); },
      {
          {"server error", &CCsceneSetting::errorPellmarkServer, 42, "CCsceneRankingScene"},
          {"login expired", &CCsceneSetting::errorToken, 43, "StartScene"},
          {"new version", &CCsceneSetting::upgrade_this_app, 35, ""},
          {"disconnected", &CCsceneSetting::DeConnectHttpProtocol, 44, ""},
      });
}

TEST_F(SettingPopupTest, TheKeptCallbacks) {
  openPage();
  // Counted beforehand, so the check shows that this one call asked for exactly one exit, whatever
  // was recorded earlier.
  const size_t exits = exitCodes().size();
  page()->OkPopUpCallback(nullptr);
  ASSERT_EQ(exitCodes().size(), exits + 1);
  EXPECT_EQ(exitCodes().back(), 0);

  CCsceneSetting* before = page();
  // A text picture of the whole node tree. Comparing it afterwards proves that none of the calls
  // in between added, removed or changed a node that it shows.
  const std::string tree = dump(before);
  before->UIButtonNoneCallback(nullptr);
  before->onNewHttpRequestCompleted();
  before->GameOutonNewHttpRequestCompleted();
  app().m_strChannelUserId = "later";
  // The page copied the channel id at set-up, so loading the device info again must not change the
  // label that is already on screen.
  before->loadDeviceInfo();
  EXPECT_EQ(dump(before), tree);  // the label keeps what set-up copied
  before->CancelPopUpCallback(nullptr);
  EXPECT_EQ(runningClass(), "CCsceneSetting");
  // Cancel opens a new settings page. The class name stays the same, so only the address tells it
  // from the old one.
  EXPECT_NE(page(), before);
}

}  // namespace
