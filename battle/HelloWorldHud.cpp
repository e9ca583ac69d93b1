// The head-up display, placed from the visible edges so a wide screen keeps the
// counters and buttons at its borders while the crosshair and overlays stay centred.
#include <algorithm>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"

namespace {

// Builds the nodes of the battle display and leaves them in member pointers or under child tags,
// through which later code such as scorePlus and moveStageGauge updates them. buildHud lays out
// the frames, gauges, counters, buttons and combo pictures, and buildMagazineDisplay adds the
// ammunition, weapon and item pictures. waveMarkerX repeats the wave gauge geometry of buildHud,
// so the two must change together. Positions are node centres unless an anchor is set, hence the
// half sizes in the sums. Nodes with the same z are drawn in the order they are added, so the
// order of the calls is part of the layout.
eng::Sprite* picture(const char* name) { return eng::Sprite::create(name); }

// The map starts at '.', and ASCII puts '/' and then '0' to '9' right after it, so the glyphs in
// the picture must follow that order, each w by h. The nine zeros are a first text that buildHud
// replaces for the labels it shows at once.
eng::LabelAtlas* digits(const char* map, int w, int h) {
  return eng::LabelAtlas::create("000000000", map, w, h, '.');
}

eng::ProgressBar* bar(const char* name) {
  auto* b = eng::ProgressBar::create(eng::Sprite::create(name));
  b->setType(eng::ProgressBar::Type::Bar);
  // A change rate of (1, 0) ties the percentage to the width alone, and the midpoint at x 0 pins
  // the left edge, so the bar fills from left to right.
  b->setBarChangeRate(eng::Vec2(1, 0));
  b->setMidpoint(eng::Vec2(0, 0));
  return b;
}

}  // namespace

// Gives the x of the marker for a wave's progress: the left end of the gauge plus a share of 116
// points. With 10 of 40 spawned the share is 10 * 116 / 40 = 29, and with all 40 it is 116. The
// division is on integers, so the marker moves in whole points.
float HelloWorld::waveMarkerX(int spawned, int total) const {
  const float w = m_pWaveBar ? m_pWaveBar->getContentSize().width : 0;
  const float start = m_visibleOrigin.x + m_visibleSize.width / 2 - 20 - w / 2;
  // Guards the division below. With no total the marker stays where it is, or at the left end when
  // there is no marker yet.
  if (total <= 0) return m_pWaveMarker ? m_pWaveMarker->getPositionX() : start;
  return start + static_cast<float>(spawned * 116 / total);
}

