// The shop's doctor: after the fifth and the seventh play he points at the weapon
// change buttons and at the level-up buttons.
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreText.h"

namespace {

constexpr int kDoctorZ = 21;

// Rotate by `by`, by 0, by -`by`, by 0: the first eased in, the last eased in (or in and out) at rate 3.
eng::FiniteTimeAction* wobble(float by, float t1, float t2, float rate1, bool inOut) {
  // Turning by 0 serves as a pause of t2 seconds. The two real turns cancel out, so a repeated
  // wobble does not drift: wobble(3, 0.2f, 0.2f, 2, false) turns 3 degrees, rests, turns back and
  // rests, 0.8 seconds a round.
  eng::ActionInterval* last = eng::RotateBy::create(t2, 0);
  last = inOut ? static_cast<eng::ActionInterval*>(eng::EaseInOut::create(last, 3)) : eng::EaseIn::create(last, 3);
  return eng::Sequence::create({eng::EaseIn::create(eng::RotateBy::create(t1, by), rate1),
                                eng::RotateBy::create(t2, 0), eng::RotateBy::create(t1, -by), last});
}

// dx and dy are measured from the right and top edges of the visible area to the picture's right
// and top edges, which holds as such for a centred anchor. Another anchor shifts the picture,
// because the computed point is where the anchor lands. The result is used as a position inside
// the parent.
eng::Sprite* part(eng::Node* parent, const char* picture, float dx, float dy, eng::Vec2 anchor) {
  eng::Sprite* s = eng::Sprite::create(picture);
  const eng::Director& d = eng::Director::shared();
  const float right = d.getVisibleOrigin().x + d.getVisibleSize().width;
  const float top = d.getVisibleOrigin().y + d.getVisibleSize().height;
  s->setPosition(right - dx - s->getContentSize().width / 2, top - s->getContentSize().height / 2 - dy);
  s->setAnchorPoint(anchor);
  parent->addChild(s, kDoctorZ);
  return s;
}

}  // namespace

// At most one step runs per call, the weapon step first. With 8 plays and neither flag set, this
// call shows step 0 and the next one step 1. Each flag is set before its step starts, so a step is
// not offered twice.
void CCSceneStore::checkDoctor() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  const int plays = app->m_nUserData[UserData::kPlaysStarted];
  if (app->m_nUserData[UserData::kDoctorWeaponShown] == 0 && plays >= 5) {
    app->m_nUserData[UserData::kDoctorWeaponShown] = 1;
    m_nDoctorStep = 0;
    runDoctor(0);
  } else if (app->m_nUserData[UserData::kDoctorLevelShown] == 0 && plays >= 7) {
    app->m_nUserData[UserData::kDoctorLevelShown] = 1;
    m_nDoctorStep = 1;
    runDoctor(1);
  }
}

void CCSceneStore::runDoctor(int step) {
  m_nDoctorStep = step;
  // Stays locked through the whole chain; the matching unlock is in runDoctorAllEndCallBack.
  lock();
  StopSoundBack();
  PlaySoundBack("doctor_bg", true);

  const char* panelPicture = "playscene_ui/doctor/doctor_bg.png";
  eng::Sprite* panel = eng::Sprite::create(panelPicture);
  panel->setAnchorPoint(eng::Vec2(0.8f, 0));
  panel->setPosition(960, 0);
  addChild(panel, kDoctorZ);
  m_pDoctor = panel;
  eng::Sprite* inner = eng::Sprite::create(panelPicture);
  inner->setAnchorPoint(eng::Vec2(0.8f, 0));
  inner->setPosition(400, -5);
  panel->addChild(inner, kDoctorZ);
  m_pDoctorInner = inner;

  m_pDoctorBody = part(inner, "playscene_ui/doctor/doctor_body.png", 50, 90, eng::Vec2(0.5f, 0.5f));
  m_pDoctorFace = part(inner, "playscene_ui/doctor/doctor_face.png", 60, 40, eng::Vec2(0.5f, 0.2f));
  m_pDoctorTongue = part(inner, "playscene_ui/doctor/doctor_tongue.png", 123, 95, eng::Vec2(1, 1));
  m_pDoctorHand = part(inner, "playscene_ui/doctor/doctor_hand.png", 175, 112, eng::Vec2(0.2f, 0));

  const eng::Director& d = eng::Director::shared();
  eng::Sprite* bubble = eng::Sprite::create("playscene_ui/doctor/speech_bubble.png");
  bubble->setPosition(d.getVisibleOrigin().x + bubble->getContentSize().width / 2 + 20,
                      d.getVisibleOrigin().y + d.getVisibleSize().height - bubble->getContentSize().height / 2 - 10);
  panel->addChild(bubble, kDoctorZ);
  m_pDoctorBubble = bubble;

  m_pDoctorHand->runAction(eng::RepeatForever::create(wobble(3, 0.2f, 0.2f, 2, false)));
  m_pDoctorFace->runAction(eng::RepeatForever::create(wobble(2, 0.5f, 0.2f, 2, true)));
  // Both sway loops below return with an absolute MoveTo to this point, so the panel cannot creep
  // away although two moves run on the same node. It must equal the position given to inner above.
  const eng::Vec2 rest(400, -5);
  inner->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::RotateBy::create(1, 1), eng::RotateBy::create(1, 0), eng::RotateBy::create(1, -1), eng::RotateBy::create(1, 0)})));
  inner->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(0.5f, eng::Vec2(0, 1)), eng::MoveTo::create(0.5f, rest)})));
  inner->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(1, eng::Vec2(-2, 0)), eng::MoveTo::create(1, rest)})));

  // The panel starts off to the right at x 960, slides in to 400 and stands for a second before
  // the doctor speaks.
  panel->runAction(eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(0.8f, eng::Vec2(400, 0)), 2),
                                          eng::DelayTime::create(1),
                                          eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::runDoctorEndCallBack))}));
}

