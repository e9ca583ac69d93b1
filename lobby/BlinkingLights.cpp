/*
 * Places the light sprites on a layer and keeps two of them blinking through a loop of call-backs.
 * `add` runs a first blink on each, and the sequence ends by handing the sprite to the target's
 * selector, which is expected to call `blink` for the next round. No state is kept here, so a
 * light goes dark for good once its selector stops asking.
 */
#include "lobby/BlinkingLights.h"

#include "core/Popup.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

void BlinkingLights::add(eng::Layer* layer, bool swinging, eng::Ref* target, eng::CallNodeSel leftEnd,
                         eng::CallNodeSel rightEnd) {
  const eng::Director& d = eng::Director::shared();
  const eng::Vec2 origin = d.getVisibleOrigin();
  const eng::Size visible = d.getVisibleSize();
  const eng::Vec2 c = visibleCentre();

  eng::Sprite* left = eng::Sprite::create(kLeft);
  left->setPosition(origin.x + left->getContentSize().width / 2 - 10, c.y - 40);
  layer->addChild(left, 2);
  left->runAction(eng::Sequence::create({eng::FadeIn::create(0.01f), eng::DelayTime::create(3),
                                         eng::FadeOut::create(0.01f), eng::CallFuncN::create(target, leftEnd)}));

  eng::Sprite* right = eng::Sprite::create(kRight);
  right->setPosition(origin.x + visible.width - right->getContentSize().width / 2 - 27, c.y - 65);
  layer->addChild(right, 2);
  right->runAction(eng::Sequence::create({eng::FadeIn::create(1), eng::DelayTime::create(3), eng::FadeOut::create(1),
                                          eng::CallFuncN::create(target, rightEnd)}));

  if (!swinging) return;
  eng::Sprite* swing = eng::Sprite::create(kLeft);
  swing->setPosition(c.x - 100, origin.y + visible.height - 100);
  swing->setAnchorPoint(eng::Vec2(0.5f, 0));
  swing->setScale(1.5f);
  layer->addChild(swing, 2);
  // Turns 60 degrees in 3 s and back by the same amount, so each 6 s round ends at the angle it
  // began with and no drift builds up.
  swing->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::RotateBy::create(3, 60), eng::RotateBy::create(3, -60)})));
}

void BlinkingLights::blink(eng::Node* light, bool left, eng::Ref* target, eng::CallNodeSel onEnd) {
  if (!light) return;
  // Draws 0, 1 or 2. For the left light, 1 and 2 take about 5.24 s in all and 0 about 2.02 s; the
  // right light takes a second longer either way.
  const long r = eng::random::lrand48() % 3;
  eng::FiniteTimeAction* again = eng::CallFuncN::create(target, onEnd);
  if (r != 0) {
    light->runAction(eng::Sequence::create(
        {eng::FadeIn::create(0.01f), eng::DelayTime::create(left ? 5.0f : 6.0f), eng::FadeOut::create(0.01f),
         eng::DelayTime::create(0.1f), eng::FadeIn::create(0.01f), eng::DelayTime::create(0.1f),
         eng::FadeOut::create(0.01f), again}));
  } else {
    light->runAction(eng::Sequence::create({eng::FadeIn::create(0.01f), eng::DelayTime::create(left ? 2.0f : 3.0f),
                                            eng::FadeOut::create(0.01f), again}));
  }
}
