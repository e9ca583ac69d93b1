#pragma once
// `--fast` without outrunning the server: the game counts its waits on a server in game
// time (a request's time-out, the title's and the socket's poll counts), so while it waits
// on one, frames keep real time, and they run flat out while it waits on none.
namespace host {

// True while the game waits on a server: a request the tracker holds, the title signing
// in, the game socket's first message, or the ping its poll count is due for. Called once
// a frame: the socket's counts are compared with the last frame's.
bool waitingOnServer();

}  // namespace host
