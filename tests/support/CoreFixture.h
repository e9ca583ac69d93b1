#pragma once
// Fixture for the application object: a private asset root whose data/ folder the
// test fills, clean sockets and globals, and a fresh audio recorder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "engine/Files.h"
#include "engine/Jni.h"
#include "net/NetGlobals.h"
#include "support/EngineFixture.h"

class CoreFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    eng::Audio::shared().reset();
    eng::jni::clearMethods();
    eng::jni::clearCalls();
    assetRoot_ = writableDir() + "assets/";
    std::filesystem::create_directories(assetRoot_ + "data");
    eng::files::setAssetRoot(assetRoot_);
  }
  void TearDown() override {
    app_.reset();
    eng::jni::clearMethods();
    EngineFixture::TearDown();
  }

  // Puts a file under the asset root ("data/Item.dat").
  void putAsset(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::ofstream(assetRoot_ + rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Puts a file into the writable folder under its literal name.
  void putSave(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(writableDir() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> readSave(const std::string& name) {
    std::vector<uint8_t> out;
    eng::files::readFile(writableDir() + name, out);
    return out;
  }
  bool saveExists(const std::string& name) { return std::filesystem::exists(writableDir() + name); }

  GameApp& app() {
    if (!app_) app_ = std::make_unique<GameApp>();
    return *app_;
  }
  void dropApp() { app_.reset(); }
  const std::string& assetRoot() const { return assetRoot_; }

 private:
  std::string assetRoot_;
  std::unique_ptr<GameApp> app_;
};
