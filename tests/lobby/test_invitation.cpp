// The friend-invitation page: its rows, the invitation question and its wait, the
// row that cannot be invited, the reward of an invitation and the kept popups.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Popup.h"
#include "engine/Sprite.h"
#include "lobby/CCsceneInvitation.h"
#include "LobbyFixture.h"

namespace {

using Page = CCsceneInvitation;

// Opens the invitation page in a real scene, starts its popups by calling the page's call-backs
// directly, answers them with taps and reads the result from the tags of the page's children.
// openPage has to run first, because page() and pageTable() look everything up in the running
// scene. Tags 42 to 45 are shared by several popups, so what a tag holds depends on the popup that
// is open. Paths that should hand the page back end in expectPageBack, while rewards and error
// popups are followed to the next scene or to the end of the process.
class InvitationTest : public LobbyFixture {
 protected:
  Page* page() { return dynamic_cast<Page*>(FindSceneChild(Page::kTagLayer)); }
  // The page with a friend list of `rows` rows in table 18, as a list would fill it.
  Page* openPage(unsigned rows = 3) {
    setScene(Page::scene());
    Page* p = page();
    // The row count is in place before the table is built and loaded, so the first load already
    // asks for the right number of rows.
    p->setRowCount(rows);
    eng::TableView* t = eng::TableView::create(p, eng::Size(254, 132));
    t->setDelegate(p);
    t->setPosition(visibleCentre().x - 127, visibleCentre().y - 80);
    p->addChild(t, 3, Page::kTagTable);
    t->reloadData();
    return p;
  }
  eng::TableView* pageTable() { return eng::childAs<eng::TableView>(page(), Page::kTagTable); }
  // The row travels in the tag, as kTagRowButton + row, and the page works it back out:
  // rowButton(2) makes chosenRow() 2. The button is handed straight to the call-back and is not
  // added to the page.
  eng::MenuItem* rowButton(int row) {
    auto* b = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", nullptr,
                                         nullptr);
    b->setTag(Page::kTagRowButton + row);
    return b;
  }
  std::string pictureOf(int tag) {
    auto* s = dynamic_cast<eng::Sprite*>(page()->getChildByTag(tag));
    return s ? s->getPicture() : "<none>";
  }
  // The page is usable again: not busy, its close button and table respond.
  void expectPageBack(const char* what) {
    EXPECT_FALSE(page()->isBusy()) << what;
    EXPECT_TRUE(menuEnabled(page(), Page::kTagButtons)) << what;
    EXPECT_TRUE(pageTable()->isTouchEnabled()) << what;
    // A leftover under one of these tags would be found by the next popup's lookups, so all four
    // must be gone.
    for (int tag : {42, 43, 44, 45}) EXPECT_EQ(page()->getChildByTag(tag), nullptr) << what << " " << tag;
  }
};

TEST_F(InvitationTest, EachRowIsItsBarAndAReusedCellKeepsOnlyThat) {
  Page* p = openPage(40);
  eng::TableViewCell* cell = p->tableCellAtIndex(nullptr, 3);
  ASSERT_EQ(cell->getChildrenCount(), 1u);
  auto* bar = dynamic_cast<eng::Sprite*>(cell->getChildByTag(456));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPicture(), "invitation/invite_friends_frame.png");
  EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(0, 0));
  EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 0));
  EXPECT_EQ(bar->getZOrder(), 3);
  EXPECT_EQ(p->cellSizeForTable(pageTable()), eng::Size(254, 44));
  for (float y : {-800.0f, -1500.0f, -200.0f, 0.0f}) {
    // Forty rows of 44 make 1760 in a view of 132, so the cells have to be reused while scrolling.
    // The clamp keeps each offset from going below the table's own minimum.
    pageTable()->setContentOffset(eng::Vec2(0, std::max(y, pageTable()->minContainerOffset().y)));
    p->tableViewTick(0);
    for (eng::TableViewCell* c : pageTable()->visibleCells()) EXPECT_EQ(c->getChildrenCount(), 1u) << c->getIdx();
  }
}

