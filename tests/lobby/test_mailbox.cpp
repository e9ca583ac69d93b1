// The mailbox: the list request, the gift rows, collecting one or all, the answers'
// popups and the lights.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Popup.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "lobby/CCsceneMailBox.h"
#include "LobbyFixture.h"

namespace {

// One gift as the server describes it. listAnswer() writes the members one by one, so the wire
// layout depends on that function and not on this struct's padding.
struct Gift {
  int32_t id;
  // kind picks the wording of the second row line. line picks the first: with 0 it names the
  // sender, with 1 it is text(32) and the sender is not shown.
  uint8_t kind, line;
  int32_t amount;
  const char* from;
};

// The test plays the server: it reads what the mailbox sent with sent() and answers with toGame().
// Reading empties the record, so each sent() shows only the requests made since the last one, and
// a request left unread would turn up in a later comparison.
class MailBoxTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    // The mailbox sends its list request as soon as it runs, so the socket has to be connected
    // before a test opens it.
    connectGameSocket();
  }
  CCsceneMailBox* box() { return dynamic_cast<CCsceneMailBox*>(FindSceneChild(kTagMailBoxLayer)); }
  // The mailbox as the lobby's button opens it: the list request leaves once it runs.
  CCsceneMailBox* openBox() {
    director().replaceScene(CCsceneMailBox::scene());
    // The scene change takes effect in this step. Only then can box() find the new mailbox.
    step();
    return box();
  }
  // Builds the 5/0 answer, the same pair of numbers as the request. The count is a single byte, so
  // a list may hold at most 255 gifts, and the fields must stay in this order and width for the
  // mailbox to read them.
  static std::string listAnswer(const std::vector<Gift>& gifts) {
    return nettest::makeFrame(5, 0, [&](CPacket& p) {
      p.SPacket<uint8_t>(static_cast<uint8_t>(gifts.size()));
      for (const Gift& g : gifts) {
        p.SPacket<int32_t>(g.id);
        // No explicit type is needed here: uint8_t is deduced from the member, so exactly one byte
        // goes out.
        p.SPacket(g.kind);
        p.SPacket(g.line);
        p.SPacket<int32_t>(g.amount);
        p.SPText8(g.from);
        p.SPText16("note");
      }
    });
  }
  // A result of 1 means collected and 0 means refused. The id names the gift, or is 0 when all
  // were asked for.
  static std::string collectAnswer(uint8_t result, int32_t id) {
    return nettest::makeFrame(5, 1, [&](CPacket& p) {
      p.SPacket(result);
      p.SPacket<int32_t>(id);
    });
  }
  // An open mailbox showing `gifts`, its list request already read.
  void openWith(const std::vector<Gift>& gifts) {
    openBox();
    ASSERT_EQ(sent(), std::vector<std::string>{"5/0"});
    toGame(listAnswer(gifts));
  }
  // Reads the app's own mail list, not the rows on screen. The two can differ, since a collection
  // changes the list before the page is built again.
  std::vector<int32_t> mailIds() {
    std::vector<int32_t> ids;
    for (const ST_MAIL_INFO& m : app().m_vtMail) ids.push_back(m.nMailId);
    return ids;
  }
  // Gives null when the table is absent, as with an empty list, or when the table holds no cell
  // for that row.
  eng::MenuItem* collectButton(unsigned row) {
    auto* table = dynamic_cast<eng::TableView*>(box()->getChildByTag(CCsceneMailBox::kTagTable));
    eng::TableViewCell* cell = table ? table->cellAtIndex(row) : nullptr;
    auto* menu = cell ? dynamic_cast<eng::Menu*>(cell->getChildByTag(CCsceneMailBox::kTagRowMenu)) : nullptr;
    return menu ? dynamic_cast<eng::MenuItem*>(menu->getChildren().front()) : nullptr;
  }
  // Item 0 closes the mailbox and item 1 receives all gifts. The index is not checked, so it must
  // be one of these.
  eng::MenuItem* pageButton(size_t i) {
    auto* menu = dynamic_cast<eng::Menu*>(box()->getChildByTag(CCsceneMailBox::kTagButtons));
    return menu ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[i]) : nullptr;
  }
  std::string rowLine(unsigned row, int tag) {
    auto* table = dynamic_cast<eng::TableView*>(box()->getChildByTag(CCsceneMailBox::kTagTable));
    eng::TableViewCell* cell = table ? table->cellAtIndex(row) : nullptr;
    auto* label = cell ? dynamic_cast<eng::Label*>(cell->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "<none>";
  }
  std::string popupText() {
    auto* label = dynamic_cast<eng::Label*>(box()->getChildByTag(43));
    return label ? label->getString() : "<none>";
  }
  // Returns void because ASSERT_NE needs it. When it fails, it ends only this helper and the
  // calling test runs on.
  void tapPopupOk() {
    auto* menu = dynamic_cast<eng::Menu*>(box()->getChildByTag(44));
    ASSERT_NE(menu, nullptr);
    tapItem(menu->getChildren().front());
  }
};

