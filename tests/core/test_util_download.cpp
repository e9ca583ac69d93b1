/*
 * Downloads from a local TLS test server and checks three things: the return code, the file in the
 * writable directory and the log. The fixture shortens the time limit after the base set-up, and
 * the tests reach the code under test through its download() wrapper. A result of 1 has to come
 * with the complete file, while 0 must leave the target as it was.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "core/Util.h"
#include "TlsServerFixture.h"

namespace {

class DownloadTest : public TlsServerFixture {
 protected:
  void SetUp() override {
    TlsServerFixture::SetUp();
    // Three seconds for a whole transfer makes a stalled path fail well inside the 10 s bound
    // asserted below.
    Tav::Util::downloadSettings().totalTimeoutSeconds = 3;
  }
  // Binary mode keeps the bytes comparable with the picture; a file that cannot be opened reads as
  // an empty string.
  std::string read(const std::string& name) const {
    std::ifstream in(writableDir() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int download(const std::string& url, const char* name = "pic.jpg") {
    return Tav::Util::downLoadFile(url.c_str(), name);
  }
};

struct Case {
  const char* path;
  int result;
};

TEST_F(DownloadTest, OnlyAGoodHttpsAnswerWritesTheFile) {
  const std::string jpeg(reinterpret_cast<const char*>(TlsTestServer::kJpeg), sizeof TlsTestServer::kJpeg);
  const Case cases[] = {
      {"/pic.jpg", 1}, {"/to-https", 1}, {"/missing", 0}, {"/empty", 0},
      {"/to-http", 0}, {"/big", 0},      {"/loop", 0},    {"/hang", 0},
  };
  for (const Case& c : cases) {
    // Clears the previous row's file, so that the existence check speaks for this row alone.
    std::remove((writableDir() + "pic.jpg").c_str());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(download(server_->url(c.path)), c.result) << c.path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.path;
    EXPECT_EQ(eng::files::exists(writableDir() + "pic.jpg"), c.result == 1) << c.path;
    if (c.result == 1) {
      EXPECT_EQ(read("pic.jpg"), jpeg) << c.path;
    }
  }
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(writableDir())) files += e.path().filename() != "pic.jpg";
  EXPECT_EQ(files, 0u);
}

TEST_F(DownloadTest, AFailedDownloadKeepsTheOldFile) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the download starts.
  std::ofstream(writableDir() + "pic.jpg") << "old";
  EXPECT_EQ(download(server_->url("/missing")), 0);
  EXPECT_EQ(read("pic.jpg"), "old");
}

TEST_F(DownloadTest, AnUntrustedCertificateIsRefused) {
  Tav::Util::downloadSettings().caBundle = server_->otherCaFile();
  EXPECT_EQ(download(server_->url("/pic.jpg")), 0);
  EXPECT_FALSE(eng::files::exists(writableDir() + "pic.jpg"));
}

TEST_F(DownloadTest, PlainHttpIsRefusedBeforeAnyTransfer) {
  EXPECT_EQ(download("http://127.0.0.1:1/pic.jpg"), 0);
  EXPECT_EQ(download("ftp://127.0.0.1:1/pic.jpg"), 0);
  // A refused connection would also give 0, so the absent log line is what shows that nothing was
  // sent.
  EXPECT_FALSE(logContains("curl post"));
}

TEST_F(DownloadTest, AFileThatCannotBeCreatedGivesZero) {
  EXPECT_EQ(download(server_->url("/pic.jpg"), "no-such-dir/pic.jpg"), 0);
  EXPECT_FALSE(logContains("curl post"));
}

TEST_F(DownloadTest, TheUrlStaysOutOfTheLog) {
  const std::string url = server_->url("/pic.jpg?access_token=SECRET");
  EXPECT_EQ(download(url), 1);
  for (const std::string& line : logLines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  // Shows that the log was really captured, so the loop above did not pass on an empty list.
  EXPECT_TRUE(logContains("Util::downLoadFile() res : 0"));
}

}  // namespace
