// The top-up layer's Base64: the standard alphabet, what the decoder skips and where it stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop/CCsceneCharge.h"

namespace {

std::string encode(const std::string& plain) {
  return CCsceneCharge::base64_encode(reinterpret_cast<const unsigned char*>(plain.data()),
                                      static_cast<unsigned>(plain.size()));
}

// The lengths cover each padding case: one byte left over gives two signs, two give one, and three
// give none. The binary row needs its explicit length because it contains a zero byte, and its
// result uses both + and /. A null pointer gives an empty text even with a length of 3.
TEST(ChargeBase64Test, EncodesWithTheStandardAlphabetAndPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\x00\x3e", 4), "+/8APg=="},
  };
  for (const auto& [plain, coded] : cases) EXPECT_EQ(encode(plain), coded) << coded;
  EXPECT_EQ(CCsceneCharge::base64_encode(nullptr, 3), "");
}

TEST(ChargeBase64Test, DecodesWithinItsBounds) {
  const std::string longInput(4000, 'A');  // 3000 zero bytes
  struct Case {
    const char* what;
    std::string text;
    int length;  // what the caller's buffer holds
    std::string expected;
  };
  // A length of 4 cuts "foobar" inside its second group of three, so the decoder must be able to
  // stop between bytes of a group.
  const Case cases[] = {
      {"plain", "Zm9vYmFy", 16, "foobar"},
      {"padded", "Zg==", 16, "f"},
      {"line breaks", "Zm9v\r\nYmFy\n", 16, "foobar"},
      {"outside the alphabet", "Zm9v*Ym F\t-y!_", 16, "foobar"},
      {"only noise", "!!!! ~~", 16, ""},
      {"stops at padding", "Zm8=Zm9v", 16, "fo"},
      {"empty", "", 16, ""},
      {"buffer shorter than the data", "Zm9vYmFy", 4, "foob"},
      {"over-long input", longInput, 16, std::string(16, '\0')},
      {"no room", "Zm9v", 0, ""},
      {"negative room", "Zm9v", -5, ""},
      {"binary", "+/8APg==", 16, std::string("\xfb\xff\x00\x3e", 4)},
  };
  for (const Case& c : cases) {
    // The buffer is larger than any length passed, and the 0xAA filling reveals a write past the
    // returned count.
    std::vector<unsigned char> buffer(32, 0xAA);
    const int n = CCsceneCharge::base64_decode(c.text, buffer.data(), c.length);
    ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.what;
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + n), c.expected) << c.what;
    for (size_t i = static_cast<size_t>(n); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAA) << c.what << " at " << i;
  }
  EXPECT_EQ(CCsceneCharge::base64_decode("Zm9v", nullptr, 16), 0);
}

TEST(ChargeBase64Test, ALargeInputGoesThereAndBack) {
  std::string plain;
  // Since 37 is odd, the products run through all 256 byte values. The 3001 bytes leave one over
  // after 1000 groups, so the coded size is 3003 / 3 * 4 = 4004.
  for (int i = 0; i < 3001; ++i) plain += static_cast<char>(i * 37);
  const std::string coded = encode(plain);
  EXPECT_EQ(coded.size(), (plain.size() + 2) / 3 * 4);
  std::vector<unsigned char> back(plain.size());
  ASSERT_EQ(CCsceneCharge::base64_decode(coded, back.data(), static_cast<int>(back.size())),
            static_cast<int>(plain.size()));
  EXPECT_EQ(std::string(back.begin(), back.end()), plain);
}

}  // namespace