void HelloWorld::buildHud() {
  const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
  const float vw = m_visibleSize.width, vh = m_visibleSize.height;
  const bool stage = GameApp::shared()->m_bStageMode;
  // Sets the position and adds the node in one step. Tag -1 means that the node is reached through
  // its member pointer rather than by tag.
  auto put = [this](eng::Node* n, float x, float y, int z, int tag = -1) {
    n->setPosition(x, y);
    addChild(n, z, tag);
    return n;
  };
  auto size = [](eng::Node* n) { return n->getContentSize(); };

  m_pFrameLeft = picture("playscene_ui/playui/playui_frame1.png");
  put(m_pFrameLeft, ox + size(m_pFrameLeft).width / 2 - 2, oy + vh - size(m_pFrameLeft).height / 2, 3, kTagHudFrame);
  m_pFrameRight = picture("playscene_ui/playui/playui_frame2.png");
  put(m_pFrameRight, ox + vw - size(m_pFrameRight).width / 2, oy + vh - size(m_pFrameRight).height / 2, 3, kTagHudFrame);

  m_pHitOverlay = picture("playscene_ui/blood_screen.png");
  m_pUberOverlay = picture("playscene_ui/ubershot/blueframe.png");
  for (eng::Sprite* overlay : {m_pHitOverlay, m_pUberOverlay}) {
    // The overlays use fixed layout coordinates and ignore the visible edges. They start both
    // hidden and fully transparent, so showing one takes visibility and opacity together.
    put(overlay, 240, 160, 3, kTagScreenOverlay);
    overlay->setVisible(false);
    overlay->setOpacity(0);
  }
  setTouchEnabled(true);
  createScope();

  m_pWaveBar = picture("playscene_ui/playui/playuizombie1.png");
  const eng::Size g = size(m_pWaveBar);
  // The 20 point shift to the left is also in waveMarkerX. If only one of them changed, the marker
  // would jump off the gauge at its first move.
  const float gaugeX = ox + vw / 2 - 20, gaugeY = oy + 20 + g.height / 2;
  put(m_pWaveBar, gaugeX, oy + 20 + g.height / 2, 3);
  m_pWaveMarker = picture("playscene_ui/playui/playuizombie.png");
  // The left end of the gauge, the same x that waveMarkerX gives for 0 spawned.
  put(m_pWaveMarker, gaugeX - g.width / 2, gaugeY, 3);
  m_pWavePlate = picture("playscene_ui/playui/playuizombiewave1.png");
  put(m_pWavePlate, gaugeX + g.width / 2, gaugeY, 3);
  auto* wave = digits("playscene_ui/life-inter-font.png", 14, 19);
  wave->setString("1");
  wave->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  wave->setScale(0.7f);
  put(wave, gaugeX + g.width / 2, oy + 13 + size(m_pWavePlate).height / 2, 3, kTagWaveLabel);

  makeFireButton();

  m_pUberFrame = picture("playscene_ui/ubershot/blueframe.png");
  // The same picture as m_pUberOverlay, but at z 21 instead of 3, so this one lies over the
  // counters.
  put(m_pUberFrame, 240, 160, 21);
  m_pUberFrame->setVisible(false);

  // The four life-bar nodes and the three gauge nodes each follow the rule with their own size.
  auto lifeRule = [&](eng::Node* n) {
    put(n, ox + vw - 26 - size(n).width / 2, oy + vh - 2 - size(n).height / 2, 3);
  };
  m_pLifeBorder = picture("playscene_ui/progressbarborder.png");
  lifeRule(m_pLifeBorder);
  // The bar goes in after the border and before the blink and cover pictures. All four share z 3,
  // so this order alone keeps the cover on top.
  m_pLifeBar = bar("playscene_ui/progressbar.png");
  m_pLifeBar->setPercentage(100);
  lifeRule(m_pLifeBar);
  m_pLifeBlink = picture("playscene_ui/progressbarborder_blood.png");
  lifeRule(m_pLifeBlink);
  m_pLifeBlink->setVisible(false);
  // The blink runs from the start, even while hidden: fades change opacity, not visibility. Making
  // the node visible is enough to show a 0.4 second pulse.
  m_pLifeBlink->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::FadeIn::create(0.2f), eng::FadeOut::create(0.2f)})));
  m_pLifeCover = picture("playscene_ui/progressbar_cover.png");
  lifeRule(m_pLifeCover);

  m_pGoldIcon = picture("playscene_ui/gold_icon.png");
  put(m_pGoldIcon, ox + 64, oy + vh - 55 - size(m_pGoldIcon).height / 2, 3);
  auto* gold = digits("playscene_ui/gold_number.png", 7, 11);
  gold->setString("0");
  // Anchored at the left edge, so a longer number grows to the right, away from the icon.
  gold->setAnchorPoint(eng::Vec2(0, 0.5f));
  put(gold, ox + 77, oy + vh - 63, 3, kTagGoldLabel);

  auto uberRule = [&](eng::Node* n) { put(n, ox + size(n).width / 2 + 48, oy + vh - 2 - size(n).height / 2, 3); };
  m_pUberGaugeBack =
      picture(stage ? "playscene_ui/combo_g/playuicombo2_stage.png" : "playscene_ui/combo_g/playuicombo2.png");
  uberRule(m_pUberGaugeBack);
  m_pUberGauge = bar(stage ? "playscene_ui/combo_g/playuicombo3_stage_1.png" : "playscene_ui/combo_g/playuicombo3.png");
  // The bar fills from its left edge, so half a turn makes this gauge fill from the right. The
  // stage gauge keeps its direction.
  if (!stage) m_pUberGauge->setRotation(180);
  m_pUberGauge->setPercentage(0);
  uberRule(m_pUberGauge);
  // In stage mode moveStageGauge drives this gauge from the score, and swaps the front picture for
  // another one at the same offsets when it is full.
  if (stage) {
    m_pUberGaugeFront = picture("playscene_ui/combo_g/playuicombo1_stage.png");
    uberRule(m_pUberGaugeFront);
  } else {
    m_pUberGaugeFront = picture("playscene_ui/combo_g/playuicombo1.png");
    const eng::Size uf = size(m_pUberGaugeFront);
    put(m_pUberGaugeFront, ox + uf.width / 2 + 38, oy + vh - 4 - uf.height / 2, 3);
  }

  auto* score = digits("playscene_ui/rerodor_number.png", 14, 22);
  score->setString("0");
  score->setAnchorPoint(eng::Vec2(0, 0.5f));
  // The height is read after the text is set, and the label hangs by its left edge so that the
  // score grows to the right.
  put(score, ox + 57, oy + vh - 33 - score->getContentSize().height / 2, 3, kTagScoreLabel);

  m_pPauseButton = eng::MenuItemImage::create("playscene_ui/pause1.png", "playscene_ui/pause2.png", this,
                                              ENG_MENU(HelloWorld::pauseCallback));
  const eng::Size pb = size(m_pPauseButton);
  // The sum puts the right edge of the button 38 points from the left border and its top 4 points
  // below the upper one, whatever the picture size.
  m_pPauseButton->setPosition(ox + 38 - pb.width / 2, oy + vh - 4 - pb.height / 2);
  const bool triple = m_bAirTriple;
  m_pAirButton = triple ? eng::MenuItemImage::create("playscene_ui/air_support_3_button_normal.png",
                                                     "playscene_ui/air_support_3_button_push.png", this,
                                                     ENG_MENU(HelloWorld::BumbCallback))
                        : eng::MenuItemImage::create("playscene_ui/air_support_button_normal.png",
                                                     "playscene_ui/air_support_button_push.png", this,
                                                     ENG_MENU(HelloWorld::BumbCallback));
  const eng::Size ab = size(m_pAirButton);
  m_pAirButton->setPosition(ox + vw - ab.width / 2 - 112, oy + ab.height / 2 + 123);
  // The button appears only if the kind of air support in use has stock left: the triple count
  // when m_bAirTriple is set, else the single one. This is decided once, at build time.
  m_pAirButton->setVisible((triple ? static_cast<int>(m_nAirTripleLeft) : static_cast<int>(m_nAirSingle)) > 0);
  m_pReloadButton = eng::MenuItemImage::create("playscene_ui/reload_button_normal.png",
                                               "playscene_ui/reload_button_push.png", this,
                                               ENG_MENU(HelloWorld::ReloadButtonCallback));
  const eng::Size rb = size(m_pReloadButton);
  m_pReloadButton->setPosition(ox + vw - rb.width / 2 - 122, oy + rb.height / 2 + 6);
  m_pButtonMenu = eng::Menu::create({m_pPauseButton, m_pAirButton, m_pReloadButton});
  // A menu at the origin makes the item positions above equal to layer coordinates.
  m_pButtonMenu->setPosition(0, 0);
  addChild(m_pButtonMenu, 21, kTagButtonMenu);

  m_pComboNormal = picture("playscene_ui/combo_normal.png");
  m_pComboRed = picture("playscene_ui/combo_red.png");
  for (eng::Sprite* combo : {m_pComboNormal, m_pComboRed}) {
    combo->setScale(0.8f);
    const eng::Size c = size(combo);
    // Dividing by 1.25 gives 80 percent of the height, for example 256 of 320. The content size
    // ignores the 0.8 scale, so the half sizes are those of the unscaled picture.
    put(combo, ox + vw - c.width / 2 - 40, oy + vh / 1.25f - c.height / 2, 3);
    combo->setVisible(false);
  }
  const struct {
    const char* map;
    int tag;
  } comboDigits[] = {{"playscene_ui/combo_number_wl_m.png", 452},
                     {"playscene_ui/combo_number_normal_m.png", 450},
                     {"playscene_ui/combo_number_red_m.png", 451}};
  for (const auto& c : comboDigits) {
    auto* label = digits(c.map, 37, 43);
    // All three number labels lie on the normal combo picture, so that picture must be placed
    // first.
    label->setPosition(m_pComboNormal->getPosition());
    label->setVisible(false);
    addChild(label, 3, c.tag);
  }
}

