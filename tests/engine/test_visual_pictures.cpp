// Pictures, caches, labels and the storing widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Builds only the start of a PNG: the signature, the IHDR length and name, then width and height
// with the high byte first, so 300 becomes 0, 0, 1, 0x2C. The checksum is left at zero and no
// image data follows, which is enough for a reader of the header but not for a decoder.
std::vector<uint8_t> pngBytes(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, ..., CRC
  return b;
}

// SOI, an APP0 segment, a DHT segment (C4 shares the SOF range), then the frame marker.
std::vector<uint8_t> jpegBytes(uint16_t w, uint16_t h, uint8_t sof = 0xC0) {
  // A segment length counts its own two bytes: 16 here is 2 plus the 14 bytes that follow.
  std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  // The reader has to step over this segment by its length of 5. If it took the marker for a
  // frame, it would read a size from the wrong bytes.
  b.insert(b.end(), {0xFF, 0xC4, 0, 5, 0, 0, 0});
  // The second 0xFF is a fill byte, which may stand before a marker and has to be skipped. In the
  // frame the height comes before the width, both with the high byte first.
  b.insert(b.end(), {0xFF, 0xFF, sof, 0, 11, 8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 1, 1, 0x11, 0});
  b.insert(b.end(), {0xFF, 0xD9});
  return b;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the test runs on; the
// path in the message tells which write failed.
void writeBytes(const std::string& path, const std::vector<uint8_t>& b) {
  ASSERT_TRUE(files::writeFileAtomic(path, b.data(), b.size())) << path;
}

class VisualPictures : public EngineFixture {
 protected:
  // The asset root lies inside the writable directory. Relative picture names are looked up under
  // it, while tests reach files beside it by absolute path.
  void SetUp() override {
    EngineFixture::SetUp();
    assets_ = writableDir() + "assets/";
    std::filesystem::create_directories(assets_ + "ui");
    files::setAssetRoot(assets_);
  }
  std::string assets_;
};

TEST(VisualImageSize, ReadsPngAndJpegHeaders) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    int w, h;
  };
  auto truncatedPng = pngBytes(5, 6);
  // The width fills bytes 16 to 19, so the cut leaves a whole width but no height.
  truncatedPng.resize(20);
  // A scan marker comes first and a well-formed 9 x 9 frame after it. The reader must give up at
  // the scan and not search on for the frame.
  auto sosFirst = std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xC0, 0, 11, 8, 0, 9, 0, 9, 1, 1, 0x11, 0};
  auto badPngSig = pngBytes(5, 6);
  badPngSig[1] = 'Q';
  auto truncatedJpeg = jpegBytes(4, 4);
  // The frame starts after 20 + 7 = 27 bytes, so 30 keep its two 0xFF bytes and the marker but
  // neither its length nor its size.
  truncatedJpeg.resize(30);  // inside the frame segment
  // The width of 70000 does not fit in 16 bits, so it fails if only the low two bytes are read.
  // Unequal sides reveal a swap of width and height, and 0xCF is the upper end of the frame marker
  // range.
  const std::vector<Case> cases = {
      {"png", pngBytes(300, 200), true, 300, 200},
      {"png large", pngBytes(70000, 1), true, 70000, 1},
      {"jpeg baseline", jpegBytes(640, 480), true, 640, 480},
      {"jpeg progressive", jpegBytes(17, 33, 0xC2), true, 17, 33},
      {"jpeg sof15", jpegBytes(2, 3, 0xCF), true, 2, 3},
      {"jpeg without frame", {0xFF, 0xD8, 0xFF, 0xD9}, false, 0, 0},
      {"jpeg scan before frame", sosFirst, false, 0, 0},
      {"jpeg truncated", truncatedJpeg, false, 0, 0},
      {"png zero width", pngBytes(0, 5), false, 0, 0},
      {"png truncated", truncatedPng, false, 0, 0},
      {"png bad signature", badPngSig, false, 0, 0},
      {"empty", {}, false, 0, 0},
      {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
  };
  for (const auto& c : cases) {
    int w = -1, h = -1;
    EXPECT_EQ(readImageSize(c.bytes, w, h), c.ok) << c.name;
    // On failure only the return value is checked; nothing is required of w and h then.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.name;
      EXPECT_EQ(h, c.h) << c.name;
    }
  }
}

