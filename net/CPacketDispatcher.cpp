/*
 * Pulls at most one finished frame per call off a socket and reads its leading fields in wire
 * order: message id, then sub-id or version. The reads rely on the packet's short flag, so a false
 * result means the packet was absent or cut short, not that a value was refused.
 */
#include "net/CPacketDispatcher.h"

#include <cstring>

#include "engine/Log.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"

CPacket* CPacketDispatcherBase::TakeFrame(CMobileSocket* sock) {
  if (!sock) return nullptr;
  if (sock->OnSocketEvent() != DEF_XSOCKEVENT_READCOMPLETE) return nullptr;
  CPacket* p = sock->GetRcvDataPointer();
  if (!p) eng::log("NULL Packet");
  return p;
}

bool CPacketDispatcherBase::ReadMessageId(CPacket* packet, const char* who, uint16_t& id) {
  if (!packet) return false;
  packet->RPacket(id);
  if (packet->IsShort()) {
    eng::log("%s: frame without a message id dropped", who);
    return false;
  }
  eng::log(">>> %s : Header = %d", who, id);
  return true;
}

bool CPacketDispatcherBase::ReadSub(CPacket* packet, uint8_t& sub) {
  packet->RPacket(sub);
  return !packet->IsShort();
}

bool CPacketDispatcherBase::ReadVersion(CPacket* packet, const char* who, uint8_t& major, uint8_t& minor) {
  packet->RPacket(major);
  packet->RPacket(minor);
  if (!packet->IsShort()) return true;
  eng::log("%s: short version message dropped", who);
  return false;
}

void CPacketDispatcherBase::CopyText(char* dst, size_t cap, const char* src) {
  // cap must be at least 1; keeping cap - 1 characters leaves room for a terminating zero.
  const size_t n = strnlen(src, cap - 1);
  std::memcpy(dst, src, n);
  std::memset(dst + n, 0, cap - n);
}
