#pragma once
// The Java side's store for runs without a device: the activity's "callBuyItem"
// succeeds (payment, then consume), fails or is cancelled as the outcome says, and
// reports through the same natives the real store calls. On success it appends the
// purchase to a ledger file (mode 0600) that the development server credits from,
// once per purchase id, standing in for the store's own records.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Natives.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "shop/ChargeNatives.h"
#include "shop/ChargePurchase.h"

namespace host {

class StoreStandIn {
 public:
  enum class Outcome { None, Succeed, Fail, Cancel };

  // "succeed", "fail", "cancel" or "none"; false for anything else.
  static bool parse(const std::string& s, Outcome& out) {
    const std::pair<const char*, Outcome> names[] = {
        {"none", Outcome::None}, {"succeed", Outcome::Succeed}, {"fail", Outcome::Fail}, {"cancel", Outcome::Cancel}};
    for (const auto& [name, o] : names)
      if (s == name) return out = o, true;
    return false;
  }

  struct Call {
    int slot;
    std::string payload;
  };

  // Registers the store on the activity class; the object must outlive the calls.
  void install(Outcome outcome, std::string ledger = "") {
    outcome_ = outcome;
    ledger_ = std::move(ledger);
    eng::jni::registerMethod("com/orv/game/kr/quarvelmain/Quarvel", "callBuyItem", "(ILjava/lang/String;)V",
                             [this](const std::vector<eng::jni::Value>& args) {
                               if (args.size() == 2) buy(args[0].number, args[1].text);
                               return eng::jni::Value::none();
                             });
  }
  void setOutcome(Outcome outcome) { outcome_ = outcome; }
  const std::vector<Call>& calls() const { return calls_; }
  // The purchase id of the last success.
  const std::string& lastPurchaseId() const { return lastId_; }

 private:
  void buy(int slot, const std::string& payload) {
    calls_.push_back({slot, payload});
    switch (outcome_) {
      case Outcome::None:
        eng::log("java: callBuyItem slot %d (no store here)", slot);
        return;
      case Outcome::Fail:
        natives::resultInAppPayment(0, "fail");
        return;
      case Outcome::Cancel:
        natives::billingCancel();
        return;
      case Outcome::Succeed:
        break;
    }
    std::random_device source;
    char id[48];
    std::snprintf(id, sizeof id, "DEV.%u.%08x", ++count_, static_cast<unsigned>(source()));
    lastId_ = id;
    const std::string data = std::string("{\"orderId\":\"") + id + "\",\"productId\":\"" +
                             charge::medalProduct(slot).storeId + "\",\"developerPayload\":\"" + payload + "\"}";
    record(id, slot);
    eng::log("java: store sold slot %d as %s", slot, id);
    natives::resultInAppPayment(1, data);
    natives::resultInAppConsume(true, data);
  }

  void record(const std::string& id, int slot) {
    if (ledger_.empty()) return;
    const int fd = ::open(ledger_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
      eng::log("java: store ledger not writable");
      return;
    }
    const std::string line = id + " " + std::to_string(slot) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) eng::log("java: ledger write failed");
    ::close(fd);
  }

  Outcome outcome_ = Outcome::None;
  std::string ledger_;
  std::vector<Call> calls_;
  std::string lastId_;
  unsigned count_ = 0;
};

}  // namespace host
