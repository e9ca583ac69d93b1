// The game server's answers to the end of a play: score posts (4/0 stage, 4/3 endless)
// and the review reward (4/4).
#include <algorithm>
#include <cstdio>

#include "DevServer.h"
#include "net/CPacket.h"

namespace {

// Bounds of what one play can earn; a post outside them is refused.
constexpr int32_t kMaxPlayScore = 50000000;
constexpr int16_t kMaxPlayGold = 30000;
constexpr int32_t kReviewGold = 1000;
constexpr int32_t kEndlessGiftGold = 100;
constexpr int kGiftWave = 10;
constexpr uint8_t kWorldClearItem = 9;  // triple air support for a world's ninth stage

struct Answer : CPacket {
  explicit Answer(uint8_t sub) {
    Create(4);
    SPacket(sub);
  }
};

void refusal(const char* what, int where, int32_t score, int16_t gold) {
  std::fprintf(stderr, "devserver: %s post refused (at %d, score %d, gold %d)\n", what, where, score, gold);
}

}  // namespace

bool DevServer::AnswerScorePost(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p) {
  uint8_t where;
  int32_t score;
  int16_t gold;
  p.RPacket(where);
  p.RPacket(score);
  p.RPacket(gold);
  if (p.IsShort()) return false;
  const bool inBounds = score >= 0 && score <= kMaxPlayScore && gold >= 0 && gold <= kMaxPlayGold;
  Answer r(sub);
  if (sub == 3) {
    uint8_t gift = 0;
    if (!inBounds) {
      refusal("endless", where, score, gold);
    } else {
      pl.gold += gold;
      const bool best = score > pl.endlessBest;
      if (best && where >= kGiftWave) {
        // A new best from the gift wave on sends a small gift to the mailbox.
        gift = 1;
        int32_t id = 1;
        for (const DevMail& m : pl.mail) id = std::max(id, m.id + 1);
        pl.mail.push_back(DevMail{id, 0, 0, kEndlessGiftGold, "Game", "A new best!"});
      }
      pl.endlessBest = std::max(pl.endlessBest, score);
    }
    r.SPacket(gift);
    r.SPacket<int32_t>(0);
    r.SPacket<int32_t>(pl.gold);
    Send(c, r);
    return true;
  }
  const int world = where / 10, stage = where % 10;
  if (!inBounds || world >= 7 || stage < 1) {
    refusal("stage", where, score, gold);
    r.SPacket<uint8_t>(0);
    Send(c, r);
    return true;
  }
  pl.gold += gold;
  std::vector<int32_t>& list = pl.stages[world];
  if (static_cast<size_t>(stage) > list.size() + 1) {  // a stage that is not open yet
    refusal("locked stage", where, score, gold);
    Answer no(sub);
    no.SPacket<uint8_t>(0);
    Send(c, no);
    return true;
  }
  // The list holds the cleared stages; the stage after them is the open one.
  if (static_cast<size_t>(stage) > list.size()) list.push_back(0);
  const bool firstClear = list[stage - 1] == 0 && score > 0;
  list[stage - 1] = std::max(list[stage - 1], score);
  uint8_t medalFlag = 0, itemFlag = 0, itemType = 0, itemCount = 0;
  if (firstClear) {
    medalFlag = 1;
    pl.medals += 1;
    if (stage == 9) {
      itemFlag = 1;
      itemType = kWorldClearItem;
      itemCount = 1;
      if (pl.items[itemType] < 255) ++pl.items[itemType];
    }
  }
  pl.stageWeekScore = 0;
  for (auto& w : pl.stages)
    for (int32_t s : w) pl.stageWeekScore += s;
  r.SPacket<uint8_t>(1);
  r.SPacket<uint8_t>(0);
  r.SPacket<int32_t>(0);
  r.SPacket<int32_t>(pl.gold);
  r.SPacket(medalFlag);
  r.SPacket<int32_t>(pl.medals);
  r.SPacket(itemFlag);
  r.SPacket(itemType);
  r.SPacket(itemCount);
  Send(c, r);
  return true;
}

bool DevServer::AnswerReview(Conn& c, DevPlayer& pl) {
  // The reward is granted once per player.
  const uint8_t ok = pl.reviewed ? 0 : 1;
  if (ok) pl.reviewed = 1, pl.gold += kReviewGold;
  Answer r(4);
  r.SPacket(ok);
  r.SPacket<int32_t>(pl.gold);
  Send(c, r);
  return true;
}
