#pragma once
// A counter or flag that never sits in memory as its plain bits, so a memory
// editor can neither find it by value nor change it: the stored word is masked
// with a key that changes on every write, and a check word catches edits.
// To the game it reads and writes like the plain type.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace protect {
// Fresh mask for each write (process secret mixed with a running counter).
uint64_t nextKey();
// Check word of a plain value under a key.
inline uint64_t checkWord(uint64_t bits, uint64_t key) {
  uint64_t z = bits ^ (key * 0x9E3779B97F4A7C15ull) ^ 0xD1B54A32D192ED03ull;
  z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
  return z ^ (z >> 29);
}
// Called when a value was changed behind the game's back; logs it.
void reportTampered();
}  // namespace protect

template <class T>
class ProtectedValue {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8, "integer, bool, long or float");

 public:
  ProtectedValue() { set(T{}); }
  // Explicit, so `flag ? value : 5` stays a plain int instead of being ambiguous.
  explicit ProtectedValue(T v) { set(v); }
  ProtectedValue(const ProtectedValue& o) { set(o.get()); }
  ProtectedValue& operator=(const ProtectedValue& o) {
    set(o.get());
    return *this;
  }
  ProtectedValue& operator=(T v) {
    set(v);
    return *this;
  }

  T get() const {
    uint64_t bits = m_masked ^ m_key;
    if (protect::checkWord(bits, m_key) != m_check) {
      protect::reportTampered();
      const_cast<ProtectedValue*>(this)->set(T{});
      return T{};
    }
    T v;
    std::memcpy(&v, &bits, sizeof(T));
    return v;
  }
  void set(T v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(T));
    m_key = protect::nextKey();
    m_masked = bits ^ m_key;
    m_check = protect::checkWord(bits, m_key);
  }
  operator T() const { return get(); }  // NOLINT: behaves as the plain type

  template <class U>
  ProtectedValue& operator+=(U d) {
    set(static_cast<T>(get() + d));
    return *this;
  }
  template <class U>
  ProtectedValue& operator-=(U d) {
    set(static_cast<T>(get() - d));
    return *this;
  }
  template <class U>
  ProtectedValue& operator*=(U d) {
    set(static_cast<T>(get() * d));
    return *this;
  }
  template <class U>
  ProtectedValue& operator/=(U d) {
    set(static_cast<T>(get() / d));
    return *this;
  }
  ProtectedValue& operator++() { return *this += 1; }
  ProtectedValue& operator--() { return *this -= 1; }
  T operator++(int) {
    T old = get();
    set(static_cast<T>(old + 1));
    return old;
  }
  T operator--(int) {
    T old = get();
    set(static_cast<T>(old - 1));
    return old;
  }

  // For tests of the masking: the raw stored words.
  uint64_t rawMasked() const { return m_masked; }
  void rawPoke(uint64_t masked) { m_masked = masked; }

 private:
  uint64_t m_masked = 0;
  uint64_t m_key = 0;
  uint64_t m_check = 0;
};

using PInt = ProtectedValue<int>;
using PBool = ProtectedValue<bool>;
using PLong = ProtectedValue<long>;
using PFloat = ProtectedValue<float>;
