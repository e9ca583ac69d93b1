#pragma once
// `--fast` without outrunning the server: the game counts its waits for an answer in
// frames, so while an answer is outstanding the host waits on the sockets between
// frames (at most one real-time frame), and runs flat out only while none is.
namespace host {

// Waits until a socket that an answer is expected on turns readable, at most
// `maxSeconds`; returns at once when no answer is outstanding. True when it waited.
bool waitForServer(double maxSeconds);

}  // namespace host
