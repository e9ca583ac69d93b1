/*
 * Checks the popups and the loading icon that the Popup functions attach to a host layer: tags, z
 * orders, positions, button call-backs and removal. The parts become direct children of the host,
 * so the tests find them by the tags belonging to each popup id. Button places follow from the
 * picture sizes that the fixture registers beforehand. Taps go through the menu items and are
 * counted by the host.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Popup.h"
#include "support/EngineFixture.h"

namespace {

// A layer that records which button call-back ran.
class Host : public eng::Layer {
 public:
  static Host* create() { return eng::autoreleased(new Host()); }
  void onOk(eng::Ref*) { ++ok; }
  void onCancel(eng::Ref*) { ++cancel; }
  int ok = 0, cancel = 0;
};

class PopupTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Buttons of 100 x 40 and 80 x 30 design units (pixels at content scale 2).
    auto& cache = eng::TextureCache::shared();
    // Sizes are given in pixels: 200 x 80 at content scale 2 becomes the 100 x 40 button used in
    // the position sums below.
    cache.registerImageSize("popup/new_ok_button_normal.png", 200, 80);
    cache.registerImageSize("popup/new_ok_button_push.png", 200, 80);
    cache.registerImageSize("popup/new_cancel_button_normal.png", 160, 60);
    cache.registerImageSize("popup/new_cancel_button_push.png", 160, 60);
    host = Host::create();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(host, 0, 4);
    setScene(scene);
  }
  // Returns null when the menu is absent, the index is past its children or the child is not a
  // menu item, so callers assert before they use the result.
  eng::MenuItem* item(int menuTag, size_t index) {
    eng::Node* menu = host->getChildByTag(menuTag);
    return menu && index < menu->getChildren().size() ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[index])
                                                       : nullptr;
  }
  void expectNode(int tag, int z, eng::Vec2 pos) {
    eng::Node* n = host->getChildByTag(tag);
    // A fatal assertion leaves only this helper; the calling test records the failure and carries
    // on.
    ASSERT_NE(n, nullptr) << tag;
    EXPECT_EQ(n->getZOrder(), z) << tag;
    EXPECT_EQ(n->getPosition(), pos) << tag;
  }
  Host* host = nullptr;
};

TEST_F(PopupTest, AlertPlacesFrameTextAndOk) {
  showAlertPopup(host, "line one\nline two", host, ENG_MENU(Host::onOk), popup_ids::kLobbyQuestion, true);
  expectNode(41, 1000010, {240, 160});
  expectNode(42, 1000010, {240, 160});
  expectNode(43, 1000010, {240, 177});
  // The menu lies at a z ten times higher than the other three parts, so it stays above them.
  expectNode(44, 10000010, {0, 0});
  auto* label = dynamic_cast<eng::Label*>(host->getChildByTag(43));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getFontName(), "Arial");
  EXPECT_FLOAT_EQ(label->getFontSize(), 12);
  EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(label->lineCount(), 2);
  ASSERT_NE(item(44, 0), nullptr);
  // One 20 is half the height of the 40-unit button and the other a further drop from the centre,
  // giving y = 120.
  EXPECT_EQ(item(44, 0)->getPosition(), eng::Vec2(240, 160 - 20 - 20));
  tapItem(item(44, 0));
  EXPECT_EQ(host->ok, 1);
  // Removing by the same id must take away all four children, otherwise the count would not return
  // to 0.
  removePopup(host, popup_ids::kLobbyQuestion);
  EXPECT_EQ(host->getChildrenCount(), 0u);
}

TEST_F(PopupTest, AlertWithoutOverlayHasNoDimming) {
  // The last argument leaves out the overlay, so three children remain instead of four. This popup
  // id also has its own tags and a single z for all its parts.
  showAlertPopup(host, "x", host, ENG_MENU(Host::onOk), popup_ids::kStageMessage, false);
  expectNode(110, 2000000, {240, 160});
  expectNode(287, 2000000, {240, 177});
  expectNode(2000, 2000000, {0, 0});
  EXPECT_EQ(host->getChildrenCount(), 3u);
}

// left and right are the expected centres of the two buttons, and okLeft says whose call-back the
// left one must run.
struct PairCase {
  const char* name;
  int kind;  // 0 confirm, 1 shop purchase, 2 battle purchase
  eng::Vec2 left, right;
  bool okLeft;
};

class PopupPairTest : public PopupTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PopupPairTest, TwoButtonsSitWhereTheirWidthsSay) {
  const PairCase& c = GetParam();
  if (c.kind == 0) {
    // The cancel call-back comes before the OK one in the argument list; swapping them would still
    // compile, since both have the same signature.
    showConfirmPopup(host, "?", host, ENG_MENU(Host::onCancel), ENG_MENU(Host::onOk), popup_ids::kPurchase);
  } else {
    showPurchasePopup(host, "?", host, ENG_MENU(Host::onCancel), ENG_MENU(Host::onOk), popup_ids::kPurchase,
                      c.okLeft);
  }
  auto* frame = dynamic_cast<eng::Sprite*>(host->getChildByTag(1241));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getPicture(), c.kind == 0 ? kPopupConfirmFrame : kPopupAlertFrame);
  expectNode(1240, 2000000, {240, 160});
  expectNode(1243, 2000000, {0, 0});
  ASSERT_NE(item(1243, 1), nullptr);
  // Positions depend on half the button's own width. For "confirm" the left centre is 240 - 8 - 40
  // = 192 with the 80-wide Cancel and the right one 240 + 96 - 50 = 286 with the 100-wide OK. For
  // "battle" the order is reversed, giving 182 and 312. The y of both comes from the left button:
  // 126 and 120.
  EXPECT_EQ(item(1243, 0)->getPosition(), c.left);
  EXPECT_EQ(item(1243, 1)->getPosition(), c.right);
  tapItem(item(1243, 0));
  EXPECT_EQ(c.okLeft ? host->ok : host->cancel, 1);
}

// Cancel is 80 x 30, OK is 100 x 40; both sit at the height of the left one.
INSTANTIATE_TEST_SUITE_P(Cases, PopupPairTest,
                         ::testing::Values(PairCase{"confirm", 0, {240 - 8 - 40, 160 - 15 - 19}, {240 + 96 - 50, 160 - 15 - 19}, false},
                                           PairCase{"shop", 1, {240 - 8 - 40, 160 - 15 - 20}, {240 + 112 - 50, 160 - 15 - 20}, false},
                                           PairCase{"battle", 2, {240 - 8 - 50, 160 - 20 - 20}, {240 + 112 - 40, 160 - 20 - 20}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, LoadingIconSpinsAndIsReplaced) {
  eng::Sprite* first = showLoadingIcon(host, 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getPicture(), "loading_icon.png");
  EXPECT_EQ(first->getPosition(), eng::Vec2(240, 160));
  EXPECT_FLOAT_EQ(first->getScale(), 0.5f);
  EXPECT_EQ(first->getZOrder(), 20);
  EXPECT_EQ(first->getTag(), 2551);
  runFor(0.5f);
  EXPECT_NEAR(first->getRotation(), 180, 1);
  runFor(1.0f);
  // After 1.5 seconds at one turn per second the angle is 540 degrees. The remainder of 360 makes
  // the check hold whether the engine wraps the angle or lets it grow.
  EXPECT_NEAR(std::fmod(first->getRotation(), 360.0f), 180, 1);
  eng::Sprite* second = showLoadingIcon(host, 3000001);
  EXPECT_NE(second, nullptr);
  size_t icons = 0;
  // Each comparison adds 0 or 1, so this counts the children with the icon's tag. Two would mean
  // that the earlier icon was left spinning under the new one.
  for (eng::Node* n : host->getChildren()) icons += n->getTag() == 2551;
  EXPECT_EQ(icons, 1u);
  EXPECT_EQ(host->getChildByTag(2551), second);
}

}  // namespace
