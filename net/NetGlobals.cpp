#include "net/NetGlobals.h"

CMobileSocket* g_pLoginSock = nullptr;
CMobileSocket* g_pGameSock = nullptr;
CLoginData* g_pLoginData = nullptr;
CGameData* g_pGameData = nullptr;

std::vector<RANKER_DATA> g_vtRanker[3];

char g_pFaceID[256] = {};
char g_pFaceName[256] = {};
char g_pFaceUrl[1024] = {};
char g_pAccount[256] = {};
char g_pAccountName[256] = {};
char g_pRegID[4096] = {};

char g_pLoginServerIP[16] = "127.0.0.1";
int g_nLoginServerPort = 20201;