TEST_F(VisualPictures, SpriteSizeIsPixelsOverContentScale) {
  writeBytes(assets_ + "ui/bar.png", pngBytes(120, 40));
  writeBytes(writableDir() + "face.jpg", jpegBytes(100, 60));

  Sprite* asset = Sprite::create("ui/bar.png");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->getContentSize(), Size(60, 20));
  EXPECT_EQ(asset->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_FALSE(asset->getTexture()->isPlaceholder());
  // The texture is keyed by its full path, while the sprite's description keeps the name as it was
  // given.
  EXPECT_EQ(asset->getTexture()->key(), assets_ + "ui/bar.png");
  EXPECT_NE(asset->describe().find("picture=ui/bar.png"), std::string::npos);

  Sprite* face = Sprite::create(writableDir() + "face.jpg");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getContentSize(), Size(50, 30));

  // A part is given in design units and not in pixels, so its size stays 10 x 5 and is not halved
  // like that of the whole picture.
  Sprite* part = Sprite::create("ui/bar.png", Rect(0, 0, 10, 5));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getContentSize(), Size(10, 5));
  EXPECT_EQ(part->getTexture(), asset->getTexture());  // one cached texture
  part->setTextureRect(Rect(2, 2, 7, 8));
  EXPECT_EQ(part->getContentSize(), Size(7, 8));

  // A registered size wins over the file.
  TextureCache::shared().registerImageSize("ui/big.png", 400, 100);
  // The file would give 1 x 1; the registered 400 x 100 gives 200 x 50.
  writeBytes(assets_ + "ui/big.png", pngBytes(2, 2));
  EXPECT_EQ(Sprite::create("ui/big.png")->getContentSize(), Size(200, 50));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(VisualPictures, MissingAssetIsPlaceholderLoggedOnce) {
  // One name has no file and the other has a file that is no picture. Both must end in the same
  // placeholder.
  writeBytes(assets_ + "ui/broken.png", {'n', 'o', 'p', 'e'});
  for (const char* name : {"ui/none.png", "ui/broken.png"}) {
    clearLog();
    Sprite* a = Sprite::create(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    // Dropping the cached texture makes the second create look for the picture again. Otherwise
    // the cache could answer it, and the single log line would prove nothing.
    TextureCache::shared().removeTextureForKey(files::assetPath(name));
    ASSERT_NE(Sprite::create(name), nullptr);
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u) << name;
    EXPECT_NE(lines[0].find(name), std::string::npos);
  }
}

TEST_F(VisualPictures, AbsolutePictureMustBeValid) {
  writeBytes(writableDir() + "empty.jpg", {});
  // This file starts and ends like a JPEG but has no frame, so no size can be read from it.
  writeBytes(writableDir() + "junk.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
  for (const char* name : {"missing.jpg", "empty.jpg", "junk.jpg"}) {
    std::string path = writableDir() + name;
    EXPECT_EQ(Sprite::create(path), nullptr) << name;
    EXPECT_EQ(TextureCache::shared().addImage(path), nullptr) << name;
    // Unlike a relative name, an absolute path gets no placeholder, and the failed load leaves no
    // entry in the cache.
    EXPECT_EQ(TextureCache::shared().textureForKey(path), nullptr) << name;
  }
}

TEST_F(VisualPictures, TextureCacheRemovesByKeyAndUnused) {
  auto& cache = TextureCache::shared();
  cache.registerImageSize("a.png", 2, 2);
  cache.registerImageSize("b.png", 2, 2);
  Sprite* holder = Sprite::create("a.png");
  // The extra reference carries the sprite over the drain below; without it a.png would be as
  // unused as b.png.
  holder->retain();
  cache.addImage("b.png");
  drainAutoreleasePool();  // only `holder` keeps a.png's texture in use
  const std::string a = files::assetPath("a.png"), b = files::assetPath("b.png");

  cache.removeUnusedTextures();
  EXPECT_NE(cache.textureForKey(a), nullptr);
  EXPECT_EQ(cache.textureForKey(b), nullptr);

  cache.removeTextureForKey(a);
  EXPECT_EQ(cache.textureForKey(a), nullptr);
  EXPECT_EQ(holder->getTexture()->pixelWidth(), 2);  // the sprite keeps its own reference
  // The old texture is still alive through the sprite, so the new one cannot share its address and
  // the comparison is reliable.
  EXPECT_NE(cache.addImage("a.png"), holder->getTexture());  // a fresh read
  holder->release();

  // Lookups leave no event, and removeUnused is one entry that does not name the textures it
  // dropped.
  EXPECT_EQ(cache.events(), (std::vector<std::string>{"add " + a, "add " + b, "removeUnused", "remove " + a, "add " + a}));
}

TEST_F(VisualPictures, SpriteFramesFromSheet) {
  auto& frames = SpriteFrameCache::shared();
  TextureCache::shared().registerImageSize("sheet.png", 256, 256);
  frames.addFrameFromSheet("walk1", "sheet.png", Rect(0, 0, 20, 30));
  frames.addFrameFromSheet("walk2", "sheet.png", Rect(20, 0, 22, 30));
  Sprite* s = Sprite::createWithSpriteFrameName("walk1");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(20, 30));
  EXPECT_EQ(s->getPicture(), "sheet.png");
  s->setDisplayFrame(frames.spriteFrameByName("walk2"));
  EXPECT_EQ(s->getContentSize(), Size(22, 30));
  EXPECT_NE(s->describe().find("frame=walk2"), std::string::npos);
  s->retain();
  // Once the pool lets go, walk1 is held by the cache alone, as the sprite has moved on to walk2.
  // Retaining the sprite first keeps walk2 in use.
  drainAutoreleasePool();

  frames.removeUnusedSpriteFrames();
  EXPECT_EQ(frames.spriteFrameByName("walk1"), nullptr);
  EXPECT_NE(frames.spriteFrameByName("walk2"), nullptr);  // shown by the sprite
  s->release();
  EXPECT_EQ(frames.events(), (std::vector<std::string>{"add walk1", "add walk2", "removeUnused"}));
  EXPECT_EQ(SpriteFrame::create(writableDir() + "nothing.png"), nullptr);
}

