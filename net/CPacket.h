#pragma once
// One frame of the server protocol: 5-byte header, then a scrambled payload
// (uint16 message id, uint8 sub-id, body). Outgoing packets live on the sender's stack.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class CPacket {
 public:
  static constexpr uint16_t kBufferSize = 8192;
  static constexpr int kHeaderSize = 5;
  static constexpr uint8_t kMagic = 0x70;
  // No write may end beyond this offset (the buffer less the header).
  static constexpr int kWriteLimit = kBufferSize - kHeaderSize;
  static constexpr int kMaxPayload = kWriteLimit - kHeaderSize;  // 8,182

  CPacket();
  ~CPacket() {}
  CPacket(const CPacket&) = delete;
  CPacket& operator=(const CPacket&) = delete;

  // --- writing ---
  int Create(uint16_t id);
  int Create2();
  int InitSecret();
  template <class T>
  void SPacket(T value);
  void SPPacket(const char* bytes, int n);
  // Text with a uint8 (or uint16) length in front; longer texts are cut to what the length holds.
  void SPText8(const char* text);
  void SPText16(const char* text);
  void End();

  // --- reading ---
  // `size` is how many bytes the caller holds at `frame`; a header announcing more is refused.
  int Set(const char* frame, size_t size);
  template <class T>
  void RPacket(T& value);
  void RPPacket(char* dst, int n);
  // Reads n wire bytes of text into dst (capacity cap): at most cap - 1 kept, always terminated.
  void RPText(char* dst, size_t cap, size_t n);
  void RPText8(char* dst, size_t cap);
  void RPText16(char* dst, size_t cap);
  void Skip(size_t n);
  bool IsShort() const { return m_bShort; }
  size_t Remaining() const;
  // The next byte without reading it (0 at the end).
  uint8_t PeekByte() const { return Remaining() ? *m_pCursor : 0; }

  // --- codec ---
  void Encode(uint8_t* bytes, int n);
  void Decode(uint8_t* bytes, int n);

  uint16_t GetBufferSize() const { return m_nBufferSize; }
  const uint8_t* GetPacket() const { return m_pBuffer; }
  uint8_t* GetPacket() { return m_pBuffer; }
  uint16_t GetPacketSize() const { return m_nPacketSize; }
  uint8_t GetBitCount() const { return m_nBitCount; }
  uint8_t GetBlockCount() const { return m_nBlockCount; }
  bool IsStarted() const { return m_pCursor != nullptr; }

 private:
  bool CanWrite(size_t n) const;
  void Write(const void* src, size_t n);
  bool Read(void* dst, size_t n);

  uint8_t m_nBitCount = 0;
  uint8_t m_nBlockCount = 0;
  uint16_t m_nBufferSize = kBufferSize;
  uint16_t m_nPacketSize = 0;
  bool m_bOutgoing = false;
  bool m_bFinished = false;
  bool m_bShort = false;
  uint8_t* m_pWriteLimit;
  uint8_t* m_pCursor = nullptr;
  uint8_t m_pBuffer[kBufferSize];
};

template <class T>
void CPacket::SPacket(T value) {
  static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4),
                "wire fields are 1, 2 or 4 bytes");
  uint8_t b[sizeof(T)];
  auto u = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
  Write(b, sizeof(T));
}

template <class T>
void CPacket::RPacket(T& value) {
  static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4),
                "wire fields are 1, 2 or 4 bytes");
  uint8_t b[sizeof(T)] = {};
  Read(b, sizeof(T));
  std::make_unsigned_t<T> u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
  value = static_cast<T>(u);
}
