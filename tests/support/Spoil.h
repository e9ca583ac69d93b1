#pragma once
// How a test server spoils its answer to a request: says nothing, closes the connection,
// sends the answer without its body, or sends it under a sub-id no request has.
#include <cstdint>
#include <functional>
#include <string>

namespace nettest {

enum class Spoil { kSilent, kClose, kCut, kUnknownSub };
inline constexpr Spoil kEverySpoil[] = {Spoil::kSilent, Spoil::kClose, Spoil::kCut, Spoil::kUnknownSub};
const char* spoilName(Spoil s);

// Plays `s` in place of the answer `id`/`sub`: `write` hands bytes to the client, `close` drops it.
void spoilAnswer(Spoil s, uint16_t id, uint8_t sub, const std::function<void(const std::string&)>& write,
                 const std::function<void()>& close);

}  // namespace nettest
