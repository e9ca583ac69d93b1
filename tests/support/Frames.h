#pragma once
// The frames a test reads back from the client under test: two length bytes (low
// first), then the scrambled packet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/CPacket.h"

struct SentMessage {
  uint16_t id = 0;
  uint8_t sub = 0;
  std::string body;  // unscrambled, behind the sub-id
};

// The length the first buffered frame announces; 0 until both length bytes are in.
inline size_t frameLength(const std::string& in) {
  return in.size() < 2 ? 0 : static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8);
}

// One whole frame of `total` bytes; a frame the packet refuses reads as an empty message.
inline SentMessage decodeFrame(const char* data, size_t total) {
  CPacket p;
  SentMessage m;
  if (p.Set(data, total)) {
    p.RPacket(m.id);
    p.RPacket(m.sub);
    m.body.assign(reinterpret_cast<const char*>(p.GetPacket()) + 3, p.GetPacketSize() >= 3 ? p.GetPacketSize() - 3 : 0);
  }
  return m;
}
