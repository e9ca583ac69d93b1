// The stage select's table copy and world map page: map, stage buttons, stars, numbers,
// the top-bar and world buttons and the info box of the selected stage.
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "stage/CCsceneStageScene.h"
#include "stage/StageIds.h"
#include "stage/StageText.h"

namespace {

struct ButtonPictures {
  const char* normal;
  const char* pressed;
};

// Open stages, the plainly locked next stage (and 1-1), and the stages further away.
ButtonPictures stageButtonPictures(bool open, bool selected, bool plainLock, int code) {
  // Openness is tested first, so plainLock matters only for a closed stage. For open and plainly
  // locked stages the pressed picture is the normal one of the opposite selection: an unselected
  // open stage shows stage_n_selected.png and flips to stage_selected.png while held.
  if (open)
    return selected ? ButtonPictures{"stage/stage_selected.png", "stage/stage_n_selected.png"}
                    : ButtonPictures{"stage/stage_n_selected.png", "stage/stage_selected.png"};
  if (plainLock)
    return selected ? ButtonPictures{"stage/stage_lock_selected.png", "stage/stage_lock_n_selected.png"}
                    : ButtonPictures{"stage/stage_lock_n_selected.png", "stage/stage_lock_selected.png"};
  ButtonPictures p = selected
                         ? ButtonPictures{"stage/last_stage_lock_selected.png", "stage/last_stage_lock_n_selected.png"}
                         : ButtonPictures{"stage/last_stage_lock_n_selected.png", "stage/last_stage_lock_selected.png"};
  if (code == 7) p.pressed = selected ? "last_stage/stage_lock_n_selected.png" : "last_stage/stage_lock_selected.png";
  return p;
}

eng::MenuItemImage* makeButton(const char* normal, const char* pressed, eng::Ref* target, eng::MenuSel sel) {
  auto* item = eng::MenuItemImage::create(normal, pressed, target, sel);
  item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  return item;
}

}  // namespace

// Refills the table before reselecting the saved stage, because selectedStage may rebuild the page
// at once through selectedStage1, and the build reads stars, openness and costs from m_table.
void CCsceneStageScene::StageListOnNewHttpRequestCompleted() {
  eng::log("StageListOnNewHttpRequestCompleted");
  GameApp* app = GameApp::shared();
  m_table.copyFrom(*app);
  selectedStage(app->m_nStageSel[StageSel::kCode]);
  eng::log("StageListOnNewHttpRequestCompleted   END");
}

// Runs in the page build and again when the battle is started. During the build m_nSelectedKind is
// still the earlier one, since buildInfoBox sets it later; the call at the start writes the kind
// now selected.
void CCsceneStageScene::stage_stage_filenameSet() {
  if (GameApp* app = GameApp::shared()) m_table.handOver(*app, m_nSelectedKind);
}

// Builds the page for the saved stage; on a rebuild selectedStage1 removes the earlier nodes and
// timers first. The loading display goes up here and comes down in buildInfoBox for a closed
// stage, or in onNewHttpRequestCompleted for an open one.
void CCsceneStageScene::realRankingSceneStart() {
  GameApp* app = GameApp::shared();
  const eng::Vec2 c = visibleCentre();
  if (m_pStageLoading) m_pStageLoading->setVisible(true);
  setLoadingShown(true);
  // A closed stage gets no new table, so the one of the last stage must not stay.
  removeChildByTag(kTagTable, true);

  const int shown = ShownWorld(*app);
  char map[48];
  std::snprintf(map, sizeof map, "stage/map/map_%d.png", shown - 1);
  eng::Sprite* mapPicture = eng::Sprite::create(map);
  mapPicture->setPosition(c.x - 97, c.y - 20);
  addChild(mapPicture, 2, kTagMap);

  // Stars of all worlds are made hidden, and buildStageButtons finds them by tag to show the open
  // ones, so this loop has to run first. Slot 10 is world 2, stage 2 and gets kTagStarBase + 22.
  for (int i = 0; i < StageTable::kSlots; ++i) {
    const int world = i / kStagesPerWorld + 1, stage = i % kStagesPerWorld + 1;
    eng::Sprite* star = eng::Sprite::create(stage_ids::starPicture(m_table.slot[i].nStar));
    const eng::Vec2 g = stage_ids::gridOffset(stage);
    star->setPosition(c.x + g.x, c.y + g.y + 14);
    star->setVisible(false);
    addChild(star, 21, kTagStarBase + 10 * world + stage);
  }

  const int next = NextStageToOpen(app->m_vtStage);
  buildStageButtons(shown, next);
  // Must precede buildStageNumbers, which picks the highlighted digits by the kBattleStage written
  // here.
  stage_stage_filenameSet();
  buildStageNumbers(shown);
  schedule(ENG_TIMER(CCsceneStageScene::SelfTick), 1.0f);
  schedule(ENG_TIMER(CCsceneStageScene::tableViewTick), 3.0f);
  buildInfoBox(next);
}

