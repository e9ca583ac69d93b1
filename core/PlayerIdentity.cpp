/*
 * Defines the shared identity buffers, zeroed so each starts as an empty string.
 */
#include "core/PlayerIdentity.h"

char g_pFaceID[256] = {};
char g_pFaceName[256] = {};
char g_pFaceUrl[1024] = {};
char g_pAccount[256] = {};
char g_pAccountName[256] = {};
char g_pRegID[4096] = {};
