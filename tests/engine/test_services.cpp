/*
 * Checks process-wide services of the engine: random draws, files, exit and clock hooks, the log
 * and audio. A test installs a script, hook or sink, calls the service and compares what was
 * captured. This state outlives a test, so the script, the hooks, the sink and the audio record
 * are cleared again before the test that set them returns.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"

namespace {

TEST(Random, ScriptedDrawsComeFirstAndAreCounted) {
  eng::random::script({7, 3});
  EXPECT_EQ(eng::random::lrand48(), 7);
  EXPECT_EQ(eng::random::lrand48(), 3);
  eng::random::srand48(42);
  long first = eng::random::lrand48();  // past the script: the C library's stream
  eng::random::srand48(42);
  EXPECT_EQ(eng::random::lrand48(), first);
  // Two scripted draws and two from the library make 4: seeding again does not restart the count.
  EXPECT_EQ(eng::random::drawsTaken(), 4u);
  eng::random::clearScript();
}

TEST(Files, WritableDirEndsInSlashAndNamesAreLiteral) {
  char tmpl[] = "/tmp/zd-files-XXXXXX";
  // mkdtemp fills in the X characters in place, so the name must be a writable array.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  eng::files::setWritableDir(tmpl);
  EXPECT_EQ(eng::files::writableDir(), std::string(tmpl) + "/");

  // On POSIX a backslash is an ordinary character, so this names one file directly in the
  // directory. That is why one remove leaves it empty for rmdir.
  std::string path = eng::files::writableDir() + "data\\GameData";
  const char bytes[] = {1, 2, 3};
  ASSERT_TRUE(eng::files::writeFileAtomic(path, bytes, sizeof bytes));
  std::vector<uint8_t> back;
  ASSERT_TRUE(eng::files::readFile(path, back));
  EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(eng::files::exists(path + ".tmp"));
  remove(path.c_str());
  rmdir(tmpl);
}

TEST(Platform, ExitAndTimeGoThroughHooks) {
  std::vector<int> codes;
  eng::platform::setExitHook([&](int c) { codes.push_back(c); });
  eng::platform::setTimeSource([] { return time_t(1234); });
  eng::platform::exitProcess(3);
  EXPECT_EQ(codes, std::vector<int>{3});
  EXPECT_EQ(eng::platform::now(), 1234);
  eng::platform::setExitHook(nullptr);
  eng::platform::setTimeSource(nullptr);
}

TEST(Log, SinkCapturesFormattedLines) {
  std::vector<std::string> lines;
  eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  eng::log("%s File not found", "/x.jpg");
  eng::setLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"/x.jpg File not found"});
}

TEST(Audio, RecordsCalls) {
  auto& a = eng::Audio::shared();
  a.reset();
  a.playMusic("sound/BGM.ogg", true);
  a.pauseMusic();
  EXPECT_FALSE(a.isMusicPlaying());
  a.resumeMusic();
  EXPECT_TRUE(a.isMusicPlaying());
  EXPECT_EQ(a.calls().front(), "playMusic(loop) sound/BGM.ogg");
  a.reset();
}

}  // namespace
