/*
 * Shields a test from process-wide state: SetUp resets the director, moves the file roots to a
 * temporary folder and installs recorders, and TearDown takes them out again. Log lines, notices
 * and exit codes land in the fixture's own vectors, which the readers search or copy. Input
 * helpers queue an event and then step a frame, because the step delivers it. A derived fixture
 * calls this SetUp before its own work and this TearDown after it.
 */
#include "support/EngineFixture.h"

#include "support/SceneDriver.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "app/AppRoot.h"
#include "net/CRequestTracker.h"

void EngineFixture::SetUp() {
  app_root::install();  // the scene road and the server link, as the start-up installs them
  driver::resetDirector();
  CRequestTracker::shared().reset();  // a wait of the test before must not reach this one

  savedWritableDir_ = eng::files::writableDir();
  savedAssetRoot_ = eng::files::assetRoot();
  std::string templ = (std::filesystem::temp_directory_path() / "zd-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so templ holds the real name afterwards.
  ASSERT_NE(mkdtemp(templ.data()), nullptr) << "cannot make a temporary folder";
  writableDir_ = templ + "/";
  eng::files::setWritableDir(writableDir_);

  eng::setLogSink([this](const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.push_back(line);
  });
  eng::NotificationCenter::shared().setRecorder(
      [this](const std::string& name, const eng::Payload& p) { notices_.push_back(Notice{name, p}); });
  eng::platform::setExitHook([this](int code) { exitCodes_.push_back(code); });
}

void EngineFixture::TearDown() {
  // The recorders capture this fixture, so they must be gone before it is destroyed. The director
  // is reset while they are still in place.
  director().reset();
  eng::NotificationCenter::shared().setRecorder(nullptr);
  eng::platform::setExitHook(nullptr);
  eng::platform::setTimeSource(nullptr);
  eng::random::clearScript();
  eng::setLogSink(nullptr);
  eng::files::setWritableDir(savedWritableDir_);
  eng::files::setAssetRoot(savedAssetRoot_);
  // Stays empty when the folder could not be made, and then there is nothing to remove.
  if (!writableDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(writableDir_, ec);
  }
}

void EngineFixture::useFrameSize(float width, float height) { driver::useFrameSize(width, height); }

eng::Scene* EngineFixture::setScene(eng::Scene* scene) {
  director().runWithScene(scene);
  return scene;
}

eng::Scene* EngineFixture::newScene() { return setScene(eng::Scene::create()); }

void EngineFixture::step(int frames, float dt) { driver::step(frames, dt); }

void EngineFixture::runFor(float seconds, float dt) {
  // Rounds because the quotient may fall just short of a whole number: 0.5 s at 1/60 s gives 30
  // frames, where truncation might give 29.
  step(static_cast<int>(std::lround(seconds / dt)), dt);
}

// Three seconds at 1/60 s allow 180 frames and one last check after them. A limit of 0 checks once
// without stepping.
bool EngineFixture::runUntil(const std::function<bool()>& pred, float limitSeconds, float dt) {
  const long frames = std::lround(limitSeconds / dt);
  for (long i = 0; i < frames; ++i) {
    if (pred()) return true;
    director().stepFrame(dt);
  }
  return pred();
}

void EngineFixture::tap(eng::Vec2 p) { driver::tap(p); }

eng::Vec2 EngineFixture::worldCentre(const eng::Node* node) { return driver::worldCentre(node); }

// The assertion leaves this helper, not the calling test, which runs on with the failure recorded.
void EngineFixture::tapItem(const eng::Node* item) {
  ASSERT_NE(item, nullptr) << "tapItem: no item";
  tap(worldCentre(item));
}

// Unlike tap, which queues down and up for the same frame, this leaves the finger down for later
// moves.
void EngineFixture::touchDown(eng::Vec2 p) {
  director().queueTouchBegan(p);
  step();
}
void EngineFixture::touchMove(eng::Vec2 p) {
  director().queueTouchMoved(p);
  step();
}
void EngineFixture::touchUp(eng::Vec2 p) {
  director().queueTouchEnded(p);
  step();
}
void EngineFixture::pressBack() {
  director().queueBackKey();
  step();
}

// Each tag is looked up among the children of the node found before; an empty list gives back
// root.
eng::Node* EngineFixture::findByTagPath(eng::Node* root, std::initializer_list<int> tags) {
  eng::Node* n = root;
  for (int tag : tags) {
    if (!n) return nullptr;
    n = n->getChildByTag(tag);
  }
  return n;
}

std::string EngineFixture::dump(const eng::Node* node) {
  if (!node) node = director().getRunningScene();
  return eng::dumpTree(node);
}

std::vector<std::string> EngineFixture::logLines() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_;
}

bool EngineFixture::logContains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(logMutex_);
  for (const auto& l : log_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void EngineFixture::clearLog() {
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.clear();
}

std::vector<std::string> EngineFixture::noticeNames() const {
  std::vector<std::string> out;
  for (const auto& n : notices_) out.push_back(n.name);
  return out;
}

size_t EngineFixture::noticeCount(const std::string& name) const {
  size_t c = 0;
  for (const auto& n : notices_)
    if (n.name == name) ++c;
  return c;
}