// Puts the stage buttons of all worlds and the six page buttons into one menu, so a single
// setEnabled blocks or frees them together. Stage buttons of the other worlds stay invisible.
void CCsceneStageScene::buildStageButtons(int shown, int next) {
  const eng::Vec2 c = visibleCentre();
  std::vector<eng::MenuItem*> items;
  for (int i = 0; i < StageTable::kSlots; ++i) {
    const int world = i / kStagesPerWorld + 1, stage = i % kStagesPerWorld + 1;
    const int code = StageCodeOf(world, stage);
    const ST_STAGE_SLOT& s = m_table.slot[i];
    const ButtonPictures p = stageButtonPictures(s.nOpen != 0, s.nSelected != 0, code == next || code == 1, code);
    auto* item = makeButton(p.normal, p.pressed, this, ENG_MENU(CCsceneStageScene::UIButtonSelectStageCallback));
    // UIButtonSelectStageCallback reads the stage code back from this tag.
    item->setTag(code);
    const eng::Vec2 g = stage_ids::gridOffset(stage);
    item->setPosition(c.x + g.x, c.y + g.y);
    item->setVisible(world == shown);
    if (world == shown && s.nOpen)
      if (eng::Node* star = getChildByTag(kTagStarBase + 10 * world + stage)) star->setVisible(true);
    items.push_back(item);
  }

  struct Button {
    const char* normal;
    const char* pressed;
    eng::MenuSel sel;
  };
  const Button buttons[] = {
      {"shop/back_button_normal.png", "shop/back_button_push.png", ENG_MENU(CCsceneStageScene::UIButtonBackaCllback)},
      {"shop/buy_gold_button_normal.png", "shop/buy_gold_button_push.png",
       ENG_MENU(CCsceneStageScene::chargeGoldCallback)},
      {"shop/buy_medal_button_normal.png", "shop/buy_medal_button_push.png",
       ENG_MENU(CCsceneStageScene::chargeMedalCallback)},
      {"ranking_scene_ui/gold_plus_button_normal.png", "ranking_scene_ui/gold_plus_button_push.png",
       ENG_MENU(CCsceneStageScene::UIButtonChargeBulletCallback)},
      {"stage/prev_world_normal.png", "stage/prev_world_push.png",
       ENG_MENU(CCsceneStageScene::UIButtonPrevWorldCallback)},
      {"stage/next_world_normal.png", "stage/next_world_push.png",
       ENG_MENU(CCsceneStageScene::UIButtonNextWorldCallback)},
  };
  eng::MenuItemImage* bar[6];
  for (int k = 0; k < 6; ++k) bar[k] = makeButton(buttons[k].normal, buttons[k].pressed, this, buttons[k].sel);
  // Anchors are centred, so taking off half the width pins the right edge: the back button ends
  // 173 left of the centre however wide its picture is.
  auto halfW = [&](int k) { return bar[k]->getContentSize().width / 2; };
  bar[0]->setPosition(c.x - halfW(0) - 173, c.y + 114);
  bar[1]->setPosition(c.x - halfW(1) + 113, c.y + 114);
  bar[2]->setPosition(c.x - halfW(2) + 204, c.y + 114);
  bar[3]->setPosition(c.x - halfW(3) + 15, c.y + 114);
  bar[4]->setPosition(c.x - halfW(4) - 128, c.y + 65);
  bar[5]->setPosition(c.x - halfW(4) + 45, c.y + 65);
  items.insert(items.end(), bar, bar + 6);

  eng::Menu* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  menu->setEnabled(false);  // until the page is complete
  addChild(menu, 20, kTagStageMenu);
}