TEST_F(VisualPictures, LabelMetric) {
  struct Case {
    const char* text;
    float size;
    float w, h;
    int lines;
  };
  // A line is 1.25 times the font size high, and each character is half the font size wide; the
  // longest line sets the width. "ab\nabcd" at 10 gives 4 * 5 = 20 by 2 * 12.5 = 25. Characters
  // are counted, not bytes: the Hangul text has 9 bytes but 5 characters, hence 5 * 10 = 50. An
  // empty text still has one line.
  const Case cases[] = {
      {"Hello", 12, 30, 15, 1},
      {"", 10, 0, 12.5f, 1},
      {"ab\nabcd", 10, 20, 25, 2},
      {"one\n\nthree", 8, 20, 30, 3},
      {"\xED\x95\x9C\xEA\xB8\x80 ok", 20, 50, 25, 1},  // two Hangul letters, space, two letters
      {"caf\xC3\xA9", 12, 24, 15, 1},
  };
  for (const auto& c : cases) {
    Label* l = Label::create(c.text, "Arial", c.size);
    EXPECT_EQ(l->getContentSize(), Size(c.w, c.h)) << c.text;
    EXPECT_EQ(l->lineCount(), c.lines) << c.text;
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
  }
  Label* l = Label::create("x", "Thonburi", 12);
  l->setString("longer\ntext!!");
  EXPECT_EQ(l->getContentSize(), Size(36, 30));
  EXPECT_NE(l->describe().find("longer"), std::string::npos);

  // A given box replaces the measured 5 x 25. A height of 0, as in the last check, means the
  // measured height is used with the box width.
  Label* boxed = Label::create("a\nb", "Arial", 10, Size(100, 40), TextAlign::Left);
  EXPECT_EQ(boxed->getContentSize(), Size(100, 40));
  EXPECT_EQ(boxed->getHorizontalAlignment(), TextAlign::Left);
  EXPECT_EQ(Label::create("abc", "Arial", 10, Size(100, 0))->getContentSize(), Size(100, 12.5f));
}

TEST_F(VisualPictures, AtlasSizeIsCharactersTimesCell) {
  LabelAtlas* a = LabelAtlas::create("000000000", "ranking_number_2.png", 10, 14, '.');
  // Cells are given in pixels: 9 characters of 10 make 90, halved by the content scale to 45, and
  // 14 becomes 7.
  EXPECT_EQ(a->getContentSize(), Size(45, 7));
  a->setString("1.234");
  EXPECT_EQ(a->getContentSize(), Size(25, 7));
  EXPECT_EQ(a->getString(), "1.234");
  EXPECT_EQ(a->getCharMap(), "ranking_number_2.png");
}

