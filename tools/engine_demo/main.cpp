// Builds a small scene (a menu and an animated, moving sprite), steps a few seconds
// of frames and prints the tree.
#include <cstdio>

#include "engine/Engine.h"

namespace {
// Runs a scripted scene through the engine without waiting on a real clock or user. The layer
// counts activations of its menu item, while main builds the scene, queues one tap, steps 150
// frames and prints the totals and the node tree. Setup has an order: screen and picture sizes
// come first, then the nodes, then the running scene.
class DemoLayer : public eng::Layer {
 public:
  static DemoLayer* create() { return eng::autoreleased(new DemoLayer()); }
  void onPlay(eng::Ref*) { ++taps; }
  int taps = 0;
};
}  // namespace

int main() {
  auto& director = eng::Director::shared();
  director.reset();
  director.setFrameSize(1280, 720);
  director.setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
  director.setContentScaleFactor(2.0f);
  auto& textures = eng::TextureCache::shared();
  for (const char* pic : {"demo/play.png", "demo/play_on.png", "demo/walk1.png", "demo/walk2.png"})
    textures.registerImageSize(pic, 96, 64);

  auto* scene = eng::Scene::create();
  auto* layer = DemoLayer::create();
  scene->addChild(layer, 0, 1);

  auto* play = eng::MenuItemImage::create("demo/play.png", "demo/play_on.png", layer, ENG_MENU(DemoLayer::onPlay));
  play->setPosition(240, 60);
  auto* menu = eng::Menu::create({play});
  layer->addChild(menu, 10, 2);

  auto* walker = eng::Sprite::create("demo/walk1.png");
  walker->setPosition(100, 160);
  layer->addChild(walker, 1, 3);
  auto* walk = eng::Animation::create();
  walk->addSpriteFrameWithFile("demo/walk1.png");
  walk->addSpriteFrameWithFile("demo/walk2.png");
  walk->setDelayPerUnit(0.15f);
  walker->runAction(eng::RepeatForever::create(eng::Animate::create(walk)));
  // Runs beside the picture animation: x goes from 100 to 300 in one second and back in the next,
  // so the walker does not drift over the repeats.
  walker->runAction(eng::RepeatForever::create(eng::Sequence::create(
      {eng::MoveBy::create(1.0f, eng::Vec2(200, 0)), eng::MoveBy::create(1.0f, eng::Vec2(-200, 0))})));

  director.runWithScene(scene);
  // Half the content size is the middle in the item's own coordinates; the touch needs it in world
  // coordinates.
  eng::Vec2 centre = play->convertToWorldSpace(
      eng::Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2));
  for (int frame = 0; frame < 150; ++frame) {
    if (frame == 30) {
      // Both halves of the tap are queued before this frame's step.
      director.queueTouchBegan(centre);
      director.queueTouchEnded(centre);
    }
    director.stepFrame();
  }

  eng::Size vis = director.getVisibleSize();
  eng::Vec2 org = director.getVisibleOrigin();
  std::printf("frames=%llu time=%.2fs visible=(%g,%g) origin=(%g,%g) taps=%d\n",
              static_cast<unsigned long long>(director.getFrameCount()), director.getTotalTime(), vis.width,
              vis.height, org.x, org.y, layer->taps);
  // The tree and the tap count are read before the reset below, while the scene is still running.
  std::fputs(eng::dumpTree(director.getRunningScene()).c_str(), stdout);
  director.reset();
  return 0;
}
