// The medal purchase through the store stand-in: what the store hears, what the
// game server hears, what the player sees, and what stays pending.
#include <gtest/gtest.h>

#include "ChargeFixture.h"
#include "app/Natives.h"
#include "shop/ChargeNatives.h"

namespace {

using Scene = CCsceneCharge;
using Outcome = host::StoreStandIn::Outcome;

class ChargeStoreTest : public ChargeFixture {
 protected:
  void SetUp() override {
    ChargeFixture::SetUp();
    setCatalogue(5);
    app().m_nChargeTab = 2;
  }
  size_t pendingCount() { return charge::pending(app()).size(); }
};

TEST_F(ChargeStoreTest, PurchaseStates) {
  struct Row {
    const char* name;
    Outcome outcome;
    int answer;        // -1: no report expected
    int textId;        // the popup the player sees
    size_t pending;    // purchases still waiting afterwards
  };
  const Row rows[] = {
      {"credited", Outcome::Succeed, 1, 115, 0},  {"refused", Outcome::Succeed, 0, 42, 1},
      {"not now", Outcome::Succeed, 2, 114, 1},   {"unknown", Outcome::Succeed, 7, 42, 1},
      {"payment failed", Outcome::Fail, -1, 135, 0}, {"cancelled", Outcome::Cancel, -1, 135, 0},
  };
  for (const Row& r : rows) {
    app().m_vtPendingPurchase.clear();
    charge::clearHeldReports();
    store.setOutcome(r.outcome);
    CCsceneCharge* scene = open();
    sent();
    buyMedal(3);
    ASSERT_FALSE(store.calls().empty()) << r.name;
    EXPECT_EQ(store.calls().back().slot, 3) << r.name;
    EXPECT_EQ(store.calls().back().payload.size(), 32u) << r.name;
    EXPECT_NE(store.calls().back().payload, "crennick") << r.name;
    runFor(0.6f);
    if (r.answer >= 0) {
      EXPECT_EQ(sent(), std::vector<std::string>{"6/1 1,2,24"}) << r.name;
      EXPECT_EQ(scene->GetCurrentTab(), 2);
      answer(1, {static_cast<uint8_t>(r.answer)});
    } else {
      EXPECT_TRUE(sent().empty()) << r.name;
    }
    EXPECT_EQ(popupText(), text(r.textId)) << r.name;
    EXPECT_EQ(pendingCount(), r.pending) << r.name;
    // No dead end: the popup's OK brings a fresh scene with working buttons.
    press(500000004, 0);
    step();
    EXPECT_NE(charge(), scene) << r.name;
    answerCatalogue();
    runFor(0.6f);
    EXPECT_TRUE(menu(Scene::kTagTabs)->isEnabled()) << r.name;
    // A refused report is not retried by the rebuilt scene, only on the next visit.
    std::vector<std::string> again = sent();
    EXPECT_EQ(again, std::vector<std::string>{"6/0 1"}) << r.name;
    if (r.pending) {
      open();
      runFor(0.6f);
      EXPECT_EQ(sent(), (std::vector<std::string>{"6/0 1", "6/1 1,2,24"})) << r.name;
    }
  }
}

TEST_F(ChargeStoreTest, ARefusedReportDoesNotBlockTheNextPurchase) {
  store.setOutcome(Outcome::Succeed);
  open();
  buyMedal(0);
  runFor(0.6f);
  answer(1, {0});
  press(500000004, 0);
  step();
  answerCatalogue();
  sent();
  buyMedal(4);
  runFor(0.6f);
  EXPECT_EQ(sent(), std::vector<std::string>{"6/1 1,2,25"});
  answer(1, {1});
  EXPECT_EQ(popupText(), text(115));
  ASSERT_EQ(pendingCount(), 1u);  // the refused one waits for the next visit
  EXPECT_EQ(charge::pending(app())[0].nCode, 21);
}

class ChargeReportFailureTest : public ChargeStoreTest, public ::testing::WithParamInterface<nettest::Spoil> {};

// A store report against a server that stays silent, closes, cuts the answer short or
// answers under a sub-id nobody asked for: as a refused one, it stays pending.
TEST_P(ChargeReportFailureTest, StaysPendingAndOkRebuilds) {
  store.setOutcome(Outcome::Succeed);
  CCsceneCharge* before = open();
  buyMedal(0);
  runFor(0.6f);
  ASSERT_EQ(sent().back(), "6/1 1,2,21");
  spoil(GetParam(), 1);
  ASSERT_TRUE(runUntil([&] { return popupText() == text(42); }, 11.0f));
  EXPECT_EQ(charge()->getChildByTag(kLoadingIconTag), nullptr);
  EXPECT_EQ(pendingCount(), 1u) << "reported again on a later visit";
  press(500000004, 0);
  step();
  EXPECT_NE(charge(), before);
}

INSTANTIATE_TEST_SUITE_P(Spoils, ChargeReportFailureTest, ::testing::ValuesIn(nettest::kEverySpoil));

TEST_F(ChargeStoreTest, AConsumeResultWithNoPendingPurchaseIsIgnored) {
  open();
  sent();
  natives::resultInAppConsume(true, "{\"developerPayload\":\"someone-else\"}");
  runFor(0.6f);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(app().m_bConsumeOk, 0);
  EXPECT_EQ(popupText(), "");
  EXPECT_TRUE(menu(Scene::kTagTabs)->isEnabled());
  EXPECT_TRUE(logContains("names no pending purchase"));
}

TEST_F(ChargeStoreTest, AFailedConsumeKeepsTheSceneWaiting) {
  open();
  buyMedal(0);
  natives::resultInAppConsume(false, store.calls().back().payload);
  runFor(1.0f);
  EXPECT_EQ(sent(), std::vector<std::string>{"6/0 1"});
  EXPECT_TRUE(charge()->isBuying());
  EXPECT_EQ(pendingCount(), 1u);
}

TEST_F(ChargeStoreTest, AReportClearsAPaymentFailureInTheSameTick) {
  open();
  sent();
  store.setOutcome(Outcome::Succeed);
  buyMedal(1);
  natives::resultInAppPayment(0, "fail");
  runFor(0.6f);
  EXPECT_EQ(sent(), std::vector<std::string>{"6/1 1,2,22"});
  EXPECT_EQ(app().m_nPaymentState, 0);
  EXPECT_EQ(popupText(), "");
  answer(1, {1});
  EXPECT_EQ(popupText(), text(115));
}

TEST_F(ChargeStoreTest, APurchaseUnderWayRefusesASecond) {
  open();
  buyMedal(0);
  charge()->charge_Medal(1);
  EXPECT_EQ(popupText(), text(116));
  EXPECT_EQ(store.calls().size(), 1u);
}

TEST_F(ChargeStoreTest, StoreNativesReachOnlyTheTopUpLayer) {
  store.setOutcome(Outcome::Cancel);
  newScene();
  natives::billingCancel();
  step();  // no top-up layer: nothing happens
  open();
  natives::billingCancel();
  step();
  EXPECT_EQ(popupText(), "");  // nothing under way: a stray cancel changes nothing
  EXPECT_TRUE(menu(Scene::kTagTabs)->isEnabled());
}

TEST_F(ChargeStoreTest, TheStoreFailNoticeOffersAFreshStart) {
  open();
  buyMedal(2);
  eng::NotificationCenter::shared().post("PellmarkBullingFail");
  EXPECT_NE(charge()->getChildByTag(500000001), nullptr);
  CCsceneCharge* before = charge();
  press(500000004, 0);
  step();
  EXPECT_NE(charge(), before);
  EXPECT_EQ(pendingCount(), 0u);
}

TEST_F(ChargeStoreTest, BackFromTheStoreTakesTheIconAndDimAway) {
  open();
  buyMedal(0);
  EXPECT_NE(charge()->getChildByTag(kLoadingIconTag), nullptr);
  eng::NotificationCenter::shared().post("resumeGameScene");
  EXPECT_EQ(charge()->getChildByTag(kLoadingIconTag), nullptr);
  EXPECT_EQ(charge()->getChildByTag(3240), nullptr);
}

TEST_F(ChargeStoreTest, BackFromTheStoreWithNoResultGivesThePanelsBack) {
  app().m_nChargeReturn = 0;
  open();
  buyMedal(0);
  EXPECT_FALSE(menu(Scene::kTagTabs)->isEnabled());
  EXPECT_FALSE(menu(Scene::kTagProducts + 2)->isEnabled());
  eng::NotificationCenter::shared().post("resumeGameScene");
  EXPECT_TRUE(menu(Scene::kTagTabs)->isEnabled());
  EXPECT_TRUE(menu(Scene::kTagProducts + 2)->isEnabled());
  EXPECT_TRUE(charge()->isBuying()) << "the store may still answer";
  // A second medal purchase is refused while the first may still come; its OK starts afresh.
  press(CCsceneCharge::kTagProducts + 2, 1);
  EXPECT_EQ(popupText(), text(116));
  EXPECT_EQ(store.calls().size(), 1u);
  press(500000004, 0);
  step();
  answerCatalogue();
  EXPECT_FALSE(charge()->isBuying());
  // And the close button leads away.
  press(Scene::kTagTabs, 3);
  step();
  EXPECT_EQ(runningLayer().rfind("CCsceneRankingScene", 0), 0u) << runningLayer();
}

TEST_F(ChargeStoreTest, BackFromTheStoreWithAResultOnItsWayKeepsThePanelsShut) {
  struct Row {
    const char* what;
    bool consumed;    // the consume result came with the return
    int payment;      // m_nPaymentState at the return
    int textId;       // the popup that follows; 0 none (the report goes out)
  };
  const Row rows[] = {{"consumed", true, 0, 0}, {"payment failed", false, 2, 135}};
  for (const Row& r : rows) {
    app().m_vtPendingPurchase.clear();
    open();
    sent();
    buyMedal(3);
    if (r.consumed) natives::resultInAppConsume(true, store.calls().back().payload);
    app().m_nPaymentState = r.payment;
    step();  // the native's report reaches the frame thread
    eng::NotificationCenter::shared().post("resumeGameScene");
    EXPECT_FALSE(menu(Scene::kTagTabs)->isEnabled()) << r.what;
    EXPECT_FALSE(menu(Scene::kTagProducts + 2)->isEnabled()) << r.what;
    runFor(0.6f);
    if (r.textId) {
      EXPECT_EQ(popupText(), text(r.textId)) << r.what;
    } else {
      EXPECT_EQ(sent(), std::vector<std::string>{"6/1 1,2,24"}) << r.what;
    }
  }
}

}  // namespace
