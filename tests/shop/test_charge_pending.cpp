// Pending store purchases: kept in their own save file, reported once after a
// restart, the file private and the payload never in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ChargeFixture.h"
#include "app/Natives.h"

namespace {

using Outcome = host::StoreStandIn::Outcome;
// stat receives this name unchanged, so the backslash is part of the file name and not a
// separator.
constexpr const char* kFile = "data\\ChargePending";

class ChargePendingTest : public ChargeFixture {
 protected:
  void SetUp() override {
    ChargeFixture::SetUp();
    setCatalogue(3);
    app().m_nChargeTab = 2;
  }
  // A restart of the process: a new application object that has not read the file yet.
  void restart() {
    // The scene is dropped before the application object it works on is replaced. Catalogue and
    // tab belong to that object and are set again.
    director().reset();
    startApp();
    setCatalogue(3);
    app().m_nChargeTab = 2;
  }
  size_t reports(const std::vector<std::string>& s) {
    size_t n = 0;
    // rfind from position 0 tests for a prefix, so only purchase reports from the medal list
    // count, whatever the product code.
    for (const auto& line : s) n += line.rfind("6/1 1,2,", 0) == 0;
    return n;
  }
};

TEST_F(ChargePendingTest, AConsumedPurchaseSurvivesARestartAndIsReportedOnce) {
  open();
  buyMedal(2);
  // Kept to answer the store's request below and to search the log for it at the end.
  const std::string payload = store.calls().back().payload;
  ASSERT_TRUE(saveExists(kFile));
  struct stat st {};
  ASSERT_EQ(::stat((writableDir() + kFile).c_str(), &st), 0);
  // The mask removes the file type bits; 0600 lets only the owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The store answers while the player is elsewhere; the process then ends.
  newScene();
  // The consume result is matched to the stored purchase by the payload it carries.
  natives::resultInAppConsume(true, "{\"developerPayload\":\"" + payload + "\"}");
  step();
  restart();
  EXPECT_EQ(app().m_bConsumeOk, 0);  // the flag did not survive, the file did

  open(false);
  runFor(0.6f);
  EXPECT_EQ(reports(sent()), 0u);  // the report waits for the catalogue
  answerCatalogue();
  runFor(0.6f);
  // The earlier sent() took the catalogue request, so only the report remains. Slot 2 of list 2
  // has code 23.
  EXPECT_EQ(sent(), std::vector<std::string>{"6/1 1,2,23"});
  restart();  // the answer never came: reported again on the next start
  open();
  runFor(0.6f);
  EXPECT_EQ(sent(), (std::vector<std::string>{"6/0 1", "6/1 1,2,23"}));
  // Only the server's answer settles the purchase: it leaves the list, and the next start reports
  // nothing.
  answer(1, {1});
  restart();
  open();
  runFor(1.0f);
  EXPECT_EQ(reports(sent()), 0u);
  EXPECT_TRUE(charge::pending(app()).empty());

  for (const std::string& line : logLines()) EXPECT_EQ(line.find(payload), std::string::npos) << line;
}

TEST_F(ChargePendingTest, TheSaveFileReadsBackAndRefusesCorruption) {
  // The two entries differ in every field, so a swapped or skipped field shows up after decoding.
  std::vector<GameApp::PendingPurchase> list(2);
  list[0] = {21, 0, false, "zombie_medal_30_2.99", "aaaa"};
  list[1] = {25, 4, true, "zombie_medal_678_44.99", "bbbb"};
  const std::string bytes = charge::encodePending(list);
  std::vector<GameApp::PendingPurchase> back;
  ASSERT_TRUE(charge::decodePending(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].nCode, 25);
  EXPECT_EQ(back[1].nSlot, 4);
  EXPECT_TRUE(back[1].bConsumed);
  EXPECT_EQ(back[1].strStoreId, "zombie_medal_678_44.99");
  EXPECT_EQ(back[0].strPayload, "aaaa");

  struct Row {
    const char* name;
    std::string data;
  };
  // Each row after the empty one makes one change to valid bytes. Byte 4, right after the
  // four-byte magic, is the number of entries: the last row claims 3 where 2 follow.
  const Row bad[] = {
      {"empty", ""},
      {"wrong magic", "XXXX" + bytes.substr(4)},
      {"short", bytes.substr(0, bytes.size() - 1)},
      {"trailing", bytes + "x"},
      {"count too high", bytes.substr(0, 4) + char(3) + bytes.substr(5)},
  };
  for (const Row& r : bad) {
    std::vector<GameApp::PendingPurchase> out;
    EXPECT_FALSE(charge::decodePending(reinterpret_cast<const uint8_t*>(r.data.data()), r.data.size(), out))
        << r.name;
    // Refused data must not leave the entries read before the error in the list.
    EXPECT_TRUE(out.empty()) << r.name;
  }

  // A correct magic with a count of 9 and no entries behind it.
  putSave(kFile, {'Z', 'C', 'P', '1', 9});
  restart();
  EXPECT_TRUE(charge::pending(app()).empty());
  EXPECT_TRUE(logContains("corrupt"));
  // The refused bytes are kept unchanged under a second name.
  EXPECT_EQ(readSave("data\\ChargePending.refused"), (std::vector<uint8_t>{'Z', 'C', 'P', '1', 9}));
}

TEST_F(ChargePendingTest, AnOversizedFileIsKeptAsideBeforeTheNextSave) {
  std::vector<GameApp::PendingPurchase> list(1);
  list[0] = {21, 0, false, "zombie_medal_30_2.99", "secret-payload"};
  std::string bytes = charge::encodePending(list);
  // One byte over 1 MiB, 1048577 in all. The file still begins with a valid list, so its payload
  // would be there to leak into the log.
  bytes.resize((size_t{1} << 20) + 1, 'x');
  putSave(kFile, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  restart();
  clearLog();
  EXPECT_TRUE(charge::pending(app()).empty());
  // This save writes the normal file again, so the old content must already be aside by then.
  charge::savePending(app());
  const std::string aside = std::string(kFile) + ".refused";
  EXPECT_EQ(readSave(aside), std::vector<uint8_t>(bytes.begin(), bytes.end()));
  struct stat st{};
  ASSERT_EQ(stat((writableDir() + aside).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(logContains("secret-payload"));
}

// Slots outside 0 to 4 fall back to the first product, as the rows for 5 and -1 show.
TEST_F(ChargePendingTest, MedalSlotsMapToStoreProducts) {
  struct Row {
    int slot;
    const char* id;
    int price;
  };
  const Row rows[] = {{0, "zombie_medal_30_2.99", 3300}, {3, "zombie_medal_349_26.99", 29500},
                      {4, "zombie_medal_678_44.99", 49700}, {5, "zombie_medal_30_2.99", 3300},
                      {-1, "zombie_medal_30_2.99", 3300}};
  for (const Row& r : rows) {
    EXPECT_STREQ(charge::medalProduct(r.slot).storeId, r.id) << r.slot;
    EXPECT_EQ(charge::medalProduct(r.slot).listPrice, r.price) << r.slot;
  }
  // Two purchases of the same product must still be told apart by their payloads.
  EXPECT_NE(charge::newPayload(), charge::newPayload());
}

}  // namespace
