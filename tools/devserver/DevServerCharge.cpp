// The development server's credit of store purchases. The protocol carries no
// receipt, so with a ledger the server credits only sales the stand-in store
// recorded, each purchase id once; without one it trusts every report.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "DevServer.h"

bool DevServer::CreditStorePurchase(DevPlayer& pl, int slot, int32_t medals) {
  if (m_opt.storeLedger.empty()) {
    pl.medals += medals;
    return true;
  }
  std::ifstream in(m_opt.storeLedger);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id;
    int sold = -1;
    if (!(fields >> id >> sold) || sold != slot || m_creditedPurchases.count(id)) continue;
    m_creditedPurchases.insert(id);
    pl.medals += medals;
    std::fprintf(stderr, "devserver: store purchase %s credited, %d medals\n", id.c_str(), medals);
    return true;
  }
  std::fprintf(stderr, "devserver: no uncredited store purchase of slot %d\n", slot);
  return false;
}
