/*
 * Checks the packet codec and the reading and writing of packet fields without a socket. Most
 * tests build a frame with Create, field writes and End, directly or through makeFrame, and hand
 * the bytes to Set, which checks the header and leaves the payload readable. The codec tests call
 * Encode and Decode on plain buffers instead, with the two header counts loaded first. A read
 * keeps a position in the packet and a short mark, so fields have to be read in the order they
 * were written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "net/CPacket.h"
#include "NetTestUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A packet whose counts are set by a received header, for running the codec directly.
void useCounts(CPacket& p, uint8_t k, uint8_t m) {
  // A frame of five bytes is a bare header with an empty payload, which Set accepts; its last two
  // bytes become the counts that Encode and Decode use. The assertion ends only this helper, so
  // the caller runs on after a failure.
  const char frame[5] = {5, 0, 0x70, static_cast<char>(k), static_cast<char>(m)};
  ASSERT_EQ(p.Set(frame, sizeof frame), 1);
}

// Takes the bytes by value because Encode works in place and the caller still needs the plain
// ones.
Bytes encoded(Bytes in, uint8_t k, uint8_t m) {
  CPacket p;
  useCounts(p, k, m);
  p.Encode(in.data(), static_cast<int>(in.size()));
  return in;
}

struct Vector {
  uint8_t k, m;
  Bytes plain, scrambled;
};

// Each byte is complemented and rotated left by k bits, then each block of eight bytes is rotated
// left by m places. With 1/1, 80 01 02 becomes 7F FE FD, then FE FD FB, and moving the first byte
// to the end gives FD FB FE. A block no longer than m keeps its order, as with 3/5 on three bytes,
// or the ninth byte in the 0/2 case.
TEST(PacketCodec, FixedVectors) {
  const std::vector<Vector> cases = {
      {0, 0, {}, {}},
      {0, 0, {0x00, 0xFF, 0x12}, {0xFF, 0x00, 0xED}},                 // only complemented
      {3, 5, {0x01, 0x02, 0x03}, {0xF7, 0xEF, 0xE7}},                 // block count >= length
      {1, 1, {0x80, 0x01, 0x02}, {0xFD, 0xFB, 0xFE}},                 // one short block
      {0, 2, {0, 1, 2, 3, 4, 5, 6, 7}, {0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xFF, 0xFE}},
      {0, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xFF, 0xFE, 0xF7}},
      {7, 0, {0x01, 0x80}, {0x7F, 0xBF}},
  };
  for (const Vector& v : cases) {
    EXPECT_EQ(encoded(v.plain, v.k, v.m), v.scrambled) << int(v.k) << "/" << int(v.m);
    CPacket p;
    useCounts(p, v.k, v.m);
    Bytes back = v.scrambled;
    p.Decode(back.data(), static_cast<int>(back.size()));
    EXPECT_EQ(back, v.plain);
  }
}

TEST(PacketCodec, FinishedFrameHasHeaderAndScrambledPayload) {
  const std::string f = nettest::makeFrame(0x0102, 3);
  const Bytes got(f.begin(), f.end());
  // The length 8 counts the five header bytes too. The payload 02 01 03, the id with its low byte
  // first and then the sub-id, is complemented to FD FE FC and rotated three bits to EF F7 E7.
  EXPECT_EQ(got, (Bytes{8, 0, 0x70, 3, 5, 0xEF, 0xF7, 0xE7}));
  CPacket in;
  ASSERT_EQ(in.Set(f.data(), f.size()), 1);
  uint16_t id = 0;
  uint8_t sub = 0;
  in.RPacket(id);
  in.RPacket(sub);
  EXPECT_EQ(id, 0x0102);
  EXPECT_EQ(sub, 3);
  EXPECT_FALSE(in.IsShort());
}

// A fixed generator instead of a random source, so a failing length and count pair fails again
// with the same bytes.
Bytes pattern(size_t n, uint32_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  return b;
}

void roundTrip(size_t len, uint8_t k, uint8_t m) {
  // k and m stay below 8, so every length and pair gets a seed of its own.
  const Bytes plain = pattern(len, static_cast<uint32_t>(len * 64 + k * 8 + m));
  Bytes b = plain;
  CPacket p;
  useCounts(p, k, m);
  p.Encode(b.data(), static_cast<int>(b.size()));
  p.Decode(b.data(), static_cast<int>(b.size()));
  ASSERT_EQ(b, plain) << "length " << len << " counts " << int(k) << "/" << int(m);
}

TEST(PacketCodec, RoundTripEveryLengthAndCountPair) {
  // Every count pair on the short and block-edge lengths and the largest payloads...
  for (uint8_t k = 0; k < 8; ++k)
    for (uint8_t m = 0; m < 8; ++m) {
      for (size_t len = 0; len <= 64; ++len) roundTrip(len, k, m);
      for (size_t len : {1000u, 8180u, 8181u, 8182u}) roundTrip(len, k, m);
    }
  // ...and every length up to the largest payload, the pairs taking turns.
  for (size_t len = 0; len <= CPacket::kMaxPayload; ++len) roundTrip(len, len % 8, (len / 8) % 8);
}

TEST(PacketCodec, WholeFrameRoundTripThroughSet) {
  for (size_t len : {0u, 1u, 7u, 8u, 9u, 100u, 8179u}) {
    const Bytes body = pattern(len, 7);
    const std::string f = nettest::makeFrame(42, 9, [&](CPacket& p) {
      p.SPPacket(reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
    });
    // Eight bytes surround the body: five of header, two of id and one of sub-id. The last three
    // belong to the payload, so the largest body here, 8,179 bytes, makes a payload of 8,182.
    ASSERT_EQ(f.size(), len + 8);
    CPacket in;
    ASSERT_EQ(in.Set(f.data(), f.size()), 1);
    EXPECT_EQ(in.GetPacketSize(), len + 3);
    uint16_t id = 0;
    uint8_t sub = 0;
    in.RPacket(id);
    in.RPacket(sub);
    Bytes got(len);
    in.RPPacket(reinterpret_cast<char*>(got.data()), static_cast<int>(len));
    EXPECT_EQ(got, body);
    EXPECT_FALSE(in.IsShort());
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(PacketWrite, FieldsAreLittleEndianAndCounted) {
  CPacket p;
  ASSERT_EQ(p.Create(0x0201), 1);
  p.SPacket<uint8_t>(0xAA);
  p.SPacket<uint16_t>(0x1234);
  p.SPacket<int32_t>(-2);
  p.SPText8("ab");
  p.SPText16("xyz");
  EXPECT_EQ(p.GetPacketSize(), 2 + 1 + 2 + 4 + 3 + 5);
  // The payload starts after the five header bytes and is still plain here, since scrambling waits
  // for End.
  const uint8_t* b = p.GetPacket() + 5;
  EXPECT_EQ(Bytes(b, b + p.GetPacketSize()),
            (Bytes{0x01, 0x02, 0xAA, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 2, 'a', 'b', 3, 0, 'x', 'y', 'z'}));
}

TEST(PacketWrite, LimitAcceptsOnlyFieldsThatEndInside) {
  CPacket p;
  p.Create(1);
  // The filler is 8,179 bytes, and with the id the payload is 8,181. A two-byte field would end at
  // 8,188 and is refused, while one byte ends at exactly 8,187 and fits.
  std::string filler(8186 - 5 - 2, 'x');  // 8,186 header and payload bytes used
  p.SPPacket(filler.data(), static_cast<int>(filler.size()));
  ASSERT_EQ(p.GetPacketSize(), 8181);
  p.SPacket<uint16_t>(7);
  p.SPacket<int32_t>(7);
  p.SPPacket("ab", 2);
  EXPECT_EQ(p.GetPacketSize(), 8181);  // dropped whole
  p.SPacket<uint8_t>(7);
  EXPECT_EQ(p.GetPacketSize(), 8182);
  p.SPacket<uint8_t>(8);
  EXPECT_EQ(p.GetPacketSize(), 8182);
  // End makes the size include the header: 8,182 + 5 = 8,187.
  p.End();
  EXPECT_EQ(p.GetPacketSize(), 8187);
}

TEST(PacketWrite, WritesWithoutCreateAndSecondCreateChangeNothing) {
  CPacket p;
  p.SPacket<int32_t>(5);
  p.End();
  EXPECT_EQ(p.GetPacketSize(), 0);
  p.Create(3);
  p.SPacket<uint8_t>(1);
  // A refused Create leaves the id and the fields already written; byte 5 is the low byte of the
  // first id.
  EXPECT_EQ(p.Create(4), 0);
  EXPECT_EQ(p.GetPacketSize(), 3);
  EXPECT_EQ(p.GetPacket()[5], 3);

  const std::string f = nettest::makeFrame(6, 1);
  CPacket in;
  ASSERT_EQ(in.Set(f.data(), f.size()), 1);
  EXPECT_EQ(in.Create(9), 0);
  EXPECT_EQ(in.GetPacketSize(), 3);
}

TEST(PacketWrite, EveryCreateRestartsTheGameRandomSequence) {
  CPacket a;
  a.Create(1);
  // Creating any packet restarts the shared sequence, whatever its id, so game code that draws
  // numbers after building one gets the same values again.
  const long a1 = eng::random::lrand48(), a2 = eng::random::lrand48();
  CPacket b;
  b.Create(2);
  EXPECT_EQ(eng::random::lrand48(), a1);
  EXPECT_EQ(eng::random::lrand48(), a2);
}

TEST(PacketRead, ReadPastTheEndYieldsZeroAndMarksShort) {
  const std::string f = nettest::makeFrame(1, 2, [](CPacket& p) { p.SPPacket("\x01\x02\x03", 3); });
  CPacket in;
  ASSERT_EQ(in.Set(f.data(), f.size()), 1);
  in.Skip(3);  // id and sub-id
  int32_t v = 77;
  // Three bytes are left where four are needed. The value is zeroed, not left at 77, and the
  // remaining bytes are used up, so later reads fail too.
  in.RPacket(v);
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(in.IsShort());
  EXPECT_EQ(in.Remaining(), 0u);
  char buf[4] = {'q', 'q', 'q', 'q'};
  in.RPPacket(buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
}

TEST(PacketRead, TextIsCutToItsFieldAndTheRestSkipped) {
  const std::string f = nettest::makeFrame(1, 0, [](CPacket& p) {
    p.SPText8("abcdefgh");
    p.SPacket<uint8_t>(0x5A);
  });
  CPacket in;
  ASSERT_EQ(in.Set(f.data(), f.size()), 1);
  in.Skip(3);
  char small[4];
  // A field of four holds three characters and the terminator. All eight characters are still
  // passed over, otherwise the next read would return 'd' instead of 0x5A.
  in.RPText8(small, sizeof small);
  EXPECT_STREQ(small, "abc");
  uint8_t next = 0;
  in.RPacket(next);
  EXPECT_EQ(next, 0x5A);
  EXPECT_FALSE(in.IsShort());
}

TEST(PacketRead, SetRefusesBadFrames) {
  struct Case {
    const char* what;
    std::string frame;
    size_t size;
  };
  std::string good = nettest::makeFrame(1, 1);
  auto with = [&](size_t at, char v) {
    std::string f = good;
    f[at] = v;
    return f;
  };
  std::string huge(8200, '\0');
  // 8,198 is stored as 06 20 and is less than the 8,200 bytes held, so the refusal comes from the
  // payload size and not from missing bytes.
  huge[0] = static_cast<char>(8198 & 0xFF);
  huge[1] = static_cast<char>(8198 >> 8);
  huge[2] = 0x70;
  const std::vector<Case> cases = {
      {"magic", with(2, 0x71), good.size()},
      {"bit count 8", with(3, 8), good.size()},
      {"block count 8", with(4, 9), good.size()},
      {"length below 5", with(0, 4), good.size()},
      {"length beyond the bytes held", with(0, 9), good.size()},
      {"fewer than 5 bytes", good.substr(0, 4), 4},
      {"payload beyond the buffer", huge, huge.size()},
  };
  for (const Case& c : cases) {
    CPacket in;
    EXPECT_EQ(in.Set(c.frame.data(), c.size), 0) << c.what;
    EXPECT_FALSE(in.IsStarted()) << c.what;
    EXPECT_EQ(in.GetPacketSize(), 0) << c.what;
  }
}

TEST(PacketRead, EmptyPayloadHoldsNoId) {
  const char frame[5] = {5, 0, 0x70, 2, 2};
  CPacket in;
  ASSERT_EQ(in.Set(frame, 5), 1);
  uint16_t id = 9;
  in.RPacket(id);
  // Zero can also be a real id, so only the short mark tells the two apart.
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(in.IsShort());
}

}  // namespace