// The ids are far from the row numbers, so sending a row index by mistake cannot pass: row 1 must
// send 17.
const std::vector<Gift> kThree = {{12, 2, 0, 500, "Zed"}, {17, 1, 0, 5, "Mara"}, {30, 4, 1, 1, ""}};

// Against a server that stays silent, closes, cuts the answer short or answers under a
// sub-id nobody asked for: the list's wait builds the page and shows the generic message;
// a collection's wait ends as a refused one, whose OK opens the mailbox anew.
TEST_F(MailBoxTest, AListThatNeverComesBuildsThePageAndTheCloseButtonLeaves) {
  for (nettest::Spoil s : nettest::kEverySpoil) {
    SCOPED_TRACE(nettest::spoilName(s));
    // The round before may have closed its connection, so each kind of spoiled answer starts on a
    // fresh one.
    connectGameSocket();
    openBox();
    ASSERT_EQ(sent(), std::vector<std::string>{"5/0"});
    nettest::spoilAnswer(*peer_, s, 5, 0);
    // The limit must outlast the mailbox's own wait, because a silent server is noticed only when
    // that wait runs out.
    ASSERT_TRUE(runUntil([&] { return popupText() == text(42); }, 11.0f));
    EXPECT_FALSE(box()->getChildByTag(kLoadingIconTag)->isVisible());
    // The page is built even without a list, otherwise the player would have no close button and
    // could not leave.
    ASSERT_NE(pageButton(0), nullptr);
    tapPopupOk();
    EXPECT_EQ(box()->getChildByTag(44), nullptr);
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(box()->getChildByTag(CCsceneMailBox::kTagButtons))->isEnabled());
    tapItem(pageButton(0));  // close
    step();
    EXPECT_NE(lobby(), nullptr);
  }
}

TEST_F(MailBoxTest, ACollectionThatNeverEndsIsRefusedAndOkOpensTheMailboxAnew) {
  for (nettest::Spoil s : nettest::kEverySpoil) {
    SCOPED_TRACE(nettest::spoilName(s));
    connectGameSocket();
    openWith(kThree);
    // Kept only to compare addresses. The old mailbox may be destroyed by the scene change, so it
    // must not be used after the step.
    CCsceneMailBox* before = box();
    tapItem(collectButton(0));
    // The gift's id travels as four bytes, lowest first, so 12 reads as "12 0 0 0".
    ASSERT_EQ(sent(), std::vector<std::string>{"5/1 12 0 0 0"});
    nettest::spoilAnswer(*peer_, s, 5, 1);
    ASSERT_TRUE(runUntil([&] { return popupText() == text(42); }, 11.0f));
    EXPECT_FALSE(box()->getChildByTag(kLoadingIconTag)->isVisible());
    EXPECT_EQ(mailIds(), (std::vector<int32_t>{12, 17, 30})) << "nothing was collected";
    tapPopupOk();
    step();
    EXPECT_NE(box(), before);
  }
}

TEST_F(MailBoxTest, TheListRequestLeavesOnEntrySoALateAnswerStillBuildsThePage) {
  // Building the scene must not send yet. The request belongs to the scene's entry, so the wait
  // for an answer starts with a mailbox that is running.
  eng::Scene* next = CCsceneMailBox::scene();
  EXPECT_TRUE(sent().empty()) << "nothing leaves while the lobby still runs";
  director().replaceScene(next);
  step();
  EXPECT_EQ(sent(), std::vector<std::string>{"5/0"});
  // Two seconds are well inside the wait, so the icon is still turning and no part of the page may
  // exist.
  runFor(2.0f);
  EXPECT_TRUE(box()->getChildByTag(kLoadingIconTag)->isVisible());
  EXPECT_EQ(box()->getChildByTag(CCsceneMailBox::kTagButtons), nullptr);

  toGame(listAnswer(kThree));
  EXPECT_FALSE(box()->getChildByTag(kLoadingIconTag)->isVisible());
  auto* table = dynamic_cast<eng::TableView*>(box()->getChildByTag(CCsceneMailBox::kTagTable));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->visibleCells().size(), 3u);
  EXPECT_NE(box()->getChildByTag(CCsceneMailBox::kTagButtons), nullptr);

  // A second answer replaces the page rather than stacking another one.
  toGame(listAnswer({kThree[0]}));
  size_t tables = 0;
  // Counts every child with the tag, since getChildByTag() gives back one node and would hide a
  // second table behind the first. Each match adds 1.
  for (eng::Node* n : box()->getChildren()) tables += n->getTag() == CCsceneMailBox::kTagTable;
  EXPECT_EQ(tables, 1u);
  EXPECT_EQ(dynamic_cast<eng::TableView*>(box()->getChildByTag(18))->visibleCells().size(), 1u);
}