TEST_F(InvitationTest, AnInvitationAsksWaitsAndAlwaysEnds) {
  openPage();
  page()->UIButtonInvitaionItemCallback(rowButton(2));
  EXPECT_TRUE(page()->isBusy());
  EXPECT_EQ(page()->chosenRow(), 2);
  EXPECT_FALSE(menuEnabled(page(), Page::kTagButtons));
  EXPECT_FALSE(pageTable()->isTouchEnabled());
  EXPECT_EQ(pictureOf(42), "popup/new_cancel_and_check_frame.png");
  EXPECT_EQ(stringOf(page(), 43), "");
  // The menu under tag 44 is drawn above the other three parts, 10000010 against 1000010, so the
  // frame cannot cover its buttons.
  for (int tag : {45, 42, 43}) EXPECT_EQ(page()->getChildByTag(tag)->getZOrder(), 1000010) << tag;
  EXPECT_EQ(page()->getChildByTag(44)->getZOrder(), 10000010);
  page()->UIButtonInvitaionItemCallback(rowButton(0));  // busy: nothing
  EXPECT_EQ(page()->chosenRow(), 2);

  // Item 0 of this menu is cancel and item 1 is OK.
  tapItem(itemOf(page(), 44, 1));  // OK
  for (int tag : {42, 43, 44}) EXPECT_EQ(page()->getChildByTag(tag), nullptr) << tag;
  // OK removes the question but leaves the child under tag 45 and keeps the page busy. That child
  // goes only when the wait ends, which expectPageBack checks below.
  EXPECT_NE(page()->getChildByTag(45), nullptr);
  eng::Node* icon = page()->getChildByTag(kLoadingIconTag);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getZOrder(), 1000010);
  EXPECT_TRUE(page()->isBusy());
  // The extra 0.1 seconds carries the stepped frames past the limit. No answer is ever delivered,
  // so the page has to end the wait itself.
  runFor(Page::kInviteWaitSeconds + 0.1f);
  EXPECT_EQ(page()->getChildByTag(kLoadingIconTag), nullptr);
  expectPageBack("no answer");
  EXPECT_TRUE(logContains("no answer to the invitation"));

  // Cancel gives the page back at once.
  page()->UIButtonInvitaionItemCallback(rowButton(1));
  tapItem(itemOf(page(), 44, 0));
  expectPageBack("cancel");
}

TEST_F(InvitationTest, OverTheDaysInvitationsTheOkExplains) {
  openPage();
  // The first count is the number of invitations, one past the maximum in this case. The second is
  // the rewarded count, which matters in the reward test.
  page()->setCounts(Page::kMaxInvitations + 1, 0);
  page()->UIButtonInvitaionItemCallback(rowButton(0));
  // The limit does not stop the question from opening. It acts on OK, which swaps in a popup whose
  // single button is item 0 of the menu under the same tag 44.
  tapItem(itemOf(page(), 44, 1));
  EXPECT_EQ(pictureOf(42), "popup/new_popup_check_alarm_frame.png");
  EXPECT_EQ(stringOf(page(), 43), text(104));
  eng::MenuItem* ok = itemOf(page(), 44, 0);
  ASSERT_NE(ok, nullptr);
  const eng::Vec2 c = visibleCentre();
  const eng::Size s = ok->getContentSize();
  // The place depends on the button's own size: a 60 by 40 button would stand at c.x + 25, c.y -
  // 40.
  EXPECT_EQ(ok->getPosition(), eng::Vec2(c.x + 55 - s.width / 2, c.y - s.height / 2 - 20));
  tapItem(ok);
  expectPageBack("too many");
}

TEST_F(InvitationTest, ARowThatCannotBeInvitedSaysSo) {
  openPage();
  page()->UIButtonInvitaionItemFalseCallback(rowButton(1));
  EXPECT_TRUE(page()->isBusy());
  // This popup lays out the shared tags differently: 42 is the dark picture, 43 the frame and 45
  // the text, where the invitation question has its frame in 42 and its text in 43.
  EXPECT_EQ(pictureOf(42), "playscene_ui/pause/pause_black.png");
  EXPECT_EQ(pictureOf(43), "popup/new_popup_check_alarm_frame.png");
  EXPECT_EQ(stringOf(page(), 45), text(106));
  page()->UIButtonInvitaionItemFalseCallback(rowButton(1));  // busy: no second popup
  tapItem(itemOf(page(), 44, 0));
  expectPageBack("cannot invite");
}

