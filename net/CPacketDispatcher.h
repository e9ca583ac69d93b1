#pragma once
// What the login and game dispatchers share: taking a frame off their socket,
// reading its message id and handing it to the handler for that id.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

class CMobileSocket;
class CPacket;

class CPacketDispatcherBase {
 public:
  bool IsActive() const { return m_bActive != 0; }
  void SetActive(bool on) { m_bActive = on ? 1 : 0; }

 protected:
  // Both servers speak the same protocol version.
  static constexpr uint8_t kVersionMajor = 1;
  static constexpr uint8_t kVersionMinor = 5;

  // The frame a read just completed on the socket, or nullptr.
  static CPacket* TakeFrame(CMobileSocket* sock);
  // False (logged under `who`) when the frame is too short to hold an id.
  static bool ReadMessageId(CPacket* packet, const char* who, uint16_t& id);
  // False when the frame ends before its sub-message byte.
  static bool ReadSub(CPacket* packet, uint8_t& sub);
  // False (logged under `who`) when the version message is cut short.
  static bool ReadVersion(CPacket* packet, const char* who, uint8_t& major, uint8_t& minor);
  // Copies into a fixed text field, cut to fit and zero-filled.
  static void CopyText(char* dst, size_t cap, const char* src);

  uint8_t m_bActive = 0;
};

template <class Owner>
class CPacketDispatcher : public CPacketDispatcherBase {
 public:
  using Handler = int (Owner::*)(CPacket*);

 protected:
  // Inactive, with the handlers of message ids 0, 1, 2... in that order and no others.
  void Reset(std::initializer_list<Handler> handlers) {
    m_bActive = 0;
    for (auto& h : m_pHandler) h = nullptr;
    size_t id = 0;
    for (Handler h : handlers) m_pHandler[id++] = h;
  }
  void Dispatch(uint16_t id, CPacket* packet) {
    if (id > 255 || !m_pHandler[id]) return;
    (static_cast<Owner*>(this)->*m_pHandler[id])(packet);
  }

  Handler m_pHandler[256] = {};
};
