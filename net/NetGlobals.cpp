/*
 * Gives the server link's shared objects and the login address their starting values.
 */
#include "net/NetGlobals.h"

CMobileSocket* g_pLoginSock = nullptr;
CMobileSocket* g_pGameSock = nullptr;
CLoginData* g_pLoginData = nullptr;
CGameData* g_pGameData = nullptr;

char g_pLoginServerIP[16] = "127.0.0.1";
int g_nLoginServerPort = 20201;
