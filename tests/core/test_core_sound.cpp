/*
 * Checks the sound functions against a recorded list of audio calls. They take the on and off
 * flags from the GameApp object, and g_strBGMFile holds the name of the current track, which
 * decides whether a request starts anything. Played effect ids are remembered until
 * StopSoundEffect, so the order of calls matters in several tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/GameApp.h"
#include "core/Sound.h"
#include "support/CoreFixture.h"

namespace {

class SoundTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // The track name is a global. Left over from another test, it would make a first request for
    // that track do nothing.
    g_strBGMFile[0] = 0;
    app();
    // Cleared after app() so that sounds made during construction do not count.
    audio().clearCalls();
  }
};

TEST_F(SoundTest, EffectsFollowTheirFlag) {
  app().m_bSfxOn = false;
  EXPECT_EQ(PlaySoundEffect("ui/EFF_UI_Button_OK"), 0u);
  EXPECT_TRUE(audioCalls().empty());  // not even the volume

  app().m_bSfxOn = true;
  EXPECT_NE(PlaySoundEffect("ui/EFF_UI_Button_OK"), 0u);
  // The volume is set before the effect starts, and the bare name gains the "sound/" folder and
  // the ".ogg" ending.
  const std::vector<std::string> expected = {"setEffectsVolume 2.000000", "playEffect sound/ui/EFF_UI_Button_OK.ogg"};
  EXPECT_EQ(audioCalls(), expected);
}

TEST_F(SoundTest, TheSameTrackIsNotStartedTwice) {
  app().m_bBgmOn = true;
  PlaySoundBack("stage_doc", true);
  PlaySoundBack("stage_doc", true);
  std::vector<std::string> expected = {"playMusic(loop) sound/stage_doc.ogg", "setMusicVolume 0.500000"};
  EXPECT_EQ(audioCalls(), expected);
  EXPECT_STREQ(g_strBGMFile, "stage_doc");

  audio().clearCalls();
  // Stopping also empties the name. Otherwise the next request for the same track would be taken
  // as already playing and the game would stay silent.
  StopSoundBack();
  EXPECT_STREQ(g_strBGMFile, "");
  PlaySoundBack("stage_doc", false);
  expected = {"stopMusic", "playMusic sound/stage_doc.ogg", "setMusicVolume 0.500000"};
  EXPECT_EQ(audioCalls(), expected);
}

TEST_F(SoundTest, MusicOffLeavesTheTrackNameAlone) {
  app().m_bBgmOn = true;
  PlaySoundBack("BGM_Ready_00", true);
  // With the flag off, a request returns before the name is changed. Switching the flag does not
  // stop or restart anything by itself.
  app().m_bBgmOn = false;
  audio().clearCalls();
  PlaySoundBack("game_bgm1", true);
  EXPECT_TRUE(audioCalls().empty());
  EXPECT_STREQ(g_strBGMFile, "BGM_Ready_00");
  app().m_bBgmOn = true;
  PlaySoundBack("BGM_Ready_00", true);  // still counts as playing
  EXPECT_TRUE(audioCalls().empty());
}

TEST_F(SoundTest, PreloadListAndPaths) {
  LoadSound();
  const auto& calls = audioCalls();
  // The count and three positions pin down the order of the list, so adding or moving an entry
  // means changing these numbers.
  ASSERT_EQ(calls.size(), 40u);
  EXPECT_EQ(calls.front(), "preloadEffect sound/crennick.ogg");
  EXPECT_EQ(calls[18], "preloadEffect sound/ui/EFF_UI_Button_OK.ogg");
  EXPECT_EQ(calls.back(), "preloadEffect sound/play/EFF_Zom_Damage_Kite.ogg");

  EXPECT_STREQ(SoundDirectory("zombie/die/EFF_Zom_Death_Boss"), "sound/zombie/die/EFF_Zom_Death_Boss.ogg");
  // With folder and ending this would be 410 characters, but 255 plus the terminator is the limit.
  std::string longName(400, 'n');
  EXPECT_EQ(strlen(SoundDirectory(longName.c_str())), 255u);  // cut, never past the buffer
}

TEST_F(SoundTest, StopSoundEffectStopsThePlayedEffectsRatherThanPausingThem) {
  // Ids of effects played by earlier tests may still be remembered, so they are flushed before the
  // recording starts.
  StopSoundEffect();
  audio().clearCalls();
  app().m_bSfxOn = true;
  const unsigned a = PlaySoundEffect("ui/EFF_UI_Button_OK");
  const unsigned b = PlaySoundEffect("weapon/EFF_Weapon_Reload");
  audio().clearCalls();
  StopSoundEffect();
  // One stop for each remembered id, in the order of playing. The list is emptied afterwards,
  // which is why a second call does nothing.
  const std::vector<std::string> expected = {"stopEffect " + std::to_string(a), "stopEffect " + std::to_string(b)};
  EXPECT_EQ(audioCalls(), expected);
  audio().clearCalls();
  StopSoundEffect();  // nothing left to stop
  EXPECT_TRUE(audioCalls().empty());
}

}  // namespace