void HelloWorld::buildMagazineDisplay() {
  const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
  const float vw = m_visibleSize.width, vh = m_visibleSize.height;
  // Both clamps protect array access: the gun indexes the magazine and bullet tables, and the
  // magazine size bounds the icon slots. m_nGunType can be compared with 99999 in damageLabel, a
  // value far outside the tables.
  const int gun = std::clamp(static_cast<int>(m_nGunType), 0, kWeapons - 1);
  const int magazine = std::clamp(static_cast<int>(m_nMagazine[gun]), 0, kBulletIcons);
  const int loaded = m_nBullets[gun];
  // Old icons are removed and every slot is cleared first. A smaller magazine then leaves null in
  // the slots past its size, so users of the array must test for null.
  for (int i = 0; i < kBulletIcons; ++i) {
    if (m_pBulletIcon[i]) m_pBulletIcon[i]->removeFromParent();
    m_pBulletIcon[i] = nullptr;
  }
  for (int i = 0; i < magazine; ++i) {
    auto* icon = picture("playscene_ui/dashboard_bullet.png");
    const eng::Size s = icon->getContentSize();
    // Icon 0 is at the top and each next one is 5 points lower, so icon 3 is 15 points below it.
    icon->setPosition(ox + vw - s.width / 2 - 1.5f, oy + vh - 2 - s.height / 2 - 5 * i);
    // With a magazine of 8 and 3 loaded, icons 0 to 2 show, and 3 to 7 exist but stay hidden.
    icon->setVisible(i < loaded);
    addChild(icon, 3, kTagBulletIcon0 + i);
    m_pBulletIcon[i] = icon;
  }

  m_pMagazineIcon = picture("playscene_ui/magazine/magazine.png");
  m_pMagazineIcon->setPosition(ox + vw - 43, oy + vh - 50);
  addChild(m_pMagazineIcon, 4);
  m_pMagazineFrame = picture("playscene_ui/magazine/magazine_frame.png");
  m_pMagazineFrame->setPosition(ox + vw - 78, oy + vh - 50);
  m_pMagazineFrame->setVisible(false);
  addChild(m_pMagazineFrame, 4);
  m_pInfiniteIcon = picture("playscene_ui/magazine/infinite.png");
  // The same spot as the ammo label below, so only one of the two can be shown at a time without
  // overlap.
  m_pInfiniteIcon->setPosition(ox + vw - 43, oy + vh - 60);
  m_pInfiniteIcon->setVisible(false);
  addChild(m_pInfiniteIcon, 4);
  auto* ammo = digits("playscene_ui/magazine/magazine_number.png", 9, 14);
  ammo->setString(change3PointComa(m_nMainAmmo));
  ammo->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // 999 is drawn at full size; from 1000 on the longer text shrinks to 0.6.
  ammo->setScale(m_nMainAmmo < 1000 ? 1.0f : 0.6f);
  ammo->setPosition(ox + vw - 43, oy + vh - 60);
  addChild(ammo, 4, kTagAmmoLabel);

  auto* change = eng::MenuItemImage::create("playscene_ui/weapon_change_button_normal.png",
                                            "playscene_ui/weapon_change_button_push.png", this,
                                            ENG_MENU(HelloWorld::sliderEnded));
  const eng::Size c = change->getContentSize();
  change->setPosition(ox + vw - c.width / 2 - 21, oy + c.height / 2 + 110);
  m_pWeaponMenu = eng::Menu::create({change});
  m_pWeaponMenu->setPosition(0, 0);
  addChild(m_pWeaponMenu, 21, kTagHudMenu);

  m_pLightning = picture("zom10/att_eff1/att_eff1_zom_10_1.png");
  m_pLightningFrame = picture("zom10/att_eff1/no10_eff_ui.png");
  m_pLightRing = picture("playscene_ui/item/no10_eff_ring.png");
  m_pLightRing->setScale(0.5f);
  m_pItemEffect = picture("playscene_ui/item/item_0_icon.png");
  // These effects wait hidden at z 20, above the counters and below the menus at 21.
  for (eng::Sprite* effect : {m_pLightning, m_pLightningFrame, m_pLightRing, m_pItemEffect}) {
    effect->setPosition(240, 160);
    effect->setVisible(false);
    addChild(effect, 20);
  }

  m_pItem0Icon = picture("playscene_ui/item/item0BgIcon.png");
  const eng::Size i0 = m_pItem0Icon->getContentSize();
  m_pItem0Icon->setPosition(ox + vw / 2 + 127, oy + vh - 5 - i0.height / 2 - 30);
  // Any count other than 0 shows the icon at build time; the same goes for the second item icon.
  m_pItem0Icon->setVisible(m_nLightningGuard != 0);
  addChild(m_pItem0Icon, 3);
  m_pItem2Icon = picture("playscene_ui/item/item2BgIcon.png");
  const eng::Size i2 = m_pItem2Icon->getContentSize();
  m_pItem2Icon->setPosition(ox + vw / 2 + 161, oy + vh - 5 - i2.height / 2 - 30);
  m_pItem2Icon->setVisible(m_nItem2Count != 0);
  addChild(m_pItem2Icon, 3);

  m_pNoBulletEffect = picture("playscene_ui/nobullet.png");
  m_pNoBulletEffect->setPosition(240, 180);
  m_pNoBulletEffect->setVisible(false);
  addChild(m_pNoBulletEffect, 3);
}