// Draws two labels on each stage of the shown world, the world number 12 left and the stage number
// 12 right of the grid point. Closed stages get theirs too, but hidden.
void CCsceneStageScene::buildStageNumbers(int shown) {
  GameApp* app = GameApp::shared();
  const eng::Vec2 c = visibleCentre();
  for (int k = 1; k <= kStagesPerWorld; ++k) {
    const char* digits =
        k == app->m_nStageSel[StageSel::kBattleStage] ? "stage/stage_selected_numberb.png" : "stage/stage_n_selected_numberb.png";
    // World 3, stage 5 is slot 9 * 2 + 4 = 22.
    const bool open = m_table.slot[kStagesPerWorld * (shown - 1) + k - 1].nOpen != 0;
    const eng::Vec2 g = stage_ids::gridOffset(k);
    const std::pair<int, int> labels[] = {{kTagWorldDigits + k, shown}, {kTagStageDigits + k, k}};
    for (const auto& [tag, value] : labels) {
      eng::LabelAtlas* label = eng::LabelAtlas::create("000000000", digits, 15, 20, '.');
      label->setString(std::to_string(value));
      label->setScale(0.8f);
      label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
      // The tag alone tells the two labels apart, so the world digit tags have to stay below
      // kTagStageDigits.
      label->setPosition(c.x + g.x + (tag < kTagStageDigits ? -12 : 12), c.y + g.y);
      label->setVisible(open);
      addChild(label, 21, tag);
    }
  }
}

// Caches cost, kind and openness of the selected stage for the start callback and the battle
// hand-over, then builds the box in its open or closed form.
void CCsceneStageScene::buildInfoBox(int next) {
  GameApp* app = GameApp::shared();
  const eng::Vec2 c = visibleCentre();
  const int code = app->m_nStageSel[StageSel::kCode];
  m_nOpenPrice = kOpenPrice;
  // m_table.of answers slot 0 for a code that names no stage, so without this check the values of
  // stage 1-1 would pass for the selection's.
  const bool named = IsValidStageCode(code);
  const ST_STAGE_SLOT& s = m_table.of(code);
  m_nSelectedCost = named ? s.nCost : 0;
  m_nSelectedKind = named ? s.nKind : 0;
  m_nSelectedOpen = named && s.nOpen ? 1 : 0;
  // handOver does not write kCost, so it is set here.
  app->m_nStageSel[StageSel::kCost] = m_nSelectedCost;
  const std::string kindText = m_nSelectedKind >= 1 && m_nSelectedKind <= 5
                                   ? StageText(static_cast<uint8_t>(stage_ids::kTextFirstKind + m_nSelectedKind - 1))
                                   : "";

  auto* use = makeButton("stage/use_normal.png", "stage/use_push.png", this,
                         ENG_MENU(CCsceneStageScene::UIButtonStageBuyCllback));
  use->setPosition(c.x + 112, c.y - 56);
  eng::MenuItemImage* entrance = nullptr;
  std::string info;
  if (m_nSelectedOpen) {
    entrance = makeButton("stage/entrance_normal.png", "stage/entrance_push.png", this,
                          ENG_MENU(CCsceneStageScene::UIButtonStageStartCllback));
    info = StageText(stage_ids::kTextCost, "ds", m_nSelectedCost, kindText.c_str());
    use->setVisible(false);
  } else {
    entrance = makeButton("stage/entrance_push.png", "stage/entrance_push.png", this,
                          ENG_MENU(CCsceneStageScene::UIButtonStageNotStartCllback));
    entrance->setEnabled(false);
    // A closed stage has no ranking to wait for, so the loading display ends here and the stage
    // menu is enabled; for an open one onNewHttpRequestCompleted does both.
    if (m_pStageLoading) m_pStageLoading->setVisible(false);
    setLoadingShown(false);
    if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagStageMenu))) menu->setEnabled(true);
    // With next at 13, stage 14 is far and hides the price and the use button, while stage 13
    // shows them.
    const bool far = code > next;
    eng::Label* price = eng::Label::create(changeReal3PointComa(m_nOpenPrice), "Arial", 10);
    price->setPosition(c.x + 110, c.y - 56);
    price->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    price->setColor(eng::Color3B{0, 191, 255});
    price->setVisible(!far);
    addChild(price, 21, kTagPrice);
    use->setVisible(!far);
    info = StageText(far ? stage_ids::kTextLockedFar : stage_ids::kTextOpen);
    eng::Sprite* lock = eng::Sprite::create(far ? "stage/lock_frame_other.png" : "stage/lock_frame.png");
    lock->setPosition(c.x + 112, c.y + 5);
    addChild(lock, 2, kTagLockFrame);
  }
  entrance->setPosition(c.x + 112, c.y - 108);
  eng::Menu* menu = eng::Menu::create({use, entrance});
  menu->setPosition(0, 0);
  addChild(menu, 20, kTagInfoMenu);

  eng::Label* text = eng::Label::create(info, "Arial", 9, eng::Size(200, 50), eng::TextAlign::Left);
  text->setPosition(c.x - 175, c.y - 113);
  text->setAnchorPoint(eng::Vec2(0, 0.5f));
  text->setColor(eng::Color3B{245, 201, 22});
  addChild(text, 21, kTagInfoText);

  // Comes last because it ends the wait and enables the stage menu. It fills the page from the
  // ranking already held in g_vtRanker, without a new request.
  if (m_nSelectedOpen) onNewHttpRequestCompleted();
}

