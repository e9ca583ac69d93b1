#pragma once
// A fixture whose suite shares one local HTTPS server; downloads trust its CA and every
// test starts and ends with the default download settings. `Base` is the engine fixture
// (or one built on it) that the tests need besides the server.
#include <gtest/gtest.h>

#include "core/Util.h"
#include "support/EngineFixture.h"
#include "TlsTestServer.h"

template <class Base>
class WithTlsServer : public Base {
 protected:
  static void SetUpTestSuite() {
    server_ = new TlsTestServer();
    ready_ = server_->start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(ready_) << "no local TLS server: " << server_->error();
    Tav::Util::downloadSettings() = Tav::DownloadSettings();
    Tav::Util::downloadSettings().caBundle = server_->caFile();
  }
  void TearDown() override {
    Tav::Util::downloadSettings() = Tav::DownloadSettings();
    Base::TearDown();
  }

  static inline TlsTestServer* server_ = nullptr;
  static inline bool ready_ = false;
};

using TlsServerFixture = WithTlsServer<EngineFixture>;
