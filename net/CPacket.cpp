/*
 * Builds or parses one frame in a single buffer. Outgoing, Create puts the cursor behind the
 * header, writes append, and End scrambles the payload and fills the header in. Incoming, Set
 * checks a received frame, copies only its payload to the start of the buffer, and Decode leaves
 * the cursor there for the reads. A read past the end gives zeros and sets a flag that stays until
 * the next Set, so a handler can check IsShort once after several fields.
 */
#include "net/CPacket.h"

#include <bit>

#include "engine/Log.h"
#include "engine/Random.h"

namespace {

// Fixed codec counts and the seed every new request restarts the game's random source with.
constexpr uint8_t kSecretBitCount = 3;
constexpr uint8_t kSecretBlockCount = 5;
constexpr long kSecretSeed = 0x2F1D;

constexpr uint64_t kOnes = 0x0101010101010101ull;

// Rotates each byte of x left by k bits (0-7).
inline uint64_t rotateBytesLeft(uint64_t x, unsigned k) {
  if (k == 0) return x;
  // For k = 3 the masks are 0xF8 and 0x07 in each byte, which cuts off the bits the 64-bit shift
  // carried over from the neighbouring byte.
  const uint64_t hi = kOnes * ((0xFFu << k) & 0xFFu);
  const uint64_t lo = kOnes * ((1u << k) - 1u);
  return ((x << k) & hi) | ((x >> (8 - k)) & lo);
}

inline uint8_t rotl8(uint8_t b, unsigned k) {
  return k == 0 ? b : static_cast<uint8_t>((b << k) | (b >> (8 - k)));
}

// Little-endian 8-byte block, unaligned.
inline uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

inline void store64(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

inline uint64_t rotr64(uint64_t v, unsigned bits) { return bits == 0 ? v : (v >> bits) | (v << (64 - bits)); }
inline uint64_t rotl64(uint64_t v, unsigned bits) { return bits == 0 ? v : (v << bits) | (v >> (64 - bits)); }

// Rotates a short block of n bytes left (or right) by m bytes.
void rotateShort(uint8_t* p, int n, int m, bool left) {
  uint8_t tmp[8];
  for (int j = 0; j < n; ++j) tmp[j] = left ? p[(j + m) % n] : p[((j - m) % n + n) % n];
  for (int j = 0; j < n; ++j) p[j] = tmp[j];
}

}  // namespace

CPacket::CPacket() : m_pWriteLimit(m_pBuffer + kWriteLimit) { std::memset(m_pBuffer, 0, sizeof m_pBuffer); }

int CPacket::InitSecret() {
  m_nBitCount = kSecretBitCount;
  m_nBlockCount = kSecretBlockCount;
  eng::random::srand48(kSecretSeed);
  eng::random::srand48(kSecretSeed);
  return 1;
}

int CPacket::Create(uint16_t id) {
  if (m_pCursor) return 0;
  InitSecret();
  m_pCursor = m_pBuffer + kHeaderSize;
  m_bOutgoing = true;
  m_nPacketSize = 0;
  SPacket(id);
  return 1;
}

int CPacket::Create2() {
  if (m_pCursor) return 0;
  m_pCursor = m_pBuffer + 3;
  m_bOutgoing = true;
  m_nPacketSize = 0;
  return 1;
}

bool CPacket::CanWrite(size_t n) const {
  return m_pCursor && m_bOutgoing && !m_bFinished &&
         n <= static_cast<size_t>(m_pWriteLimit - m_pCursor);
}

void CPacket::Write(const void* src, size_t n) {
  if (n == 0 || !CanWrite(n)) return;
  std::memcpy(m_pCursor, src, n);
  m_pCursor += n;
  m_nPacketSize = static_cast<uint16_t>(m_nPacketSize + n);
}

void CPacket::SPPacket(const char* bytes, int n) {
  if (n < 0 || (n > 0 && !bytes)) return;
  Write(bytes, static_cast<size_t>(n));
}

void CPacket::SPText8(const char* text) {
  size_t n = text ? strnlen(text, 255) : 0;
  // Room for length and text is checked together, so a text that does not fit leaves no length
  // behind. Null is written as length 0.
  if (!CanWrite(1 + n)) return;
  SPacket(static_cast<uint8_t>(n));
  Write(text, n);
}

void CPacket::SPText16(const char* text) {
  size_t n = text ? strnlen(text, 65535) : 0;
  if (!CanWrite(2 + n)) return;
  SPacket(static_cast<uint16_t>(n));
  Write(text, n);
}

// Until here m_nPacketSize counts the payload, afterwards the whole frame: a 2-byte id alone gives
// 7 and a header of 07 00 70 03 05. m_bFinished makes a second call do nothing, which would
// otherwise scramble the payload again.
void CPacket::End() {
  if (!m_pCursor || !m_bOutgoing || m_bFinished) return;
  Encode(m_pBuffer + kHeaderSize, m_nPacketSize);
  m_nPacketSize = static_cast<uint16_t>(m_nPacketSize + kHeaderSize);
  m_pBuffer[0] = static_cast<uint8_t>(m_nPacketSize);
  m_pBuffer[1] = static_cast<uint8_t>(m_nPacketSize >> 8);
  m_pBuffer[2] = kMagic;
  m_pBuffer[3] = m_nBitCount;
  m_pBuffer[4] = m_nBlockCount;
  m_bFinished = true;
}

int CPacket::Set(const char* frame, size_t size) {
  if (!frame || size < static_cast<size_t>(kHeaderSize)) {
    eng::log("CPacket::Set refused: %zu bytes are no frame", size);
    return 0;
  }
  const auto* f = reinterpret_cast<const uint8_t*>(frame);
  const size_t total = f[0] | (f[1] << 8);
  // Bytes beyond the announced length are tolerated, missing ones are not. Counts above 7 are
  // refused, as 7 is the largest rotation of a byte's bits or a block's 8 bytes.
  if (f[2] != kMagic || total < static_cast<size_t>(kHeaderSize) || total > size ||
      total - kHeaderSize > kBufferSize || f[3] > 7 || f[4] > 7) {
    eng::log("CPacket::Set refused: magic %d, length %zu of %zu, counts %d %d", f[2], total, size, f[3],
             f[4]);
    return 0;
  }
  m_nBitCount = f[3];
  m_nBlockCount = f[4];
  m_nPacketSize = static_cast<uint16_t>(total - kHeaderSize);
  std::memcpy(m_pBuffer, f + kHeaderSize, m_nPacketSize);
  m_bOutgoing = false;
  m_bFinished = false;
  m_bShort = false;
  Decode(m_pBuffer, m_nPacketSize);
  return 1;
}

size_t CPacket::Remaining() const {
  if (!m_pCursor || m_bOutgoing) return 0;
  return static_cast<size_t>(m_pBuffer + m_nPacketSize - m_pCursor);
}

bool CPacket::Read(void* dst, size_t n) {
  if (n == 0) return true;
  if (n <= Remaining()) {
    std::memcpy(dst, m_pCursor, n);
    m_pCursor += n;
    return true;
  }
  std::memset(dst, 0, n);
  // Moving to the end makes later reads come up short too, so no field is taken from the middle of
  // a cut one.
  if (m_pCursor && !m_bOutgoing) m_pCursor = m_pBuffer + m_nPacketSize;
  m_bShort = true;
  return false;
}

void CPacket::RPPacket(char* dst, int n) {
  if (n <= 0 || !dst) return;
  Read(dst, static_cast<size_t>(n));
}

void CPacket::Skip(size_t n) {
  if (n <= Remaining()) {
    m_pCursor += n;
    return;
  }
  if (m_pCursor && !m_bOutgoing) m_pCursor = m_pBuffer + m_nPacketSize;
  m_bShort = true;
}

void CPacket::RPText(char* dst, size_t cap, size_t n) {
  if (!dst || cap == 0) {
    Skip(n);
    return;
  }
  // With n = 10 and cap = 8, 7 bytes are kept, the terminator goes to dst[7] and 3 are skipped, so
  // the next field starts in the right place.
  const size_t keep = n < cap - 1 ? n : cap - 1;
  if (n > Remaining()) {
    dst[0] = 0;
    Skip(n);
    return;
  }
  Read(dst, keep);
  dst[keep] = 0;
  Skip(n - keep);
}

void CPacket::RPText8(char* dst, size_t cap) {
  uint8_t n = 0;
  RPacket(n);
  RPText(dst, cap, n);
}

void CPacket::RPText16(char* dst, size_t cap) {
  uint16_t n = 0;
  RPacket(n);
  RPText(dst, cap, n);
}

void CPacket::Encode(uint8_t* bytes, int n) {
  if (!bytes || n <= 0) return;
  const unsigned k = m_nBitCount & 7, m = m_nBlockCount & 7;
  const int whole = n / 8 * 8;
  for (int i = 0; i < whole; i += 8)
    store64(bytes + i, rotr64(~rotateBytesLeft(load64(bytes + i), k), 8 * m));
  // With a bit count of 3, 0x81 rotates to 0x0C and is stored inverted as 0xF3. Bytes behind the
  // last whole block get only this step; a payload shorter than 8 also has its bytes rotated, but
  // only if it is longer than the block count.
  for (int i = whole; i < n; ++i) bytes[i] = static_cast<uint8_t>(~rotl8(bytes[i], k));
  if (n < 8 && static_cast<int>(m) < n && m != 0) rotateShort(bytes, n, static_cast<int>(m), true);
}

void CPacket::Decode(uint8_t* bytes, int n) {
  if (!bytes) return;
  m_pCursor = bytes;
  if (n <= 0) return;
  const unsigned k = m_nBitCount & 7, m = m_nBlockCount & 7;
  const unsigned back = (8 - k) & 7;
  const int whole = n / 8 * 8;
  for (int i = 0; i < whole; i += 8)
    store64(bytes + i, rotateBytesLeft(~rotl64(load64(bytes + i), 8 * m), back));
  // Undoes Encode in reverse: byte positions first, then inversion and bits. For a bit count of 3
  // back is 5, which turns 0x0C into 0x81 again.
  if (n < 8 && static_cast<int>(m) < n && m != 0) rotateShort(bytes, n, static_cast<int>(m), false);
  for (int i = whole; i < n; ++i) bytes[i] = rotl8(static_cast<uint8_t>(~bytes[i]), back);
}