TEST_F(InvitationTest, TheRewardOfAnInvitation) {
  struct Row {
    int kind;
    int rewarded;
    const char* note;
    int text;  // 0: no reward popup
    const char* reward;
  };
  // The kind picks the text and the reward picture. With 31 already rewarded the note changes to
  // the "not gift" picture, yet popup 110 still follows. Kind 7 shows the note alone.
  const Row rows[] = {
      {1, 0, "invitation/invitation_popup.png", 108, "invitation/gold.png"},
      {2, 0, "invitation/invitation_popup.png", 109, "invitation/gold.png"},
      {3, 31, "invitation/invitation_not_gift_popup.png", 110, "invitation/medal.png"},
      {16, 0, "invitation/invitation_popup.png", 111, "invitation/medal.png"},
      {7, 0, "invitation/invitation_popup.png", 0, ""},
  };
  for (const Row& r : rows) {
    Page* before = openPage();
    before->setCounts(0, r.rewarded);
    before->reciveBonusMessage(r.kind);
    EXPECT_EQ(pictureOf(Page::kTagRewardNote), r.note) << r.kind;
    EXPECT_EQ(before->getChildByTag(Page::kTagRewardNote)->getZOrder(), 500000000) << r.kind;
    // The note leaves by itself within this time, and the reward popup, if there is one, takes its
    // place.
    runFor(1.05f);
    EXPECT_EQ(before->getChildByTag(Page::kTagRewardNote), nullptr) << r.kind;
    if (!r.text) {
      EXPECT_EQ(before->getChildByTag(42), nullptr) << r.kind;
      continue;
    }
    EXPECT_EQ(pictureOf(42), "invitation/popup_item_check_frame.png") << r.kind;
    EXPECT_EQ(stringOf(before, 43), text(r.text)) << r.kind;
    EXPECT_EQ(pictureOf(45), r.reward) << r.kind;
    tapItem(itemOf(before, 44, 0));
    EXPECT_EQ(runningClass(), "CCsceneInvitation") << r.kind;
    // The old page has been replaced, so `before` is used only as an address to compare and is not
    // read.
    EXPECT_NE(page(), before) << r.kind;
  }
  // Kind 0 ends a wait.
  openPage();
  // The wait has to be running first: the question is opened and accepted, then the answer arrives
  // before the time limit.
  page()->UIButtonInvitaionItemCallback(rowButton(0));
  tapItem(itemOf(page(), 44, 1));
  page()->reciveBonusMessage(0);
  EXPECT_EQ(page()->getChildByTag(kLoadingIconTag), nullptr);
  expectPageBack("kind 0");
}

TEST_F(InvitationTest, ErrorPopupsLeadWhereTheirOkSays) {
  // The last case has text 0, so no OK is tapped and finshSendMessage itself must open the new
  // page. The two empty targets expect exactly one more exit, with code 0.
  expectKeptPopups<Page>(
      [this] { return openPage(); },
      {
          {"server error", &Page::errorPellmarkServer, 42, "CCsceneRankingScene"},
          {"login expired", &Page::errorToken, 43, "IntroLayer"},
          {"new version", &Page::upgrade_this_app, 35, ""},
          {"disconnected", &Page::DeConnectHttpProtocol, 44, ""},
          {"sent", &Page::finshSendMessage, 0, "CCsceneInvitation"},
      });
}

TEST_F(InvitationTest, HelpersAndAnswersNothingSends) {
  EXPECT_EQ(Page::change3PointComa(1234567), "1,234,567");
  EXPECT_EQ(Page::change3PointComa(100000), "100,000");
  EXPECT_EQ(Page::ReplaceString("%s and %s", "%s", "x"), "x and x");
  EXPECT_EQ(Page::returnUrlFileName("https://cdn/a/b.png"), "b.png");
  EXPECT_EQ(Page::SubStringStdString("abc"), "");
  app().m_strChannelUserId = "id-2";
  Page* p = openPage();
  EXPECT_EQ(p->deviceInfo().channelUserId, "id-2");
  EXPECT_EQ(p->deviceInfo().channelUserName, "");
  // The dump is taken before the calls and compared after them, so a child added, moved or removed
  // by any of them would show up if the dump covers it.
  const std::string tree = dump(p);
  p->addBullet();
  p->UIButtonNoneCallback(nullptr);
  p->InvitaionOnNewHttpRequestCompleted();
  p->onNewHttpRequestCompleted();
  p->InsertInvitationIDonNewHttpRequestCompleted();
  p->SelfTick(1.0f);
  EXPECT_EQ(dump(p), tree);
  // Calling SelfTick by hand must not leave it scheduled.
  EXPECT_FALSE(p->isScheduled(ENG_TIMER(Page::SelfTick)));
  runFor(3.0f);
  EXPECT_EQ(p->getTime(), 3);
}

}  // namespace
