/*
 * Keeps the ticket state in GameApp up to date and shows it as five icons and a label.
 * updateBulletRecharge derives the slots and the surplus from the ticket count, build creates the
 * nodes once, and refresh finds them again by tag and copies the state into them.
 */
#include "core/BulletBar.h"

#include <cstdio>

#include "core/GameApp.h"
#include "core/Popup.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

void updateBulletRecharge() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  const int count = app->m_nTicket;
  if (count >= 5) {
    app->m_nTicketTimer = 0;
  } else if (app->m_nTicketTimer != 0) {
    app->m_nTicketTimer -= 1;
  }  // at 0 the count waits for the server
  const int now = app->m_nTicket;
  if (now >= 5) {
    // Seven tickets leave a surplus of 2. Below five the old surplus stays, but labelText prints
    // it only from a count of six.
    app->m_nTicketExtra = now > 5 ? now - 5 : 0;
    for (auto& slot : app->m_lTicketSlot) slot = 1;
  } else if (now >= 1) {
    for (int i = 0; i < 5; ++i) app->m_lTicketSlot[i] = i < now ? 1 : 0;
  } else {
    for (auto& slot : app->m_lTicketSlot) slot = 0;
  }
}

std::string BulletBar::labelText(int count, const int slots[5], int extra, int timer) {
  char text[32];
  bool full = true;
  for (int i = 0; i < 5; ++i) full = full && slots[i] == 1;
  // Tested before the slots, which are also all full at this point; otherwise a surplus would show
  // as MAX.
  if (count >= 6) {
    std::snprintf(text, sizeof text, "+%d", extra);
  } else if (full) {
    std::snprintf(text, sizeof text, "MAX");
  } else {
    // Whole hours are dropped: 3725 leaves 125 and prints 02:05.
    const int s = timer % 86400 % 3600;
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
  }
  return text;
}

void BulletBar::build(eng::Layer* layer, float labelOffsetX) {
  if (!layer) return;
  const eng::Vec2 c = visibleCentre();
  for (int i = 1; i <= 5; ++i) {
    eng::Sprite* icon = eng::Sprite::create(kIcon);
    icon->setPosition(c.x - 184 + 24 * (i - 1), c.y + 114);
    icon->setVisible(false);
    layer->addChild(icon, 2, kFirstIconTag + i - 1);
  }
  eng::Label* label = eng::Label::create("loading...", "Arial", 10);
  label->setColor(eng::Color3B{255, 255, 255});
  // Anchored at the right edge, so texts of different length grow to the left.
  label->setAnchorPoint(eng::Vec2(1, 0.5f));
  label->setPosition(c.x + labelOffsetX, c.y + 113);
  layer->addChild(label, 2, kLabelTag);
}

void BulletBar::refresh(eng::Layer* layer) {
  GameApp* app = GameApp::shared();
  if (!app || !layer) return;
  for (int i = 0; i < 5; ++i) m_nSlot[i] = static_cast<int>(app->m_lTicketSlot[i]);
  for (int i = 1; i <= 5; ++i) {
    // Must give the same tags as build, which holds only while kFirstIconTag is 2552.
    if (eng::Node* icon = layer->getChildByTag(2551 + i)) {
      icon->setVisible(false);
      if (m_nSlot[i - 1] == 1) icon->setVisible(true);
    }
  }
  const std::string text = labelText(app->m_nTicket, m_nSlot, app->m_nTicketExtra, app->m_nTicketTimer);
  if (auto* label = dynamic_cast<eng::Label*>(layer->getChildByTag(kLabelTag))) label->setString(text);
}
