// Codec throughput and the cost of an idle server poll.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/Log.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "tests/support/Loopback.h"

namespace {

// Shorter than the payload limit because the uint8_t written ahead of the body has to fit as well.
const std::string kBody(CPacket::kMaxPayload - 3, 'z');

// Both packets are constructed inside the loop, so their set-up is part of the measured time along
// with End and Set.
void BM_EndSetDecodeFullPayload(benchmark::State& state) {
  for (auto _ : state) {
    CPacket out;
    out.Create(5);
    out.SPacket<uint8_t>(0);
    out.SPPacket(kBody.data(), static_cast<int>(kBody.size()));
    out.End();
    CPacket in;
    in.Set(reinterpret_cast<const char*>(out.GetPacket()), out.GetPacketSize());
    benchmark::DoNotOptimize(in.GetPacket()[100]);
  }
  // Counts the payload once per round trip, while BM_EncodeDecodeInPlace counts it twice, so the
  // two byte rates can't be compared directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * CPacket::kMaxPayload);
}
BENCHMARK(BM_EndSetDecodeFullPayload);

void BM_EncodeDecodeInPlace(benchmark::State& state) {
  std::string buf(CPacket::kMaxPayload, 'q');
  CPacket codec;
  const char head[5] = {5, 0, 0x70, 3, 5};
  // Set runs once before the loop; only Encode and Decode are timed.
  codec.Set(head, 5);
  for (auto _ : state) {
    codec.Encode(reinterpret_cast<uint8_t*>(buf.data()), static_cast<int>(buf.size()));
    codec.Decode(reinterpret_cast<uint8_t*>(buf.data()), static_cast<int>(buf.size()));
    // Makes the compiler treat the buffer as observed, so the in-place writes can't be optimized
    // away.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * CPacket::kMaxPayload);
}
BENCHMARK(BM_EncodeDecodeInPlace);

// A connected game socket with nothing to read: the poll every waiting scene runs.
void BM_IdlePoll(benchmark::State& state) {
  eng::setLogSink([](const std::string&) {});
  int port = 0;
  const int listener = listenOnLoopback(port, 0, 1);
  g_pGameSock = new CMobileSocket(300);
  g_pGameSock->InitBufferSize(8192);
  g_pGameSock->Connect("127.0.0.1", port);
  // One thread can connect first and accept afterwards, because the kernel completes the
  // connection in the listener's queue.
  const int peer = ::accept(listener, nullptr, nullptr);
  g_pGameData = new CGameData();
  g_pGameData->init();
  g_pGameSock->m_nWaitCnt = 0;
  for (auto _ : state) {
    g_pGameSock->m_nPingCnt = 0;  // a live server's pings keep it low
    g_pGameData->recv();
  }
  delete g_pGameData;
  delete g_pGameSock;
  // The globals are cleared after the deletes so that no dangling pointers remain; a repeated call
  // of this benchmark builds a new pair.
  g_pGameData = nullptr;
  g_pGameSock = nullptr;
  ::close(peer);
  ::close(listener);
  eng::setLogSink(nullptr);
}
BENCHMARK(BM_IdlePoll);

}  // namespace
