#pragma once
// The server link's process-wide objects and the player's identity.
#include <cstdint>
#include <vector>

class CMobileSocket;
class CLoginData;
class CGameData;

// One entry of a ranking list.
struct RANKER_DATA {
  uint16_t rank = 0;
  char name[256] = {};
  char url[1024] = {};
  char faceId[256] = {};
  int32_t score = 0;
};

extern CMobileSocket* g_pLoginSock;
extern CMobileSocket* g_pGameSock;
extern CLoginData* g_pLoginData;
extern CGameData* g_pGameData;

// 0 endless weekly, 1 stage weekly, 2 friends on the chosen stage.
extern std::vector<RANKER_DATA> g_vtRanker[3];

extern char g_pFaceID[256];
extern char g_pFaceName[256];
extern char g_pFaceUrl[1024];
extern char g_pAccount[256];
extern char g_pAccountName[256];
extern char g_pRegID[4096];

// Login server: dotted IPv4 address and port (settings; tests point them at a local server).
extern char g_pLoginServerIP[16];
extern int g_nLoginServerPort;
