// The title scene's own rules: terms popup, login menu, guest question, status texts.
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "net/CLoginData.h"
#include "LoginRoadFixture.h"

namespace {

// Exercises the title scene by opening it, tapping menu items by tag and index, and reading back
// child nodes, labels, opened addresses and log lines. The terms popup stands in front of the
// login menu until kTermsAgreed is 1, so tests that need the menu set that flag before they create
// the scene. Simulated taps act at once, while timed work such as polling moves on only when a
// test calls step or runFor. No server runs here: what is checked is the title's own state.
class TitleTest : public road::RoadFixture {
 protected:
  // The terms menu is addressed by position: items 0 and 1 are the tick boxes, 2 is OK, and 3 and
  // 4 open the two terms pages.
  eng::MenuItem* okButton() { return item(IntroLayer::kTagTermsMenu, 2); }
  // Looked up anew on each call, so it follows a scene change. The result is null when the title
  // has no such menu, and callers use it unchecked.
  eng::Menu* loginMenu() { return dynamic_cast<eng::Menu*>(title()->getChildByTag(IntroLayer::kTagLoginMenu)); }
};

TEST_F(TitleTest, TermsOkShowsOnlyWhileBothBoxesAreTicked) {
  setScene(IntroLayer::scene());
  ASSERT_NE(title()->getChildByTag(IntroLayer::kTagTermsFrame), nullptr);
  EXPECT_FALSE(loginMenu()->isVisible());
  EXPECT_FALSE(loginMenu()->isEnabled());

  struct Step {
    size_t box;
    bool first, second, okVisible;
  };
  // State carries over from row to row: tick box 0, tick box 1 (OK appears), untick box 0 (OK
  // hides again), tick box 0. The last row must leave both ticked, because the tap on OK after the
  // loop needs the button shown.
  const Step steps[] = {{0, true, false, false}, {1, true, true, true}, {0, false, true, false},
                        {0, true, true, true}};
  for (const Step& s : steps) {
    tapIn(IntroLayer::kTagTermsMenu, s.box);
    EXPECT_EQ(title()->firstCheck(), s.first);
    EXPECT_EQ(title()->secondCheck(), s.second);
    EXPECT_EQ(okButton()->isVisible(), s.okVisible);
    auto* box = dynamic_cast<eng::MenuItemSprite*>(item(IntroLayer::kTagTermsMenu, s.box));
    const bool ticked = s.box == 0 ? s.first : s.second;
    EXPECT_EQ(static_cast<eng::Sprite*>(box->getNormalImage())->getPicture(),
              ticked ? "use_check.png" : "use_check_null.png");
  }
  // OK has to do three things together: remove the popup's frame and menu, hand the login menu
  // back, and write the agreement to the save file.
  tapIn(IntroLayer::kTagTermsMenu, 2);
  EXPECT_EQ(title()->getChildByTag(IntroLayer::kTagTermsFrame), nullptr);
  EXPECT_EQ(title()->getChildByTag(IntroLayer::kTagTermsMenu), nullptr);
  EXPECT_TRUE(loginMenu()->isVisible());
  EXPECT_TRUE(loginMenu()->isEnabled());
  EXPECT_EQ(app().m_nUserData[UserData::kTermsAgreed], 1);
  EXPECT_TRUE(saveExists("data\\GameData"));
}

TEST_F(TitleTest, TermsPagesFollowTheLanguage) {
  // The language is a global that outlives this test, so it is put back at the end. A failed
  // EXPECT does not leave the function, so the restore is still reached.
  const int saved = g_nLanguage;
  for (int language : {0, 1}) {
    g_nLanguage = language;
    // Without this the second language would be compared against four addresses, two of them from
    // the first round.
    urlCalls_.clear();
    setScene(IntroLayer::scene());
    tapIn(IntroLayer::kTagTermsMenu, 3);
    tapIn(IntroLayer::kTagTermsMenu, 4);
    const std::string site = IntroLayer::settings().termsSite;
    EXPECT_EQ(urlCalls_, (std::vector<std::string>{
                             site + (language == 0 ? "/stipulation01.html" : "/stipulation_eng01.html"),
                             site + (language == 0 ? "/stipulation02.html" : "/stipulation_eng02.html")}));
  }
  g_nLanguage = saved;
}

TEST_F(TitleTest, GuestQuestionCancelGivesTheMenuBackAndStartsNothing) {
  app().m_nUserData[UserData::kTermsAgreed] = 1;
  setScene(IntroLayer::scene());
  EXPECT_EQ(title()->getChildByTag(IntroLayer::kTagTermsFrame), nullptr);
  tapIn(IntroLayer::kTagLoginMenu, 1);
  ASSERT_NE(title()->getChildByTag(3241), nullptr);
  EXPECT_EQ(static_cast<eng::Label*>(title()->getChildByTag(3242))->getString(), text(132));
  EXPECT_FALSE(loginMenu()->isEnabled());
  tapIn(3243, 0);  // cancel
  EXPECT_EQ(title()->getChildByTag(3241), nullptr);
  EXPECT_TRUE(loginMenu()->isEnabled());
  // Gives a login that was started despite the cancel a full second to show itself before the two
  // checks below.
  runFor(1.0f);
  EXPECT_FALSE(IntroLayer::ConnectDone());
  EXPECT_FALSE(g_pLoginData->IsActive());
}

TEST_F(TitleTest, StatusStepsTable) {
  app().m_nUserData[UserData::kTermsAgreed] = 1;
  setScene(IntroLayer::scene());
  // The order matters: step 3 leaves a text in the label, so the empty string expected for step 0
  // proves that the label is cleared. Step 7 stands for a number without a text.
  const std::pair<int, std::string> rows[] = {{1, text(123)}, {2, text(125)}, {3, text(134)}, {0, ""}, {7, ""}};
  for (const auto& [stepNo, expected] : rows) {
    title()->SetStatus(static_cast<uint8_t>(stepNo));
    EXPECT_EQ(status()->getString(), expected) << stepNo;
  }
}

TEST_F(TitleTest, NoticeWithoutUrlHidesItsLinkAndOkSendsNoticeSeen) {
  app().m_nUserData[UserData::kTermsAgreed] = 1;
  setScene(IntroLayer::scene());
  for (const char* url : {"https://zdefence.example.com/n1", ""}) {
    NOTICE_DATA n;
    // The bare percent sign must reach the label unchanged, which it would not if the text were
    // used as a format string.
    std::strcpy(n.text, "Server maintenance at 100% tonight");
    std::strcpy(n.url, url);
    title()->NewshowNotice(n);
    auto* menu = dynamic_cast<eng::Menu*>(title()->getChildByTag(44));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildren()[1]->isVisible(), url[0] != 0);
    EXPECT_STREQ(title()->noticeUrl(), url);
    EXPECT_EQ(static_cast<eng::Label*>(title()->getChildByTag(43))->getString(), n.text);
    // Both rounds use the same title, so OK must take the whole notice down before the next one is
    // put up under the same tags.
    tapIn(44, 0);
    EXPECT_EQ(title()->getChildByTag(42), nullptr);
    EXPECT_EQ(title()->getChildByTag(44), nullptr);
  }
}

