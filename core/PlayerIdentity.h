#pragma once
// Who is playing: the social-login identity, the account kept across a logout, and the
// push registration id. Set at login, read by the scenes and the save file.

extern char g_pFaceID[256];
extern char g_pFaceName[256];
extern char g_pFaceUrl[1024];
extern char g_pAccount[256];
extern char g_pAccountName[256];
extern char g_pRegID[4096];
