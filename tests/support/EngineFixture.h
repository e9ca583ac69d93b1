#pragma once
// Shared test fixture: a reset director with the game's geometry, a private writable
// folder, captured log lines, notifications, exit codes and audio calls, and helpers
// to step frames and tap the screen.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Geometry: design 480 x 320, fill-and-crop, content scale 2.0; SetUp uses 960 x 640.
  void useFrameSize(float width, float height);

  eng::Director& director() { return eng::Director::shared(); }
  // Runs the scene at once (no frame needed) and returns it.
  eng::Scene* setScene(eng::Scene* scene);
  // A fresh empty scene, already running.
  eng::Scene* newScene();

  // --- time ---
  void step(int frames = 1, float dt = kFrame);
  void runFor(float seconds, float dt = kFrame);
  // Steps until pred() holds (checked before every frame); false when the limit passes.
  bool runUntil(const std::function<bool()>& pred, float limitSeconds, float dt = kFrame);

  // --- input (design coordinates), each delivered by one stepped frame ---
  void tap(eng::Vec2 designPoint);
  void tapItem(const eng::Node* item);  // taps the item's world centre
  void touchDown(eng::Vec2 designPoint);
  void touchMove(eng::Vec2 designPoint);
  void touchUp(eng::Vec2 designPoint);
  void pressBack();

  // --- tree ---
  static eng::Node* findByTagPath(eng::Node* root, std::initializer_list<int> tags);
  static eng::Vec2 worldCentre(const eng::Node* node);
  std::string dump(const eng::Node* node = nullptr);  // default: the running scene

  // --- captured output ---
  std::vector<std::string> logLines() const;
  bool logContains(const std::string& text) const;
  void clearLog();

  struct Notice {
    std::string name;
    eng::Payload payload;
  };
  std::vector<Notice> notices() const { return notices_; }
  std::vector<std::string> noticeNames() const;
  size_t noticeCount(const std::string& name) const;
  void clearNotices() { notices_.clear(); }

  const std::vector<int>& exitCodes() const { return exitCodes_; }
  eng::Audio& audio() { return eng::Audio::shared(); }
  const std::vector<std::string>& audioCalls() const { return eng::Audio::shared().calls(); }

  // The temporary writable folder (ends in "/"), removed in TearDown.
  const std::string& writableDir() const { return writableDir_; }

 private:
  mutable std::mutex logMutex_;  // the log may be written from other threads
  std::vector<std::string> log_;
  std::vector<Notice> notices_;
  std::vector<int> exitCodes_;
  std::string writableDir_;
  std::string savedWritableDir_;
  std::string savedAssetRoot_;
};