void CCSceneStore::runDoctorEndCallBack(eng::Node*) {
  if (!m_pDoctor) return;
  m_pDoctorTongue->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::ScaleTo::create(0.05f, 1.2f), eng::ScaleTo::create(0.05f, 1)})));
  m_pDoctorFace->runAction(eng::RepeatForever::create(wobble(5, 0.03f, 0.03f, 2, true)));
  PlaySoundEffect("play/EFF_Play_Dr_Make");
  // Serves as a 0.7 second timer beside the endless pulsing above; its callback ends both, since
  // it stops every action of the tongue.
  m_pDoctorTongue->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.7f), eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::doctor_menu_4_Callback))}));
  GameApp* app = GameApp::shared();
  eng::Label* speech =
      eng::Label::create(store::plainText(app ? app->GetTextData(m_nDoctorStep == 1 ? 39 : 38) : ""), "Arial", 11);
  speech->setColor(eng::Color3B{0, 0, 0});
  speech->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  const eng::Size b = m_pDoctorBubble->getContentSize();
  speech->setPosition(b.width / 2, b.height / 2 + 20);
  m_pDoctorBubble->addChild(speech, kDoctorZ, kTagSpeech);
}

void CCSceneStore::doctor_menu_4_Callback(eng::Node*) {
  if (!m_pDoctor) return;
  // The pulse may be cut off halfway between 1 and 1.2, so the scale is reset by hand before the
  // calmer wobble begins.
  m_pDoctorTongue->stopAllActions();
  m_pDoctorTongue->setScale(1);
  m_pDoctorTongue->runAction(eng::RepeatForever::create(wobble(2, 0.1f, 0.1f, 2, false)));
  // Two wobbles run on the face by now, one from runDoctor and one from the speech; both have to
  // go before a single one is started again.
  m_pDoctorFace->stopAllActions();
  m_pDoctorFace->runAction(eng::RepeatForever::create(wobble(2, 0.5f, 0.2f, 2, true)));
  m_pDoctor->runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.7f), eng::EaseOut::create(eng::MoveTo::create(0.5f, eng::Vec2(960, 0)), 2),
       eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::runDoctorAllEndCallBack))}));
}

void CCSceneStore::runDoctorAllEndCallBack(eng::Node*) {
  // The part pointers are set and cleared together with m_pDoctor, so this one check covers them
  // all.
  if (!m_pDoctor) return;
  m_pDoctorInner->stopAllActions();
  m_pDoctor->stopAllActions();
  m_pDoctor->removeAllChildren(true);
  m_pDoctor->removeFromParent(true);
  // The nodes are gone from the tree at this point, so no pointer to them may remain for a late
  // callback to use.
  m_pDoctor = m_pDoctorInner = m_pDoctorFace = m_pDoctorTongue = m_pDoctorHand = m_pDoctorBubble = m_pDoctorBody =
      nullptr;
  unlock();
  const eng::Vec2 c = visibleCentre();
  // Step 0 puts three arrows beside the weapon change buttons, step 1 two at the level-up buttons.
  // Their tags start at kTagFirstHint, and the shop's button handlers remove that range of three
  // on the next tap.
  if (m_nDoctorStep == 0) {
    const float y[3] = {47, -10, -67};
    for (int i = 0; i < 3; ++i) addHint("tutorial/_tu_weapon_change.png", c.x - 168, c.y + y[i], kTagFirstHint + i);
  } else if (m_nDoctorStep == 1) {
    addHint("tutorial/_tu_slove.png", c.x - 7, c.y + 57.5f, kTagFirstHint, true);
    addHint("tutorial/_tu_slove.png", c.x - 7, c.y + 1, kTagFirstHint + 1, true);
  }
}