TEST_F(MailBoxTest, RowsNameTheSenderTheKindAndTheAmount) {
  struct Row {
    Gift gift;
    std::string first, second;
  };
  const std::string from = text(84), line = text(85);
  // Builds the expected line from the game's own text. It takes exactly one or three arguments,
  // matching the sender's text and the gift's text, and writes nothing for another count.
  auto fill = [](const std::string& f, const std::vector<std::string>& a) {
    char out[256];
    if (a.size() == 1) std::snprintf(out, sizeof out, f.c_str(), a[0].c_str());
    if (a.size() == 3) std::snprintf(out, sizeof out, f.c_str(), a[0].c_str(), a[1].c_str(), a[2].c_str());
    return std::string(out);
  };
  // The kind chooses the gift's name: 0 gives text(83), 1 gives 77, 2 gives 76, 3 gives 79 and 7
  // gives 81. Kind 3 shows no amount and ends with text(80) instead of 82. The sender "%s%n" must
  // come out unchanged, which proves that a name is never used as a format.
  const Row rows[] = {
      {{1, 0, 0, 3, "Zed"}, fill(from, {"'Zed'"}), fill(line, {text(83), "'3'", text(82)})},
      {{2, 1, 0, 5, "Mara"}, fill(from, {"'Mara'"}), fill(line, {text(77), "'5'", text(82)})},
      {{3, 2, 0, 500, "%s%n"}, fill(from, {"'%s%n'"}), fill(line, {text(76), "'500'", text(82)})},
      {{4, 3, 1, 1, "Dok"}, text(32), fill(line, {text(79), "", text(80)})},
      {{5, 7, 1, 2, ""}, text(32), fill(line, {text(81), "'2'", text(82)})},
  };
  // Three rows fit the table's view at a time.
  for (size_t from = 0; from < std::size(rows); from += 3) {
    std::vector<Gift> gifts;
    // Here from is a row index and hides the string above. The second round starts at 3 and stops
    // at min(6, 5) = 5, so it shows the last two rows.
    for (size_t i = from; i < std::min(from + 3, std::size(rows)); ++i) gifts.push_back(rows[i].gift);
    openWith(gifts);
    for (unsigned i = 0; i < gifts.size(); ++i) {
      EXPECT_EQ(rowLine(i, CCsceneMailBox::kTagFirstLine), rows[from + i].first) << from + i;
      EXPECT_EQ(rowLine(i, CCsceneMailBox::kTagSecondLine), rows[from + i].second) << from + i;
    }
  }
}

TEST_F(MailBoxTest, AnEmptyListShowsItsTextAndNoTable) {
  openWith({});
  EXPECT_EQ(box()->getChildByTag(CCsceneMailBox::kTagTable), nullptr);
  auto* label = dynamic_cast<eng::Label*>(box()->getChildByTag(CCsceneMailBox::kTagEmptyText));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), text(98));

  // Receiving all of nothing sends nothing; the popup's OK opens the mailbox anew.
  tapItem(pageButton(1));
  // With no gift to collect, the button goes straight to the popup without asking the server.
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(popupText(), text(98));
  CCsceneMailBox* first = box();
  tapPopupOk();
  step();
  EXPECT_NE(box(), first);
  EXPECT_EQ(sent(), std::vector<std::string>{"5/0"});
}

