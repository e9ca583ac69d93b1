#pragma once
// The scripted player of `--campaign W`: from a new guest, plays the stages of world 1
// to world W in order through the stage select, and between plays spends in the shop
// what the plays earned, as a player would: first the next weapon its gold buys (special,
// main, then secondary guns), then items for the next play (a medkit, an air support,
// magazines), then the equipped main weapon's levels, power first, then the barricade's
// HP level with what is left, keeping back the price of the kept items; play energy for
// medals when it runs out.
// A lost stage is played again after another shop visit, up to a bound; at the end the
// stage after the asked worlds is selected to see it open. It taps menus
// and reads the counters the screens show; the battles are the AutoPlayer's.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Menu;
class Node;
}  // namespace eng

namespace host {

class AutoPlayer;

class CampaignPlayer {
 public:
  static constexpr int kWorlds = 7;
  static constexpr int kStages = 9;
  static constexpr int kDefaultTries = 4;
  static constexpr int kMaxWantedItems = 4;

  // Worlds 1 to `lastWorld`; each stage played at most `tries` times.
  void start(int lastWorld, int tries = kDefaultTries);
  bool active() const { return lastWorld_ > 0; }
  // Once a frame, after the battle player's frame.
  void onFrame(const AutoPlayer& player);
  // Every asked stage is won, or one stayed lost.
  bool done() const { return finished_; }
  bool failed() const { return failed_; }
  // What the purchases cost, by the prices the shop showed.
  long goldSpent() const { return goldSpent_; }
  long medalsSpent() const { return medalsSpent_; }

 private:
  // A shop visit: the weapon tabs, the items, the main weapon's level-ups, the HP level, the start.
  enum class Shop { Enter, OpenWeapons, Weapons, OpenLevelUp, LevelUp, Items, HpLevel, Start, Started };

  void inLobby(eng::Node* layer);
  void inStageSelect(eng::Node* layer);
  void inShop(eng::Node* layer);
  void inTopUp(eng::Node* layer);
  bool answerAlert(eng::Node* layer);
  void playEnded(const AutoPlayer& player);
  void report();
  bool shopQuiet(eng::Node* layer) const;
  void waitFrames(int frames);
  void levelUpStep(eng::Node* layer);
  void tierOffer(eng::Node* layer, eng::Menu* ask);
  void weaponStep(eng::Node* layer);
  void itemStep(eng::Node* layer, eng::Menu* menu, long gold);
  // Gold the weapons and levels may take: what is left above the kept items' prices.
  long spendable(long gold) const;
  // The first weapon of the open tab that is sold for gold the player has: its slot, or -1.
  int affordableWeaponSlot(eng::Node* layer, long gold) const;
  // A purchase is counted once the gold the screen shows fell by its price.
  void tapToBuy(eng::Menu* menu, int item, const std::string& what, long price, long gold);
  // False when a purchase was tapped and the gold did not fall by its price.
  bool settlePurchase(long goldNow);

  struct Pending {
    bool active = false;
    std::string what;
    long price = 0, goldAt = 0;
  };

  int lastWorld_ = 0;
  int tries_ = kDefaultTries;
  int world_ = 1, stage_ = 1;
  int triesHere_ = 0;
  int playsSeen_ = 0;
  bool finished_ = false, failed_ = false;
  uint64_t waitUntil_ = 0;
  bool stageTapped_ = false;
  double stageTappedAt_ = 0, levelUpOpenedAt_ = 0;
  eng::Node* shopLayer_ = nullptr;
  eng::Node* stageLayer_ = nullptr;
  Pending pending_;
  bool energyBought_ = false;
  long topUpPrice_ = 0;
  bool finishing_ = false, failing_ = false, replayNote_ = false;
  bool checkingNext_ = false;  // every asked stage is won: the stage after them is looked at
  Shop shop_ = Shop::Enter;
  int weaponTab_ = 0;          // of the tabs in the order they are looked at
  int chosenSlot_ = -1;        // the tile tapped on the open tab
  int boughtWeapon_ = -1;      // bought on the open tab and still to equip
  double weaponsOpenedAt_ = 0;
  int itemIndex_ = 0;         // of the items looked at in turn
  int selectedButton_ = -1;   // the item button last tapped
  long keptItemPrices_[kMaxWantedItems] = {};  // as the shop showed them, of the items kept in stock
  bool reportDue_ = false;
  std::string lastOutcome_;
  std::vector<std::string> boughtNow_, boughtForPlay_;
  long goldSpent_ = 0, medalsSpent_ = 0;
  int plays_ = 0;
  int wins_[kWorlds + 1] = {}, losses_[kWorlds + 1] = {};
};

}  // namespace host
