/*
 * Keeps one program-wide copy of the hooks, all null until SetLinkHooks replaces it.
 */
#include "core/LinkHooks.h"

namespace {
LinkHooks g_hooks;
}  // namespace

void SetLinkHooks(const LinkHooks& hooks) { g_hooks = hooks; }
const LinkHooks& GetLinkHooks() { return g_hooks; }