TEST_F(MailBoxTest, CollectingOneGiftRemovesExactlyThatGift) {
  openWith(kThree);
  tapItem(collectButton(1));
  EXPECT_EQ(sent(), std::vector<std::string>{"5/1 17 0 0 0"});
  // The mailbox is busy from the request until its answer, and every button is held, so a gift
  // cannot be asked for twice.
  EXPECT_TRUE(box()->isBusy());
  EXPECT_FALSE(pageButton(0)->isEnabled());
  EXPECT_FALSE(pageButton(1)->isEnabled());
  EXPECT_FALSE(collectButton(0)->isEnabled());
  // A second press on any collect button, or the close and receive-all buttons, does nothing.
  for (eng::MenuItem* b : {collectButton(0), collectButton(2), pageButton(0), pageButton(1)}) tapItem(b);
  step();
  EXPECT_TRUE(sent().empty());
  EXPECT_NE(box(), nullptr);

  toGame(collectAnswer(1, 17));
  // The gift is removed by the id in the answer, and its neighbours keep their order.
  EXPECT_EQ(mailIds(), (std::vector<int32_t>{12, 30}));
  EXPECT_EQ(popupText(), text(31));
  tapPopupOk();
  step();
  // This is the new mailbox. Its own list request is already out, but waiting for a list does not
  // count as busy.
  EXPECT_FALSE(box()->isBusy());
  EXPECT_EQ(sent(), std::vector<std::string>{"5/0"});
}

TEST_F(MailBoxTest, CollectAnswersThatChangeNothing) {
  struct Row {
    const char* what;
    bool all;
    uint8_t result;
    int32_t answeredId;
    int popupText;
  };
  // Nothing is removed in these cases because only a result of 1 with a listed id removes a gift.
  // The answer to "all" carries id 0, which matches none, and 99 is not in the list. The refused
  // row names the listed id 12 and must still keep it.
  const Row rows[] = {
      {"all collected", true, 1, 0, 31},
      {"id not listed", false, 1, 99, 31},
      {"refused", false, 0, 12, 42},
      {"refused all", true, 0, 0, 42},
  };
  for (const Row& r : rows) {
    openWith(kThree);
    tapItem(r.all ? pageButton(1) : collectButton(0));
    EXPECT_EQ(sent(), std::vector<std::string>{r.all ? "5/1 0 0 0 0" : "5/1 12 0 0 0"}) << r.what;
    toGame(collectAnswer(r.result, r.answeredId));
    EXPECT_EQ(mailIds(), (std::vector<int32_t>{12, 17, 30})) << r.what;
    // Every outcome offers a way on: OK fetches the list again.
    EXPECT_EQ(popupText(), text(r.popupText)) << r.what;
    CCsceneMailBox* before = box();
    tapPopupOk();
    step();
    EXPECT_NE(box(), before) << r.what;
    EXPECT_EQ(sent(), std::vector<std::string>{"5/0"}) << r.what;
  }
}

TEST_F(MailBoxTest, AButtonWhoseGiftLeftTheListSendsNothing) {
  openWith(kThree);
  // The list changed under the page: the second row's gift is gone.
  auto& mail = app().m_vtMail;
  // The entry holds its texts as plain arrays, so they are freed here before erase() drops the
  // pointers to them.
  delete[] mail[1].pText1;
  delete[] mail[1].pText2;
  mail.erase(mail.begin() + 1);
  tapItem(collectButton(1));
  // The row still stands for gift 17, which is gone, while gift 30 has moved up to index 1. A
  // button that went by position would now collect 30 by mistake.
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(box()->isBusy());
}

TEST_F(MailBoxTest, CloseReturnsToTheLobby) {
  openWith(kThree);
  tapItem(pageButton(0));
  step();
  EXPECT_NE(lobby(), nullptr);
}

TEST_F(MailBoxTest, LightsBlinkLongOrShortByTheDraw) {
  // Left light: its first blink ends at 3.02 s and draws 1 (long: 5.24 s), then 0 (short: 2.02 s).
  // Right light: its first blink ends at 5.0 s and draws 0 (short: 3.02 s).
  eng::random::script({1, 0, 0, 0});
  openBox();
  struct Row {
    float at;
    size_t draws;
  };
  // The times come in pairs around each expected draw. The left light draws at 3.02 s and, after
  // its long blink, at 3.02 + 5.24 = 8.26 s. The right one draws at 5.0 s and at 5.0 + 3.02 = 8.02
  // s. Both take from one script, so the values are used in the order of these times.
  const Row rows[] = {{2.95f, 0}, {3.1f, 1}, {4.95f, 1}, {5.1f, 2}, {7.95f, 2}, {8.1f, 3}, {8.2f, 3}, {8.35f, 4}};
  float now = 0;
  for (const Row& r : rows) {
    // runFor() takes a duration, so only the time since the row before is run: 3.1 - 2.95 = 0.15 s
    // for the second row.
    runFor(r.at - now);
    now = r.at;
    EXPECT_EQ(eng::random::drawsTaken(), r.draws) << r.at;
  }
}

}  // namespace
