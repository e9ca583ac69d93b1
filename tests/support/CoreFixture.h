#pragma once
// Fixture for the application object: a private asset root whose data/ folder the
// test fills, clean sockets and globals, and a fresh audio recorder.
#include <filesystem>
#include <fstream>
#include <initializer_list>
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
#ifdef ZD_BINARY_DIR
  static constexpr const char* kBuildDir = ZD_BINARY_DIR;  // the test programs know the build folder
#else
  static constexpr const char* kBuildDir = ".";
#endif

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
  // Copies tables the build generates ("TextData.dat") into the asset root's data/.
  void copyBuiltTables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      std::error_code ec;
      std::filesystem::copy_file(std::string(kBuildDir) + "/assets/data/" + name, assetRoot_ + "data/" + name,
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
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
