// The fault switches: answers lost, cut, misaddressed, or a connection dropped, per request.
#include <cstdio>
#include <vector>

#include "DevServer.h"
#include "net/CPacket.h"

namespace {

// Spoils chosen answers in two steps that share m_armedFault. ArmFault picks the configured fault
// matching a request, and PlayFault compares the outgoing answer with it. True leaves the packet
// untouched; false means it was dropped, held back, or replaced by a spoilt copy already in c.out.
constexpr uint8_t kNobody = 0xEE;  // a sub-id, weapon or origin no request uses

}  // namespace

void DevServer::ArmFault(const Conn& c, uint16_t id, uint8_t sub) {
  m_armedFault = nullptr;
  if (!c.game) return;
  for (DevFault& f : m_opt.faults) {
    if (f.id != id || f.sub != sub || f.times == 0) continue;
    // A negative count never runs down, so that fault hits every match. A count of 2 arms twice,
    // then reaches 0 and is skipped, letting a later entry for the same request match.
    if (f.times > 0) --f.times;
    m_armedFault = &f;
    return;
  }
}

bool DevServer::PlayFault(Conn& c, CPacket& p) {
  const DevFault* f = m_armedFault;
  const uint8_t* payload = p.GetPacket() + CPacket::kHeaderSize;
  const size_t size = p.GetPacketSize();
  // The payload opens with the id, low byte first, then the sub-id: 2/5 reads 2, 0, 5.
  if (!f || !c.game || size < 3 || payload[0] != f->id || payload[1] != 0 || payload[2] != f->sub) return true;
  std::fprintf(stderr, "devserver: fault on the answer %u/%u\n", f->id, f->sub);
  if (f->mode == DevFault::kSilent) return false;
  if (f->mode == DevFault::kClose) {
    Flush(c);
    Close(c, "fault switch");
    return false;
  }
  if (f->mode == DevFault::kLate) {
    p.End();
    std::fprintf(stderr, "devserver: the answer %u/%u held back %d ms\n", f->id, f->sub, f->delayMs);
    c.held.push_back({NowMs() + f->delayMs, std::string(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize())});
    return false;
  }
  std::vector<uint8_t> body(payload + 3, payload + size);
  if (f->mode == DevFault::kShort) body.clear();
  if (f->mode == DevFault::kMisroute && !body.empty()) body[0] = kNobody;
  const uint8_t sub = f->mode == DevFault::kUnknownSub ? kNobody : f->sub;
  CPacket spoilt;
  spoilt.Create(f->id);
  spoilt.SPacket(sub);
  spoilt.SPPacket(reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
  spoilt.End();
  c.out.append(reinterpret_cast<const char*>(spoilt.GetPacket()), spoilt.GetPacketSize());
  ++c.framesSent;
  return false;
}
