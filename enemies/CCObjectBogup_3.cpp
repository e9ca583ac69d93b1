/*
 * Replaces the base's plain number with a keyed text whose key is 0, whatever code was drawn.
 */
#include "enemies/CCObjectBogup_3.h"

#include <cstdio>

#include "engine/Notification.h"

const WalkerTraits& CCObjectBogup_3::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Bogup3, .lateSelfTimer = false};
  return t;
}

void CCObjectBogup_3::postReward(int) {
  char text[kTextSize] = {};
  std::snprintf(text, sizeof text, "[{ \"key\" : \"%d\" }] ", 0);
  eng::NotificationCenter::shared().post("BogupBullet", eng::Payload::ofText(text));
}
