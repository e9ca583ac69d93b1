#pragma once
// An engine fixture whose suite shares one local HTTPS server; downloads trust its CA
// and every test starts and ends with the default download settings.
#include <gtest/gtest.h>

#include "core/Util.h"
#include "support/EngineFixture.h"
#include "test_util_tls_server.h"

class TlsServerFixture : public EngineFixture {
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
    EngineFixture::SetUp();
    ASSERT_TRUE(ready_) << "no local TLS server: " << server_->error();
    Tav::Util::downloadSettings() = Tav::DownloadSettings();
    Tav::Util::downloadSettings().caBundle = server_->caFile();
  }
  void TearDown() override {
    Tav::Util::downloadSettings() = Tav::DownloadSettings();
    EngineFixture::TearDown();
  }

  static inline TlsTestServer* server_ = nullptr;
  static inline bool ready_ = false;
};
