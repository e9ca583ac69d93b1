// The battle's server-error popups: disconnect, refused server, refused token, the
// version popup and the guest notice's OK.

#include "core/Popup.h"
#include "support/BattleFixture.h"

namespace {

// Raises each server-error popup on a quiet battle, presses its OK and checks where that leads:
// the end of the process, the lobby or the title. The nodes are found by tag on the battle layer,
// and these four tags are shared by the disconnect, server and token popups, while the version
// popup has its own.
constexpr int kErrorOverlay = 500000001, kErrorFrame = 500000002, kErrorLabel = 500000003, kErrorMenu = 500000004;

class BattleErrorTest : public BattleFixture {
 protected:
  HelloWorld* playing() { return quietPlay(); }
  // Takes the first child of the menu as the OK; null when the menu is missing, is empty or starts
  // with something other than a menu item.
  eng::MenuItem* okOf(HelloWorld* b, int menuTag) {
    eng::Node* menu = b->getChildByTag(menuTag);
    return menu && !menu->getChildren().empty() ? dynamic_cast<eng::MenuItem*>(menu->getChildren().front())
                                                : nullptr;
  }
  void expectNode(HelloWorld* b, int tag, int z, eng::Vec2 pos) {
    eng::Node* n = b->getChildByTag(tag);
    ASSERT_NE(n, nullptr) << tag;
    EXPECT_EQ(n->getZOrder(), z) << tag;
    EXPECT_EQ(n->getPosition(), pos) << tag;
  }
  // Tells which screen is running by the first known layer tag on the scene, or -1 when there is
  // none.
  int runningLayerTag() {
    eng::Scene* s = director().getRunningScene();
    for (int tag : {kTagIntroLayer, kTagLobbyLayer, kTagBattleLayer})
      if (s && s->getChildByTag(tag)) return tag;
    return -1;
  }
};

TEST_F(BattleErrorTest, DisconnectIsBuiltOnceAndItsOkEndsTheProcess) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  b->DeConnectHttpProtocol();
  b->DeConnectHttpProtocol();
  b->DeConnectHttpProtocol();
  EXPECT_FALSE(b->m_pButtonMenu->isEnabled()) << "the HUD menus go deaf";
  size_t overlays = 0;
  // Counts over all children, since a lookup by tag would return one overlay even if three had
  // been added.
  for (eng::Node* n : b->getChildren()) overlays += n->getTag() == kErrorOverlay;
  EXPECT_EQ(overlays, 1u);
  expectNode(b, kErrorFrame, 500000000, {240, 160});
  expectNode(b, kErrorLabel, 500000000, {240, 177});
  expectNode(b, kErrorMenu, 500000000, {0, 0});
  tapItem(okOf(b, kErrorMenu));
  // The exit is recorded and not carried out, so the test can read its code: one exit, code 0.
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
}

TEST_F(BattleErrorTest, ServerAndTokenErrorsLeaveTheBattle) {
  const struct {
    const char* what;
    // Pointer to the method that raises the popup, so both errors run through the same checks.
    void (HelloWorld::*show)();
    int text;
    int sceneTag;
    bool menuDisabled;  // the OK first makes the popup deaf
  } cases[] = {
      {"refused server", &HelloWorld::errorPellmarkServer, 42, kTagLobbyLayer, true},
      {"refused token", &HelloWorld::errorToken, 43, kTagIntroLayer, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    // Set beforehand, so that the false after the tap shows that the OK cleared it.
    app().m_bWeaponTest = true;
    // The count runs on across the cases, so each one compares with its own start.
    const size_t sounds = effectCount(kPopupButtonSound);
    (b->*c.show)();
    expectNode(b, kErrorOverlay, 500000000, {240, 160});
    auto* label = dynamic_cast<eng::Label*>(b->getChildByTag(kErrorLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), app().GetTextData(static_cast<uint8_t>(c.text)));
    auto* menu = dynamic_cast<eng::Menu*>(b->getChildByTag(kErrorMenu));
    ASSERT_NE(menu, nullptr);
    tapItem(okOf(b, kErrorMenu));
    // Looked at before the frames below switch the scene, while the popup's menu is still at hand.
    EXPECT_EQ(!menu->isEnabled(), c.menuDisabled);
    EXPECT_FALSE(app().m_bWeaponTest);
    EXPECT_EQ(effectCount(kPopupButtonSound), sounds + 1);
    step(2);
    EXPECT_EQ(runningLayerTag(), c.sceneTag);
    // These errors change the scene and leave the process running.
    EXPECT_TRUE(exitCodes().empty());
  }
}

TEST_F(BattleErrorTest, UpgradePopupHasNoOverlayAndEndsTheProcess) {
  eng::TextureCache::shared().registerImageSize("popup/new_ok_button_normal.png", 200, 80);
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  // The difference in children shows that nothing besides the three nodes was added, which a
  // lookup by known tags could not.
  const size_t before = b->getChildrenCount();
  const size_t sounds = effectCount(kPopupButtonSound);
  b->upgrade_this_app();
  EXPECT_EQ(b->getChildrenCount(), before + 3) << "frame, text and menu: no overlay";
  expectNode(b, 42, 1000010, {240, 160});
  expectNode(b, 44, 1500000010, {0, 0});
  auto* label = dynamic_cast<eng::Label*>(b->getChildByTag(43));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getZOrder(), 1500000010);
  EXPECT_EQ(label->getString(), app().GetTextData(35));
  ASSERT_NE(okOf(b, 44), nullptr);
  EXPECT_EQ(okOf(b, 44)->getPosition(), eng::Vec2(240, 120));
  tapItem(okOf(b, 44));
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
  EXPECT_EQ(effectCount(kPopupButtonSound), sounds + 1);
}

TEST_F(BattleErrorTest, GuestNoticeOkReturnsToTheTitleAsATokenErrorDoes) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  app().m_bWeaponTest = true;
  const size_t sounds = effectCount(kPopupButtonSound);
  // Calls the handler directly with no sender and without the notice on screen, so only the effect
  // of the OK is tested.
  b->GuestPopUpCallback(nullptr);
  EXPECT_FALSE(app().m_bWeaponTest);
  EXPECT_EQ(effectCount(kPopupButtonSound), sounds + 1);
  // The scene change takes effect in the following frames, not inside the callback.
  step(2);
  EXPECT_EQ(runningLayerTag(), kTagIntroLayer);
}

}  // namespace