TEST_F(VisualPictures, ProgressBarClampsPercentage) {
  TextureCache::shared().registerImageSize("bar.png", 100, 10);
  ProgressBar* bar = ProgressBar::create(Sprite::create("bar.png"));
  bar->setType(ProgressBar::Type::Bar);
  bar->setMidpoint(Vec2(0, 0.5f));
  bar->setBarChangeRate(Vec2(1, 0));
  EXPECT_EQ(bar->getContentSize(), Size(50, 5));
  EXPECT_EQ(bar->getType(), ProgressBar::Type::Bar);
  EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0.5f));
  EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
  // The range is 0 to 100, not 0 to 1, so 0.5 is half a percent and passes unchanged.
  const std::pair<float, float> cases[] = {{50, 50}, {-3, 0}, {100, 100}, {250, 100}, {0.5f, 0.5f}};
  for (auto [in, out] : cases) {
    bar->setPercentage(in);
    EXPECT_EQ(bar->getPercentage(), out) << in;
  }
  // The guard keeps the bar over the drain. The sprite has no such guard, so it survives only
  // through the bar's own reference.
  RefGuard keep(bar);
  drainAutoreleasePool();
  EXPECT_EQ(bar->getSprite()->getPicture(), "bar.png");  // the bar holds its sprite
}

TEST_F(VisualPictures, SnowPresetAndStoredSettings) {
  ParticleEmitter* snow = ParticleEmitter::createSnow();
  EXPECT_EQ(snow->preset, "snow");
  EXPECT_EQ(snow->totalParticles, 700);
  EXPECT_EQ(snow->life, 45);
  EXPECT_EQ(snow->gravity, Vec2(0, -1));
  EXPECT_EQ(snow->angle, -90);
  // The rate is the particle total divided by the life, about 15.6 a second; the quotient is not
  // exact in binary, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(snow->emissionRate, 700.0f / 45.0f);
  EXPECT_EQ(snow->posVar, Vec2(240, 0));
  snow->speed = 130;
  snow->setTexture("snow.png");
  snow->stopSystem();
  EXPECT_EQ(snow->speed, 130);
  EXPECT_EQ(snow->texture, "snow.png");
  EXPECT_FALSE(snow->active);
  EXPECT_EQ(ParticleEmitter::create(50)->totalParticles, 50);
}

// Kill and hit effects are one-shot emitters: they must not stay on the field.
TEST_F(VisualPictures, OneShotEmitterMarkedToRemoveLeavesAfterDurationAndLife) {
  // An emitter goes after its duration plus the longest life, life + lifeVar, at 60 frames a
  // second: (0.5 + 1.0 + 0.25) * 60 = 105. A negative duration never ends, and without the flag a
  // finished emitter stays.
  const struct {
    float duration, life, lifeVar;
    bool autoRemove;
    int framesToGo;  // -1: stays
  } cases[] = {
      {0.5f, 1.0f, 0.25f, true, 105}, {0.0f, 0.3f, 0.0f, true, 18}, {0.2f, 0.0f, 0.0f, true, 12},
      {-1.0f, 1.0f, 0.0f, true, -1},  {0.5f, 1.0f, 0.0f, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " life " << c.life << " auto "
                                    << c.autoRemove);
    Scene* scene = newScene();
    Node* field = Node::create();
    scene->addChild(field);
    ParticleEmitter* p = ParticleEmitter::create(20);
    p->duration = c.duration;
    p->life = c.life;
    p->lifeVar = c.lifeVar;
    p->autoRemoveOnFinish = c.autoRemove;
    field->addChild(p, 5);
    // The field drops its reference on removal, so the guard is needed to ask the emitter for its
    // parent afterwards.
    RefGuard keep(p);
    if (c.framesToGo < 0) {
      runFor(30);
      EXPECT_EQ(p->getParent(), field);
      continue;
    }
    // Stopping one frame early and then taking a single step pins the removal to the exact frame.
    step(c.framesToGo - 1);
    EXPECT_EQ(p->getParent(), field);
    step();
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(field->getChildrenCount(), 0u);
  }
}

TEST_F(VisualPictures, RenderTextureRecordsAndMagnifierHolds) {
  RenderTexture* rt = RenderTexture::create(480, 320);
  Node* n = Node::create();
  n->setTag(7);
  rt->begin();
  EXPECT_TRUE(rt->isDrawing());
  rt->clear(0, 0, 0, 0.5f);
  rt->draw(n);
  rt->end();
  EXPECT_FALSE(rt->isDrawing());
  // The calls are recorded as text in order, and a drawn node is named by its type and tag, which
  // is why the node was given tag 7.
  EXPECT_EQ(rt->events(), (std::vector<std::string>{"begin", "clear 0,0,0,0.5", "draw Node tag=7", "end"}));

  MagnifierNode* m = MagnifierNode::create();
  m->setSource(n, Rect(10, 20, 30, 40), 2.5f);
  EXPECT_EQ(m->getSourceNode(), n);
  EXPECT_EQ(m->getSourceRect().size, Size(30, 40));
  EXPECT_EQ(m->getZoom(), 2.5f);
}

}  // namespace
