#include "CampaignPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AutoPlayer.h"
#include "MenuTap.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "shop/CCSceneStore.h"

namespace host {
namespace {

// What a player learns of the screens' menus and counters.
constexpr int kLobbyMenu = 2000, kLobbyStageSelect = 0;
constexpr int kStageMenu = 102, kStageButtons = 63, kNextWorld = 68;
constexpr int kStageInfoMenu = 412, kStageEntrance = 1;
constexpr int kStageMessageMenu = 2000, kStageMessageOk = 0;  // "not enough play energy"
constexpr int kGoldLabel = 2452, kMedalLabel = 2451;
constexpr int kShopMenu = 2000, kShopStart = 4, kShopLevelUpMain = 12, kShopHpLevel = 15;
constexpr int kShopHpPrice = 2470;
constexpr int kShopWaitOverlay = 45;
constexpr int kShopPopupMenu = 1243, kPopupExit = 0, kPopupFirstStat = 3;
constexpr int kPopupGold = 1341, kPopupFirstPrice = 1530;
// The weapon popup: its tabs from the main screen, the action button (buy or equip), the
// selected weapon's picture, and the tiles of the list with their price and money icon.
constexpr int kShopWeaponTabs[3] = {11, 9, 10};  // special, main, secondary
constexpr int kWeaponAction = 6, kWeaponPicture = 1244;
constexpr int kWeaponTiles = 4000, kTileFirstPrice = 120, kTileFirstIcon = 470, kTileSlots = 5;
constexpr char kWeaponPicturePrefix[] = "shop/buy_and_change_weapon/weapon_";
constexpr int kNoEnergyMenu = 2002, kNoEnergyRefusalMenu = 2003, kNoEnergyOk = 1;
constexpr int kTopUpProducts = 1000, kTopUpTabs = 2000, kTopUpClose = 3;
constexpr int kTopUpMedals = 1342, kTopUpFirstPrice = 1210;
constexpr int kConfirmMenu = 3243, kAlertMenu = 500000004;
constexpr int kConfirmLabel = 3242, kConfirmCancel = 0, kConfirmOk = 1;
// The item panel: a button per item, the selected one's price, the buy button and a
// counter beside each button (empty at none), tagged by the item's type.
constexpr int kShopItemPrice = CCSceneStore::kTagItemPrice, kShopBuyItem = 24, kItemOverlay = 1240;
// From this world on enemies take about three times the rounds they did.
constexpr int kRoundHungryWorld = 3;
struct WantedItem {
  int button, type, keep, keepLater;  // in stock before a play; from kRoundHungryWorld on
  const char* name;
  int counter() const { return CCSceneStore::kTagFirstCounter + type; }
  int wanted(int world) const { return world >= kRoundHungryWorld ? keepLater : keep; }
};
// What the next play may need, best first: a medkit that mends a falling barricade and
// a bombing run for when it is in danger, each used only when the play needs it, so one
// of each is kept; magazines, which the play takes all of, are bought afresh, twice as
// many where enemies take more rounds.
constexpr WantedItem kWantedItems[] = {
    {18, 2, 1, 1, "medkit"}, {19, 3, 1, 1, "air support"}, {17, 1, 2, 4, "magazine"}};
constexpr int kWantedItemCount = static_cast<int>(sizeof kWantedItems / sizeof kWantedItems[0]);
static_assert(kWantedItemCount <= CampaignPlayer::kMaxWantedItems);
constexpr const char* kStatNames[3] = {"power", "reload", "magazine"};
constexpr int kPowerStat = 0;
// Frames a tap is given to land before the screen is read again.
constexpr int kSettleFrames = 20;
// Game seconds the stage select may show a stage without its entrance before the run gives up.
constexpr double kEntranceWaitSeconds = 20;

uint64_t frameNow() { return eng::Director::shared().getFrameCount(); }
double secondsNow() { return eng::Director::shared().getTotalTime(); }

// The world whose stage buttons the stage select shows, 0 while none shows.
int shownWorld(eng::Menu* menu) {
  for (int i = 0; i < kStageButtons && static_cast<size_t>(i) < menu->getChildren().size(); ++i)
    if (menu->getChildren()[static_cast<size_t>(i)]->isVisible()) return i / CampaignPlayer::kStages + 1;
  return 0;
}

std::string joined(const std::vector<std::string>& list) {
  if (list.empty()) return "nothing";
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

void CampaignPlayer::start(int lastWorld, int tries) {
  lastWorld_ = lastWorld < 1 ? 1 : lastWorld > kWorlds ? kWorlds : lastWorld;
  tries_ = tries < 1 ? 1 : tries;
}

void CampaignPlayer::onFrame(const AutoPlayer& player) {
  if (!active() || finished_) return;
  if (player.plays() > playsSeen_) {
    playsSeen_ = player.plays();
    playEnded(player);
  }
  eng::Node* layer = runningLayer();
  if (!layer || frameNow() < waitUntil_) return;
  const char* name = layer->className();
  if (std::strcmp(name, "CCsceneCharge") && answerAlert(layer)) return;
  if (!std::strcmp(name, "CCsceneRankingScene")) inLobby(layer);
  else if (!std::strcmp(name, "CCsceneStageScene")) inStageSelect(layer);
  else if (!std::strcmp(name, "CCSceneStore")) inShop(layer);
  else if (!std::strcmp(name, "CCsceneCharge")) inTopUp(layer);
}

// A request that failed ends in an alert with only an OK: a player taps it and goes on.
bool CampaignPlayer::answerAlert(eng::Node* layer) {
  eng::Menu* alert = findMenu(layer, kAlertMenu);
  if (!alert) alert = findMenu(layer, kConfirmMenu);
  if (!alert || alert->getChildren().size() != 1 || !tapItem(alert, 0)) return false;
  std::printf("campaign: an alert popup is answered with its OK\n");
  std::fflush(stdout);
  waitFrames(kSettleFrames);
  return true;
}

void CampaignPlayer::waitFrames(int frames) { waitUntil_ = frameNow() + static_cast<uint64_t>(frames); }

void CampaignPlayer::inLobby(eng::Node* layer) {
  if (tapItem(findMenu(layer, kLobbyMenu), kLobbyStageSelect)) waitFrames(kSettleFrames);
}

void CampaignPlayer::inStageSelect(eng::Node* layer) {
  if (reportDue_) {
    if (shownNumber(layer, kGoldLabel) < 0) return;
    report();
    if (finished_) return;
  }
  if (layer != stageLayer_) stageLayer_ = layer, stageTapped_ = false;
  if (eng::Menu* message = findMenu(layer, kStageMessageMenu)) {
    // Out of play energy: its OK leads to the top-up.
    if (energyBought_) {
      std::printf("campaign: no play energy left after a top-up\n");
      failed_ = finished_ = true;
      return;
    }
    if (tapItem(message, kStageMessageOk)) waitFrames(kSettleFrames);
    return;
  }
  eng::Menu* menu = findMenu(layer, kStageMenu);
  if (!menu) return;  // the page is still being laid out
  const int shown = shownWorld(menu);
  if (shown != world_) {
    if (tapItem(menu, kNextWorld)) waitFrames(kSettleFrames);
    return;
  }
  if (!stageTapped_) {
    if (!tapItem(menu, kStages * (world_ - 1) + stage_ - 1)) return;
    stageTapped_ = true;
    stageTappedAt_ = secondsNow();
    waitFrames(kSettleFrames);
    return;
  }
  if (checkingNext_ && tappableItem(findMenu(layer, kStageInfoMenu), kStageEntrance)) {
    std::printf("campaign: stage %d-%d is open\n", world_, stage_);
    std::fflush(stdout);
    finished_ = true;
    return;
  }
  if (tapItem(findMenu(layer, kStageInfoMenu), kStageEntrance)) {
    stageTapped_ = false;
    shop_ = Shop::Enter;
    waitFrames(kSettleFrames);
    return;
  }
  if (secondsNow() - stageTappedAt_ > kEntranceWaitSeconds) {
    std::printf("campaign: stage %d-%d shows no entrance: it is not open\n", world_, stage_);
    failed_ = finished_ = true;
  }
}

bool CampaignPlayer::shopQuiet(eng::Node* layer) const {
  return findMenu(layer, kShopMenu) && !layer->getChildByTag(kShopPopupMenu) && !layer->getChildByTag(kShopWaitOverlay) &&
         !layer->getChildByTag(kItemOverlay);
}

bool CampaignPlayer::settlePurchase(long goldNow) {
  if (!pending_.active) return true;
  pending_.active = false;
  if (goldNow >= 0 && pending_.goldAt - goldNow == pending_.price) {
    boughtNow_.push_back(pending_.what);
    goldSpent_ += pending_.price;
    return true;
  }
  std::printf("campaign: %s not bought (gold %ld, then %ld)\n", pending_.what.c_str(), pending_.goldAt, goldNow);
  return false;
}

void CampaignPlayer::tapToBuy(eng::Menu* menu, int item, const std::string& what, long price, long gold) {
  if (!tapItem(menu, item)) return;
  pending_ = {true, what, price, gold};
  waitFrames(kSettleFrames);
}

void CampaignPlayer::inShop(eng::Node* layer) {
  if (layer != shopLayer_) {
    shopLayer_ = layer;
    shop_ = shop_ == Shop::Started ? Shop::Started : Shop::Enter;
  }
  for (int tag : {kNoEnergyMenu, kNoEnergyRefusalMenu}) {
    eng::Menu* ask = findMenu(layer, tag);
    if (!ask) continue;
    if (energyBought_) {
      std::printf("campaign: no play energy left after a top-up\n");
      failed_ = finished_ = true;
      return;
    }
    if (tapItem(ask, kNoEnergyOk)) waitFrames(kSettleFrames);
    return;
  }
  if (shop_ == Shop::LevelUp) {
    levelUpStep(layer);
    return;
  }
  if (shop_ == Shop::Weapons) {
    weaponStep(layer);
    return;
  }
  if (!shopQuiet(layer)) return;
  const long gold = shownNumber(layer, kGoldLabel);
  const bool settled = settlePurchase(gold);
  eng::Menu* menu = findMenu(layer, kShopMenu);
  switch (shop_) {
    case Shop::Enter:
      weaponTab_ = 0;
      itemIndex_ = 0;
      selectedButton_ = -1;
      shop_ = Shop::OpenWeapons;
      break;
    case Shop::OpenWeapons:
      if (weaponTab_ >= 3) {
        shop_ = Shop::Items;
      } else if (tapItem(menu, kShopWeaponTabs[weaponTab_])) {
        shop_ = Shop::Weapons;
        chosenSlot_ = boughtWeapon_ = -1;
        weaponsOpenedAt_ = secondsNow();
        waitFrames(kSettleFrames);
      } else {
        ++weaponTab_;
      }
      break;
    case Shop::OpenLevelUp:
      if (tapItem(menu, kShopLevelUpMain)) {
        shop_ = Shop::LevelUp;
        levelUpOpenedAt_ = secondsNow();
        waitFrames(kSettleFrames);
      } else {
        shop_ = Shop::HpLevel;
      }
      break;
    case Shop::Items:
      if (!settled) ++itemIndex_;
      itemStep(layer, menu, gold);
      break;
    case Shop::HpLevel: {
      // The barricade takes what the gun's levels leave.
      const long price = shownNumber(layer, kShopHpPrice);
      if (price > 0 && price <= spendable(gold) && tappableItem(menu, kShopHpLevel))
        tapToBuy(menu, kShopHpLevel, "HP level", price, gold);
      else
        shop_ = Shop::Start;
      break;
    }
    case Shop::Start:
      if (tapItem(menu, kShopStart)) {
        shop_ = Shop::Started;
        boughtForPlay_ = boughtNow_;
        boughtNow_.clear();
        energyBought_ = false;
        waitFrames(kSettleFrames);
      }
      break;
    case Shop::LevelUp:
    case Shop::Weapons:
    case Shop::Started:
      break;
  }
}

namespace {

// The last number a popup's text shows, separators skipped ("... for 5,000 gold?"), or -1.
long lastNumberShown(eng::Node* layer, int tag) {
  auto* label = dynamic_cast<eng::Label*>(layer->getChildByTag(tag));
  if (!label) return -1;
  const std::string& text = label->getString();
  long value = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    value = 0;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ','); ++i)
      if (text[i] != ',') value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

// Every level of the gun's tier is bought: the level-up button offers the next tier
// instead. Taken when the gold the shop shows pays it; else declined, and the gold is
// kept for it rather than spent on the barricade, as the tier is worth more.
void CampaignPlayer::tierOffer(eng::Node* layer, eng::Menu* ask) {
  const long price = lastNumberShown(layer, kConfirmLabel);
  const long gold = shownNumber(layer, kGoldLabel);
  if (price > 0 && spendable(gold) >= price) {
    tapToBuy(ask, kConfirmOk, "main weapon tier", price, gold);
    shop_ = Shop::OpenLevelUp;
  } else if (tapItem(ask, kConfirmCancel)) {
    shop_ = price > 0 ? Shop::Start : Shop::HpLevel;
    waitFrames(kSettleFrames);
  }
}

void CampaignPlayer::levelUpStep(eng::Node* layer) {
  if (eng::Menu* ask = findMenu(layer, kConfirmMenu)) {
    tierOffer(layer, ask);
    return;
  }
  eng::Menu* popup = dynamic_cast<eng::Menu*>(layer->getChildByTag(kShopPopupMenu));
  if (!popup) {
    // Closed, or it never opened: back to the main screen.
    if (secondsNow() - levelUpOpenedAt_ > 3 && shopQuiet(layer)) shop_ = Shop::HpLevel;
    return;
  }
  if (!popup->isEnabled() || layer->getChildByTag(kShopWaitOverlay)) return;
  const long gold = shownNumber(layer, kPopupGold);
  settlePurchase(gold);
  // Power first, as it is what kills faster; then the cheapest of the others.
  int best = -1;
  long bestPrice = 0;
  for (int k = 0; k < 3; ++k) {
    const long price = shownNumber(layer, kPopupFirstPrice + k);
    if (price > 0 && price <= spendable(gold) && tappableItem(popup, kPopupFirstStat + k) &&
        (best < 0 || (best != kPowerStat && price < bestPrice)))
      best = k, bestPrice = price;
  }
  if (best >= 0) {
    tapToBuy(popup, kPopupFirstStat + best, std::string("main weapon ") + kStatNames[best], bestPrice, gold);
    return;
  }
  if (tapItem(popup, kPopupExit)) {
    shop_ = Shop::HpLevel;
    waitFrames(kSettleFrames);
  }
}

// A lost play pays little: the gold for the kept items is held back from what lasts, so a
// replay still gets them.
long CampaignPlayer::spendable(long gold) const {
  for (long price : keptItemPrices_) gold -= price;
  return gold;
}

// The items the next play may need, as far as the gold goes, before what lasts (the
// gun's levels and the HP level), as the next play is the one to win.
void CampaignPlayer::itemStep(eng::Node* layer, eng::Menu* menu, long gold) {
  if (itemIndex_ >= kWantedItemCount) {
    shop_ = Shop::OpenLevelUp;
    return;
  }
  const WantedItem& want = kWantedItems[itemIndex_];
  if (std::max(0L, shownNumber(layer, want.counter())) >= want.wanted(world_)) {
    ++itemIndex_;
    return;
  }
  if (selectedButton_ != want.button) {
    // Its price shows once it is selected.
    if (!tapItem(menu, want.button)) {
      ++itemIndex_;
      return;
    }
    selectedButton_ = want.button;
    waitFrames(kSettleFrames);
    return;
  }
  const long price = shownNumber(layer, kShopItemPrice);
  if (want.keep == 1 && price > 0) keptItemPrices_[itemIndex_] = price;
  if (price <= 0 || price > gold || !tappableItem(menu, kShopBuyItem)) {
    ++itemIndex_;
    return;
  }
  tapToBuy(menu, kShopBuyItem, want.name, price, gold);
}

int CampaignPlayer::affordableWeaponSlot(eng::Node* layer, long gold) const {
  eng::Menu* tiles = findMenu(layer, kWeaponTiles);
  eng::Node* cell = tiles ? tiles->getParent() : nullptr;
  if (!cell) return -1;
  for (int slot = 0; slot < kTileSlots; ++slot) {
    eng::Node* icon = cell->getChildByTag(kTileFirstIcon + slot);
    const long price = shownNumber(cell, kTileFirstPrice + slot);
    // A money icon shows only beside a weapon not owned yet.
    if (icon && icon->isVisible() && pictureOf(icon).find("gold") != std::string::npos && price > 0 &&
        price <= spendable(gold) && tappableItem(tiles, slot))
      return slot;
  }
  return -1;
}

void CampaignPlayer::weaponStep(eng::Node* layer) {
  eng::Menu* popup = dynamic_cast<eng::Menu*>(layer->getChildByTag(kShopPopupMenu));
  if (!popup) {
    if (secondsNow() - weaponsOpenedAt_ > 3 && shopQuiet(layer)) ++weaponTab_, shop_ = Shop::OpenWeapons;
    return;
  }
  if (!popup->isEnabled() || layer->getChildByTag(kShopWaitOverlay) || !findMenu(layer, kWeaponTiles)) return;
  const long gold = shownNumber(layer, kPopupGold);
  if (!settlePurchase(gold) && boughtWeapon_ >= 0) boughtWeapon_ = -1, chosenSlot_ = kTileSlots;
  const std::string action = pictureOf(tappableItem(popup, kWeaponAction));
  const std::string shownWeapon = pictureOf(layer->getChildByTag(kWeaponPicture));
  int shownId = -1;
  if (shownWeapon.compare(0, sizeof kWeaponPicturePrefix - 1, kWeaponPicturePrefix) == 0)
    shownId = std::atoi(shownWeapon.c_str() + sizeof kWeaponPicturePrefix - 1);
  if (boughtWeapon_ >= 0) {
    // Bought: equip it, then the tab is done.
    if (shownId == boughtWeapon_ && action.find("equip_button") != std::string::npos &&
        action.find("unequip") == std::string::npos) {
      tapItem(popup, kWeaponAction);
      boughtNow_.back() += ", equipped";
      boughtWeapon_ = -1;
      chosenSlot_ = kTileSlots;  // nothing more on this tab
      waitFrames(kSettleFrames);
      return;
    }
  }
  const int slot = chosenSlot_ >= kTileSlots ? -1 : affordableWeaponSlot(layer, gold);
  if (slot >= 0 && slot != chosenSlot_) {
    if (tapItem(findMenu(layer, kWeaponTiles), slot)) chosenSlot_ = slot;
    waitFrames(kSettleFrames);
    return;
  }
  if (slot >= 0 && action.find("buy_gold") != std::string::npos && shownId >= 0) {
    const long price = shownNumber(findMenu(layer, kWeaponTiles)->getParent(), kTileFirstPrice + slot);
    tapToBuy(popup, kWeaponAction, "weapon " + std::to_string(shownId), price, gold);
    boughtWeapon_ = shownId;
    return;
  }
  if (tapItem(popup, kPopupExit)) {
    ++weaponTab_;
    shop_ = Shop::OpenWeapons;
    waitFrames(kSettleFrames);
  }
}

void CampaignPlayer::inTopUp(eng::Node* layer) {
  for (int tag : {kConfirmMenu, kAlertMenu}) {
    eng::Menu* popup = findMenu(layer, tag);
    if (!popup) continue;
    const int ok = popup->getChildren().size() > 1 ? 1 : 0;
    if (tapItem(popup, ok)) waitFrames(kSettleFrames);
    return;
  }
  if (energyBought_) {
    if (tapItem(findMenu(layer, kTopUpTabs), kTopUpClose)) waitFrames(kSettleFrames);
    return;
  }
  eng::Menu* products = findMenu(layer, kTopUpProducts);
  const long medals = shownNumber(layer, kTopUpMedals);
  if (!products || medals < 0) return;
  // Five energies cost less each than one at a time.
  int slot = -1;
  for (int s : {1, 0}) {
    const long price = shownNumber(layer, kTopUpFirstPrice + s);
    if (slot < 0 && price > 0 && price <= medals) slot = s, topUpPrice_ = price;
  }
  if (slot < 0) {
    std::printf("campaign: %ld medals buy no play energy\n", medals);
    failed_ = finished_ = true;
    return;
  }
  if (tapItem(products, slot)) {
    energyBought_ = true;
    medalsSpent_ += topUpPrice_;
    boughtNow_.push_back(slot == 1 ? "5 play energy" : "1 play energy");
    waitFrames(kSettleFrames);
  }
}

void CampaignPlayer::playEnded(const AutoPlayer& player) {
  const AutoPlayer::PlayNotes& n = player.lastPlay();
  const bool won = n.stage && n.won && n.ended;
  ++plays_;
  (won ? wins_ : losses_)[world_] += 1;
  char line[200];
  std::snprintf(line, sizeof line, "play %d, stage %d-%d: %s, score %d, stars %d", plays_, world_, stage_,
                won ? "won" : "lost", n.score, n.stars);
  lastOutcome_ = line;
  reportDue_ = true;
  shop_ = Shop::Enter;
  if (won) {
    triesHere_ = 0;
    if (++stage_ > kStages) stage_ = 1, ++world_;
    if (world_ > lastWorld_) finishing_ = true;
    return;
  }
  if (++triesHere_ >= tries_) {
    failing_ = true;
    return;
  }
  replayNote_ = true;
}

void CampaignPlayer::report() {
  reportDue_ = false;
  std::printf("campaign: %s, gold %ld, medals %ld after it; bought before it: %s\n", lastOutcome_.c_str(),
              shownNumber(runningLayer(), kGoldLabel), shownNumber(runningLayer(), kMedalLabel),
              joined(boughtForPlay_).c_str());
  if (replayNote_) {
    std::printf("campaign: stage %d-%d is played again after another shop visit (try %d of %d)\n", world_, stage_,
                triesHere_ + 1, tries_);
    replayNote_ = false;
  }
  if (failing_) std::printf("campaign: stage %d-%d stays lost after %d plays\n", world_, stage_, tries_);
  if (finishing_ || failing_) {
    for (int w = 1; w <= lastWorld_; ++w)
      std::printf("campaign: world %d: %d plays, %d won, %d lost\n", w, wins_[w] + losses_[w], wins_[w], losses_[w]);
    std::printf("campaign: %s; gold spent %ld, medals spent %ld\n",
                failing_ ? "not completed" : "every asked stage is won", goldSpent_, medalsSpent_);
    std::fflush(stdout);
    failed_ = failing_;
    // Past the last asked world the next stage is only looked at: it must be open.
    if (failing_ || world_ > kWorlds) finished_ = true;
    else checkingNext_ = true;
  }
  std::fflush(stdout);
}

}  // namespace host
