/*
 * Finds layers in the running scene and decodes answer bodies field by field into plain structs.
 * The order of the RPacket calls is the wire layout, so bytes without a use are still read to keep
 * the later fields in step. Each reader asks IsShort after its reads and returns false when the
 * body ended early; the struct may then be partly filled.
 */
#include "net/SceneHandlers.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "net/CPacket.h"

eng::Node* FindSceneChild(int tag) {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  return scene ? scene->getChildByTag(tag) : nullptr;
}

bool ReadWeaponBuyAnswer(CPacket* packet, WeaponBuyAnswer& out) {
  uint8_t skipped = 0;
  packet->RPacket(out.result);
  packet->RPacket(skipped);
  packet->RPacket(out.gold);
  packet->RPacket(out.medals);
  return !packet->IsShort();
}

bool ReadEquipAnswer(CPacket* packet, EquipAnswer& out) {
  uint8_t skipped = 0;
  packet->RPacket(out.result);
  packet->RPacket(skipped);
  return !packet->IsShort();
}

bool ReadStageOpenAnswer(CPacket* packet, StageOpenAnswer& out) {
  // The second byte carries nothing: whatever was asked, the next stage is the one opened.
  uint8_t skipped = 0;
  packet->RPacket(out.result);
  packet->RPacket(skipped);
  packet->RPacket(out.medals);
  return !packet->IsShort();
}

bool ReadScoreAnswer(CPacket* packet, bool stagePlay, ScoreAnswer& out) {
  uint8_t skipped8 = 0;
  int32_t skipped32 = 0;
  if (!stagePlay) {
    packet->RPacket(out.gift);
    packet->RPacket(skipped32);
    packet->RPacket(out.gold);
    return !packet->IsShort();
  }
  packet->RPacket(out.ok);
  // A refusal is complete after one byte: ok 0 returns true and leaves the other fields as the
  // caller had them. A body too short even for that byte returns false.
  if (packet->IsShort() || out.ok == 0) return !packet->IsShort();
  packet->RPacket(skipped8);
  packet->RPacket(skipped32);
  packet->RPacket(out.gold);
  packet->RPacket(out.medalFlag);
  packet->RPacket(out.medals);
  packet->RPacket(out.itemFlag);
  packet->RPacket(out.itemType);
  packet->RPacket(out.itemCount);
  return !packet->IsShort();
}

bool ReadReviewAnswer(CPacket* packet, ReviewAnswer& out) {
  packet->RPacket(out.ok);
  packet->RPacket(out.gold);
  return !packet->IsShort();
}

bool ReadGiftCollectAnswer(CPacket* packet, GiftCollectAnswer& out) {
  packet->RPacket(out.result);
  packet->RPacket(out.mailId);
  return !packet->IsShort();
}

