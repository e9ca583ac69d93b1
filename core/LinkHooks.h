#pragma once
// The server link is built above core: the module that owns it installs how GameApp
// makes and drops it. Without hooks GameApp runs with no link at all.

struct LinkHooks {
  void (*open)() = nullptr;            // in GameApp's constructor: the login socket and its dispatcher
  void (*dropGameSocket)() = nullptr;  // in GameApp's destructor, before ReleaseAll
  void (*releaseAll)() = nullptr;      // in ReleaseAll: both sockets and both dispatchers
};

void SetLinkHooks(const LinkHooks& hooks);
const LinkHooks& GetLinkHooks();
