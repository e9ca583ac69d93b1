/*
 * Holds what the field objects share: set-up with a hidden body sprite, placing under the
 * battlefield node, posting events to the notification centre and stopping activity. Events carry
 * the key, a number or a raw record, so listeners need no pointer to the object.
 */
#include "enemies/CCObjectMonster.h"

#include <cstdio>
#include <cstring>

#include "engine/Notification.h"

void CCObjectMonster::addToField(eng::Node* field, int y, int zBase) {
  // A smaller y gives a higher z, so nearer objects cover farther ones: with zBase 1000, y 100
  // gives 900 and y 200 gives 800. m_nKey must be set before this, as the tag comes from it.
  if (field) field->addChild(this, zBase - y, tagForKey(m_nKey));
}

void CCObjectMonster::initCommon(int kind, const std::string& firstPicture, const eng::Vec2& at) {
  m_nKind = kind;
  m_nColourMode = 0;
  m_nHeadMode = 0;
  m_nHpMode = 0;
  m_bDead = false;
  m_bDarkArmour = false;
  m_strText.clear();
  m_pBody = eng::Sprite::create(firstPicture);
  if (m_pBody) {
    m_pBody->setVisible(false);
    addChild(m_pBody);
  }
  setPosition(at);
}

void CCObjectMonster::postKeyText(const char* name) const {
  char text[kTextSize] = {};
  std::snprintf(text, sizeof text, "[{ \"key\" : \"%d\" }] ", m_nKey);
  eng::NotificationCenter::shared().post(name, eng::Payload::ofText(text));
}

void CCObjectMonster::postNumberText(const char* name, int value) const {
  char text[kTextSize] = {};
  std::snprintf(text, sizeof text, "%d", value);
  eng::NotificationCenter::shared().post(name, eng::Payload::ofText(text));
}

void CCObjectMonster::postRecord(const char* name, const void* record, size_t size) const {
  unsigned char buffer[kTextSize] = {};
  // Shorter records are padded with zeros and longer ones cut at kTextSize.
  std::memcpy(buffer, record, size < sizeof buffer ? size : sizeof buffer);
  eng::NotificationCenter::shared().post(name, eng::Payload::ofRecord(buffer));
}

void CCObjectMonster::postRemove() const {
  eng::NotificationCenter::shared().post("removeCCNpc", eng::Payload::ofInt(m_nKey));
}

void CCObjectMonster::stopBodyAndNode() {
  if (m_pBody) m_pBody->stopAllActions();
  stopAllActions();
}

void CCObjectMonster::stopAllOfBodyAndNode() {
  if (m_pBody) {
    m_pBody->stopAllActions();
    m_pBody->unscheduleAllSelectors();
  }
  stopAllActions();
  unscheduleAllSelectors();
}