TEST_F(TitleTest, ReturningSocialPlayerStartsWithoutAButton) {
  app().m_nUserData[UserData::kTermsAgreed] = 1;
  // Set before the scene is created: a title that opens in this mode hides the login menu and
  // starts asking the platform by itself.
  app().m_bFacebookMode = true;
  size_t idAsked = 0;
  eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "getFacebookLoginId", "()Ljava/lang/String;",
                           [&](const std::vector<eng::jni::Value>&) {
                             ++idAsked;
                             // An empty id means none has arrived yet, which keeps the title
                             // polling.
                             return eng::jni::Value::ofText("");
                           });
  eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "CheckFacebookLogin", "(I)Z",
                           [](const std::vector<eng::jni::Value>&) { return eng::jni::Value::ofBool(true); });
  setScene(IntroLayer::scene());
  EXPECT_FALSE(loginMenu()->isVisible());
  runFor(0.35f);
  // Poll 1 asks once (step 5); its new login request makes polls 2 and 3 ask in steps 4 and 5.
  EXPECT_EQ(idAsked, 5u) << "asked again on every poll until an id arrives";
  EXPECT_TRUE(logContains("GetFackbookID: 1"));
  EXPECT_TRUE(logContains("GetFackbookID: 3"));
  EXPECT_TRUE(logContains("LoginFackbook: 33"));
}

}  // namespace

namespace {

TEST_F(TitleTest, MessengerLoginNativesReachOnlyTheRunningTitle) {
  app().m_nUserData[UserData::kTermsAgreed] = 1;
  intro_natives::tokenNotFound();  // no title yet: dropped
  step();
  setScene(IntroLayer::scene());
  IntroLayer* first = title();
  intro_natives::tokenNotFound();
  // A native's effect is looked for only after a step, here and below.
  step();
  auto* menu = dynamic_cast<eng::Menu*>(first->getChildByTag(IntroLayer::kTagMessengerMenu));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getChildren().size(), 2u);
  EXPECT_EQ(status()->getString(), "카카오톡에 로그인해주세요.");

  intro_natives::loginInfo("{}");
  step();
  runFor(0.05f);
  EXPECT_EQ(status()->getString(), "게임 실행 중..");

  intro_natives::finishCallback();
  step();
  EXPECT_EQ(status()->getString(), "카카오톡에 로그인 중..22");

  intro_natives::notFoundAccessToken();
  step(2);
  ASSERT_NE(title(), nullptr);
  // Only the addresses are compared. The first title may already be destroyed, so nothing may be
  // read through it here.
  EXPECT_NE(title(), first);
}

}  // namespace
