// The development server's stage select answers: the friends' best scores on a stage
// (3/1) and opening the next locked stage for medals (3/2).
#include <algorithm>
#include <string>
#include <vector>

#include "DevServer.h"
#include "core/StageCode.h"
#include "net/CPacket.h"

namespace {

// The medals the stage select shows for opening a locked stage.
constexpr int32_t kStageOpenMedals = 10;

// Built-in friends who never log in: how far each got, and its best score on a stage.
struct Friend {
  const char* name;
  const char* faceId;
  const char* url;
  int cleared;  // stages cleared in code order, from stage 1-1
  int32_t base, perCode;
};
const Friend kFriends[] = {
    {"Zed", "f-zed", "http://127.0.0.1/p/zed.jpg", 18, 30000, 2000},
    {"Mara", "f-mara", "http://127.0.0.1/p/mara.jpg", 6, 26000, 1500},
    {"Dok", "f-dok", "", 3, 9000, 700},
};

struct Row {
  std::string name, url, face;
  int32_t score;
};

// The stage the client shows as the next one to open: the client's lists are the server's
// cleared stages plus one open entry in the first world that is not complete. 0: none left.
int stageToOpen(const DevPlayer& pl) {
  size_t sizes[kStageWorlds];
  bool openAdded = false;
  for (int w = 0; w < kStageWorlds; ++w) {
    sizes[w] = pl.stages[w].size();
    if (!openAdded && sizes[w] < static_cast<size_t>(kStagesPerWorld)) ++sizes[w], openAdded = true;
  }
  for (int w = 0; w < kStageWorlds; ++w)
    if (sizes[w] < static_cast<size_t>(kStagesPerWorld)) return 10 * w + static_cast<int>(sizes[w]) + 1;
  return 0;
}

}  // namespace

void DevServer::SendStageRanking(Conn& c, DevPlayer& /*asker: one of m_players*/, uint8_t code) {
  std::vector<Row> rows;
  if (IsValidStageCode(code)) {
    const int world = code / 10, stage = StageNumberOf(code);
    const int place = StageSlotOf(code) + 1;  // in code order, from 1
    for (const Friend& f : kFriends) {
      if (f.cleared < place) continue;
      const std::string url = m_opt.pictureBase.empty() ? f.url : m_opt.pictureBase + "/" + f.faceId + ".jpg";
      rows.push_back({f.name, url, f.faceId, f.base + f.perCode * code});
    }
    // Every player of this server who cleared the stage, the asking one included.
    for (const auto& [id, other] : m_players) {
      const auto& list = other.stages[world];
      if (static_cast<size_t>(stage) <= list.size()) rows.push_back({other.name, other.url, id, list[stage - 1]});
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
  CPacket r;
  r.Create(3);
  r.SPacket<uint8_t>(1);
  r.SPacket<uint8_t>(static_cast<uint8_t>(std::min<size_t>(rows.size(), 255)));
  uint8_t rank = 1;
  for (const Row& e : rows) {
    if (rank == 0) break;  // 255 rows at most
    r.SPacket(rank++);
    r.SPText8(e.name.c_str());
    r.SPacket<int32_t>(e.score);
    r.SPText16(e.url.c_str());
    r.SPText8(e.face.c_str());
  }
  Send(c, r);
}

void DevServer::OpenStage(Conn& c, DevPlayer& pl, uint8_t code) {
  // Only the stage the client shows as the next to open is opened.
  const int target = stageToOpen(pl);
  uint8_t result = 0;  // refused
  if (IsValidStageCode(code) && code == target) {
    if (pl.medals < kStageOpenMedals) {
      result = 2;  // not enough medals: the client offers the top-up
    } else {
      pl.medals -= kStageOpenMedals;
      // The stage open so far counts as passed (score 0), so the next lists open the new one.
      for (auto& list : pl.stages)
        if (list.size() < static_cast<size_t>(kStagesPerWorld)) {
          list.push_back(0);
          break;
        }
      result = 1;
    }
  }
  CPacket r;
  r.Create(3);
  r.SPacket<uint8_t>(2);
  r.SPacket(result);
  r.SPacket<uint8_t>(0);  // carries nothing, as the protocol's own server sends it
  r.SPacket<int32_t>(pl.medals);
  Send(c, r);
}