// Tears the page down and builds it again for the saved stage. The selection is marked before the
// build because the button pictures depend on nSelected.
void CCsceneStageScene::selectedStage1() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  setLoadingShown(false);
  m_table.markSelected(app->m_nStageSel[StageSel::kCode]);
  for (int tag : {kTagMap, kTagStageMenu}) removeChildByTag(tag, true);
  // Several children may carry the same tag and one call removes one of them, so each tag is
  // repeated until none is left.
  auto removeRange = [this](int from, int to) {
    for (int tag = from; tag <= to; ++tag)
      while (getChildByTag(tag)) removeChildByTag(tag, true);
  };
  removeRange(311, 379);
  removeRange(401, 407);
  removeRange(kTagLockFrame, kTagInfoText);
  removeRange(kTagWorldDigits + 1, kTagWorldDigits + 9);
  removeRange(kTagStageDigits + 1, kTagStageDigits + 9);
  unschedule(ENG_TIMER(CCsceneStageScene::SelfTick));
  unschedule(ENG_TIMER(CCsceneStageScene::tableViewTick));
  realRankingSceneStart();
}

void CCsceneStageScene::UIButtonNextWorldCallback(eng::Ref*) { moveWorld(true); }
void CCsceneStageScene::UIButtonPrevWorldCallback(eng::Ref*) { moveWorld(false); }

// Steps through the worlds in a ring and selects the stage remembered for the new one, which leads
// to the redraw. Does nothing while a popup is up.
void CCsceneStageScene::moveWorld(bool next) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  GameApp* app = GameApp::shared();
  const int w = app->m_nStageSel[StageSel::kShownWorld];
  // The world left keeps the stage selected in it; the new one opens on the stage it kept.
  rememberStage(app->m_nStageSel[StageSel::kCode]);
  int to = 1;
  // Next from world 7 gives 7 % 7 + 1 = 1, and previous from world 1 gives 7; a stored world
  // outside the range leads to world 1.
  if (w >= 1 && w <= kStageWorlds) to = next ? w % kStageWorlds + 1 : (w == 1 ? kStageWorlds : w - 1);
  app->m_nStageSel[StageSel::kShownWorld] = to;
  // Only the last digit counts: 5 remembered in world 3 becomes code 25. Without a digit from 1 to
  // 9, selectedStage gets 0 instead of a stage code.
  const int r = app->m_nStageSel[StageSel::worldStage(to)] % 10;
  selectedStage(r >= 1 && r <= 9 ? StageCodeOf(to, r) : 0);
}
