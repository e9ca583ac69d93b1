#pragma once
// The server link's process-wide objects. The identity and the ranking lists the link
// fills live in core, below every module that reads them.
#include "core/PlayerIdentity.h"
#include "core/RankerLists.h"

class CMobileSocket;
class CLoginData;
class CGameData;

extern CMobileSocket* g_pLoginSock;
extern CMobileSocket* g_pGameSock;
extern CLoginData* g_pLoginData;
extern CGameData* g_pGameData;

// Login server: dotted IPv4 address and port (settings; tests point them at a local server).
extern char g_pLoginServerIP[16];
extern int g_nLoginServerPort;
