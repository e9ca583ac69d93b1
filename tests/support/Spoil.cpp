/*
 * Replaces a proper server answer with one of four failures, acting through the caller's write and
 * close callbacks, so it needs no socket of its own.
 */
#include "support/Spoil.h"

#include "net/CPacket.h"

namespace nettest {

namespace {

constexpr uint8_t kNobodysSub = 0xEE;

// A frame with no body.
std::string bareFrame(uint16_t id, uint8_t sub) {
  CPacket p;
  p.Create(id);
  p.SPacket(sub);
  p.End();
  return std::string(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize());
}

}  // namespace

const char* spoilName(Spoil s) {
  switch (s) {
    case Spoil::kSilent: return "silent";
    case Spoil::kClose: return "close";
    case Spoil::kCut: return "cut";
    case Spoil::kUnknownSub: return "unknown sub-id";
  }
  return "?";
}

void spoilAnswer(Spoil s, uint16_t id, uint8_t sub, const std::function<void(const std::string&)>& write,
                 const std::function<void()>& close) {
  switch (s) {
    case Spoil::kSilent: return;
    case Spoil::kClose: close(); return;
    // The frame is complete and its length is right; what runs out is the body, once the client
    // reads past the sub-id.
    case Spoil::kCut: write(bareFrame(id, sub)); return;
    case Spoil::kUnknownSub: write(bareFrame(id, kNobodysSub)); return;
  }
}

}  // namespace nettest
