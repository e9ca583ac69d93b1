// The loading screen the battle shows while it builds the play.
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "engine/Platform.h"

// Maps a draw to a text id and steps over 128 and 132. Draw 1 becomes 2 and gives 129, draw 5
// becomes 6 and gives 133, and draw 3 gives 130. Draws must not be negative, or the remainder
// could fall below 0.
int HelloWorld::tipTextForDraw(int draw) {
  int k = draw % 7;
  if (k == 1 || k == 5) ++k;
  return 127 + k;
}

// Puts up picture, tip and spinner, then goes on in one of two ways: stage mode calls its handler
// at once, anything else waits two seconds. Both ways end in runFirstStep.
bool HelloWorld::setUpLoadingScreen() {
  setTag(kTagBattleLayer);
  m_nStoryPage = 0;
  m_pStoryText = nullptr;

  eng::Director& d = eng::Director::shared();
  m_winSize = d.getWinSize();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();
  const eng::Vec2 centre(m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2);

  auto* picture = eng::Sprite::create("ranking_scene_ui/loading_background.png");
  picture->setPosition(centre);
  addChild(picture, 1000004, kTagLoadingPicture);

  eng::random::srand48(static_cast<long>(eng::platform::now()));
  const int tip = tipTextForDraw(static_cast<int>(eng::random::lrand48() % 7));
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(static_cast<uint8_t>(tip)) : nullptr;
  // Shown as it stands: a tip is never a format.
  auto* label = eng::Label::create(text ? text : "", "Arial", 16);
  label->setColor(eng::Color3B{255, 255, 255});
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // Half the label's height is added so its lower edge rests on the bottom of the visible area.
  label->setPosition(centre.x, m_visibleOrigin.y + label->getContentSize().height / 2);
  addChild(label, 1000004, kTagTip);

  auto* spinner = eng::Sprite::create("loading_icon.png");
  spinner->setPosition(centre);
  spinner->setScale(0.5f);
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
  addChild(spinner, 1000004, kTagSpinner);

  if (app && app->m_bStageMode)
    DownLoadMapNewHttpRequestCompleted(nullptr, nullptr);
  else
    schedule(ENG_TIMER(HelloWorld::waveModeStartTick), 2.0f);
  return true;
}

// Ignores both arguments, which is why setUpLoadingScreen can call it directly with nulls.
void HelloWorld::DownLoadMapNewHttpRequestCompleted(eng::Node*, void*) {
  removeChildByTag(kTagTip);
  runFirstStep();
}

void HelloWorld::waveModeStartTick(float) {
  // The timer would otherwise repeat every two seconds and run the first step again.
  unschedule(ENG_TIMER(HelloWorld::waveModeStartTick));
  removeChildByTag(kTagTip);
  runFirstStep();
}
