// Stage story pages: a background and one text picture after another, turned by a
// 10 s timer or by a touch, ending in the mission briefing (or, after the last stage,
// in the stage end).
#include "battle/HelloWorld.h"
#include "core/Sound.h"

namespace {

// The background and the text use the same z order, so the code adds a background before the text
// that belongs on top of it.
constexpr int kStoryZ = 20;
// Seconds a text stays after its 0.5 s fade-in, so an untouched page ends after 10.5 s.
constexpr float kPageTime = 10.0f;

using Page = void (HelloWorld::*)(eng::Node*);

// One row of the story table. Page p shows texts[p] and ends through pages[p], so both lists need
// the same length; showStoryText indexes them without a range check.
struct Story {
  // Page p has touch index firstIndex + p. The ranges follow on from each other: the first story
  // has six pages, 1 to 6, so the next one starts at 7. Adding a page shifts the later stories,
  // and kByIndex must change with them.
  int firstIndex;  // touch index of the first page; 0: no touch paging
  const char* music;
  const char* background;
  std::vector<const char*> texts;
  std::vector<Page> pages;  // the call-back that ends each page
};

// The table is built on the first call and kept until the program ends, so callers may hold the
// returned reference.
const Story& storyOf(HelloWorld::StoryId id) {
  static const Story kStories[] = {
      {1, "stage_doc", "playscene_ui/stage_doc/doc_1_1.jpg",
       {"playscene_ui/stage_doc/Intro_1_1.png", "playscene_ui/stage_doc/Intro_1_2.png",
        "playscene_ui/stage_doc/Intro_1_3.png", "playscene_ui/stage_doc/Intro_1_4.png",
        "playscene_ui/stage_doc/Intro_1_5.png", "playscene_ui/stage_doc/Intro_1_6.png"},
       {&HelloWorld::stage_1_1_doc_0_callback, &HelloWorld::stage_1_1_doc_1_callback,
        &HelloWorld::stage_1_1_doc_2_callback, &HelloWorld::stage_1_1_doc_3_callback,
        &HelloWorld::stage_1_1_doc_4_callback, &HelloWorld::stage_1_1_doc_5_callback}},
      {7, "stage_doc", "playscene_ui/stage_doc/doc_1_9.jpg",
       {"playscene_ui/stage_doc/Intro_9_1.png", "playscene_ui/stage_doc/Intro_9_2.png",
        "playscene_ui/stage_doc/Intro_9_3.png"},
       {&HelloWorld::stage_9_1_doc_0_callback, &HelloWorld::stage_9_1_doc_1_callback,
        &HelloWorld::stage_9_1_doc_2_callback}},
      {10, "stage_doc", "playscene_ui/stage_doc/doc_2_1.jpg",
       {"playscene_ui/stage_doc/Intro_2_1_1.png", "playscene_ui/stage_doc/Intro_2_1_2.png",
        "playscene_ui/stage_doc/Intro_2_1_3.png"},
       {&HelloWorld::stage_2_1_doc_0_callback, &HelloWorld::stage_2_1_doc_2_callback,
        &HelloWorld::stage_2_1_doc_3_callback}},
      {13, "stage_doc", "playscene_ui/stage_doc/doc_2_9.jpg",
       {"playscene_ui/stage_doc/Intro_2_9_1.png", "playscene_ui/stage_doc/Intro_2_9_2.png",
        "playscene_ui/stage_doc/Intro_2_9_3.png"},
       {&HelloWorld::stage_2_9_doc_0_callback, &HelloWorld::stage_2_9_doc_2_callback,
        &HelloWorld::stage_2_9_doc_3_callback}},
      {16, "stage_doc", "playscene_ui/stage_doc/doc_3_1.jpg",
       {"playscene_ui/stage_doc/Intro_3_1_1.png", "playscene_ui/stage_doc/Intro_3_1_2.png",
        "playscene_ui/stage_doc/Intro_3_1_3.png"},
       {&HelloWorld::stage_3_1_doc_0_callback, &HelloWorld::stage_3_1_doc_2_callback,
        &HelloWorld::stage_3_1_doc_3_callback}},
      {19, "stage_doc", "playscene_ui/stage_doc/doc_3_9.jpg",
       {"playscene_ui/stage_doc/Intro_3_9_1.png", "playscene_ui/stage_doc/Intro_3_9_2.png",
        "playscene_ui/stage_doc/Intro_3_9_3.png"},
       {&HelloWorld::stage_3_9_doc_0_callback, &HelloWorld::stage_3_9_doc_2_callback,
        &HelloWorld::stage_3_9_doc_3_callback}},
      {22, "stage_doc", "bg_night001.jpg", {"playscene_ui/stage_doc/Intro_4_1_1.png"},
       {&HelloWorld::stage_4_1_doc_0_callback}},
      {23, "stage_doc", "bg_sewer.jpg", {"playscene_ui/stage_doc/Intro_5_1_1.png"},
       {&HelloWorld::stage_4_1_doc_0_callback}},
      {24, "stage_doc", "bg_bridge.jpg",
       {"playscene_ui/stage_doc/Intro_6_1_1.png", "playscene_ui/stage_doc/Intro_6_1_2.png"},
       {&HelloWorld::stage_6_1_doc_0_callback, &HelloWorld::stage_4_1_doc_0_callback}},
      {26, "stage_doc", "bg_desert.jpg",
       {"playscene_ui/stage_doc/Intro_7_1_1.png", "playscene_ui/stage_doc/Intro_7_1_2.png"},
       {&HelloWorld::stage_7_1_doc_0_callback, &HelloWorld::stage_4_1_doc_0_callback}},
      {0, "Endding", "bg_desert.jpg",
       {"playscene_ui/stage_doc/Intro_end_1.png", "playscene_ui/stage_doc/Intro_end_2.png"},
       {&HelloWorld::stage_end_doc_0_callback, &HelloWorld::stage_end_doc_1_callback}},
  };
  // The id serves directly as a row number, so the rows must stand in the order of the StoryId
  // values.
  return kStories[static_cast<int>(id)];
}

// A touch index split in two. Index 8 becomes story s1_9, whose first index is 7, and page 1,
// which is its second page because pages count from 0.
struct TouchPage {
  HelloWorld::StoryId story;
  int page;
};

// Touch index 1-27 to the story and page whose call-back it runs.
bool touchPage(int index, TouchPage* out) {
  using S = HelloWorld::StoryId;
  // A story is repeated here once for each of its pages: six entries for s1_1, three for s1_9, one
  // for s4_1. The end story is absent because it has no touch paging.
  static const S kByIndex[27] = {S::s1_1, S::s1_1, S::s1_1, S::s1_1, S::s1_1, S::s1_1, S::s1_9, S::s1_9, S::s1_9,
                                 S::s2_1, S::s2_1, S::s2_1, S::s2_9, S::s2_9, S::s2_9, S::s3_1, S::s3_1, S::s3_1,
                                 S::s3_9, S::s3_9, S::s3_9, S::s4_1, S::s5_1, S::s6_1, S::s6_1, S::s7_1, S::s7_1};
  // Index 0 stands for no page to touch. On false, *out stays unwritten, so the caller has to test
  // the result before reading it.
  if (index < 1 || index > 27) return false;
  const S story = kByIndex[index - 1];
  *out = {story, index - storyOf(story).firstIndex};
  return true;
}

}  // namespace

eng::Vec2 HelloWorld::storyCentre() const {
  return {m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2};
}

// A text picture at its place, faded in; after its time the page's call-back runs with
// it, the page index moving on as a touch would move it.
void HelloWorld::showStoryText(StoryId id, int page) {
  const Story& story = storyOf(id);
  auto* text = eng::Sprite::create(story.texts[page]);
  text->setPosition(storyCentre() + eng::Vec2(0, -85));
  addChild(text, kStoryZ, kTagStoryText);
  m_pStoryText = text;
  // The closing page of the ending stays for 5 s instead, so it is gone 5.5 s after it appears.
  const float wait = id == StoryId::end && page == 1 ? 5.0f : kPageTime;
  // The lambda below copies this pointer, as it runs long after this method has returned.
  const Page next = story.pages[page];
  text->runAction(eng::Sequence::create(
      {eng::FadeIn::create(0.5f), eng::DelayTime::create(wait), eng::CallFuncN::create([this, next](eng::Node* n) {
         // Timer and touch run the same call-backs, so this flag is what tells turnStoryPage that
         // the timer is calling. It is up just for the length of the call.
         m_bStoryByTimer = true;
         (this->*next)(n);
         m_bStoryByTimer = false;
       })}));
}

// The touch index is left as it is here. For s1_1 it has to be 1 while the first page shows, or
// turnStoryPage ignores the call that should end that page.
void HelloWorld::openStory(StoryId id) {
  const Story& story = storyOf(id);
  // Several stories share stage_4_1_doc_0_callback, which reads m_eStory to find out which of them
  // is open.
  m_eStory = id;
  m_bStoryTimerTurned = false;
  PlaySoundBack(story.music, true);
  auto* back = eng::Sprite::create(story.background);
  back->setPosition(storyCentre());
  addChild(back, kStoryZ, kTagStoryBack);
  showStoryText(id, 0);
}

// The call-back that ends page `page` of a story: the next page, or the end.
void HelloWorld::turnStoryPage(StoryId id, int page, eng::Node* shown) {
  const Story& story = storyOf(id);
  const bool byTimer = m_bStoryByTimer;
  if (id == StoryId::s1_1) {
    // The first story turns one page by itself beyond the last one touched, then waits.
    if (m_nStoryPage != story.firstIndex + page) return;
    // Example: the timer ends page 0 and sets the flag. When the timer of page 1 runs out, the
    // call returns here and the page stays. A touch then ends page 1 and clears the flag, so page
    // 2 may again end by timer.
    if (byTimer && m_bStoryTimerTurned) return;
    m_bStoryTimerTurned = byTimer;
  }
  // The waiting timer sequence runs on this text node, so a page ended by touch takes its own
  // timer away with it.
  if (shown) shown->removeFromParent(true);
  // Drops the pointer to the removed text, so that a later touch does not pass on a dead node.
  // This compares addresses and does not look into the node.
  if (shown == m_pStoryText) m_pStoryText = nullptr;
  // Pages count from 0, so with three texts page 2 is the last: 2 + 1 >= 3.
  const bool last = page + 1 >= static_cast<int>(story.texts.size());
  if (last) {
    removeChildByTag(kTagStoryBack);
    StopSoundBack();
    // Index 0 makes storyPageTouched do nothing, so it is set before the briefing or the stage end
    // takes over.
    m_nStoryPage = 0;
    if (id == StoryId::end)
      endStage();
    else
      ReadyStageGame();
    return;
  }
  // The last two texts of the first story have a different background. It gets the same tag, so
  // the clean-up after the last page finds it, and it is added before the next text.
  if (id == StoryId::s1_1 && page == 3) {
    removeChildByTag(kTagStoryBack);
    auto* back = eng::Sprite::create("playscene_ui/stage_doc/doc_1_2.jpg");
    back->setPosition(storyCentre());
    addChild(back, kStoryZ, kTagStoryBack);
  }
  // The ending has firstIndex 0 and must keep touch index 0. Without this test its first page
  // would set 0 + 0 + 1 = 1, which names the first page of s1_1.
  if (story.firstIndex) m_nStoryPage = story.firstIndex + page + 1;
  showStoryText(id, page + 1);
}

// A touch while a story shows: the call-back of the page the index names.
// The touch moves the index on by itself, so a call-back that finds another story open
// still leaves the index where the touch puts it: 0 after a story's last page, else the
// next one.
void HelloWorld::storyPageTouched() {
  // The index is copied because the call-back changes m_nStoryPage itself. With index 8,
  // turnStoryPage sets 7 + 1 + 1 = 9, and the line after the call arrives at the same 8 + 1.
  const int index = m_nStoryPage;
  TouchPage at;
  if (!touchPage(index, &at)) return;
  const Story& story = storyOf(at.story);
  const bool last = at.page + 1 >= static_cast<int>(story.texts.size());
  (this->*story.pages[at.page])(m_pStoryText);
  m_nStoryPage = last ? 0 : index + 1;
}

void HelloWorld::stage_1_1_doc() { openStory(StoryId::s1_1); }
void HelloWorld::stage_1_9_doc() { openStory(StoryId::s1_9); }
void HelloWorld::stage_2_1_doc() { openStory(StoryId::s2_1); }
void HelloWorld::stage_2_9_doc() { openStory(StoryId::s2_9); }
void HelloWorld::stage_3_1_doc() { openStory(StoryId::s3_1); }
void HelloWorld::stage_3_9_doc() { openStory(StoryId::s3_9); }
void HelloWorld::stage_4_1_doc() { openStory(StoryId::s4_1); }
void HelloWorld::stage_5_1_doc() { openStory(StoryId::s5_1); }
void HelloWorld::stage_6_1_doc() { openStory(StoryId::s6_1); }
void HelloWorld::stage_7_1_doc() { openStory(StoryId::s7_1); }
void HelloWorld::stage_end_doc() {
  // With index 0 storyPageTouched returns at once, so the ending moves on by its timers alone.
  m_nStoryPage = 0;
  openStory(StoryId::end);
}

// These wrappers give each page the one-argument form that the table and the action sequence need.
// The node is the text to remove: the timer passes the sprite it runs on, a touch passes
// m_pStoryText.
void HelloWorld::stage_1_1_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s1_1, 0, n); }
void HelloWorld::stage_1_1_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::s1_1, 1, n); }
void HelloWorld::stage_1_1_doc_2_callback(eng::Node* n) { turnStoryPage(StoryId::s1_1, 2, n); }
void HelloWorld::stage_1_1_doc_3_callback(eng::Node* n) { turnStoryPage(StoryId::s1_1, 3, n); }
void HelloWorld::stage_1_1_doc_4_callback(eng::Node* n) { turnStoryPage(StoryId::s1_1, 4, n); }
void HelloWorld::stage_1_1_doc_5_callback(eng::Node* n) { turnStoryPage(StoryId::s1_1, 5, n); }
void HelloWorld::stage_9_1_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s1_9, 0, n); }
void HelloWorld::stage_9_1_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::s1_9, 1, n); }
void HelloWorld::stage_9_1_doc_2_callback(eng::Node* n) { turnStoryPage(StoryId::s1_9, 2, n); }
// The three-page stories name their pages 0, 2 and 3; page name 1 is the second page too.
void HelloWorld::stage_2_1_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s2_1, 0, n); }
void HelloWorld::stage_2_1_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::s2_1, 1, n); }
void HelloWorld::stage_2_1_doc_2_callback(eng::Node* n) { turnStoryPage(StoryId::s2_1, 1, n); }
void HelloWorld::stage_2_1_doc_3_callback(eng::Node* n) { turnStoryPage(StoryId::s2_1, 2, n); }
void HelloWorld::stage_2_9_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s2_9, 0, n); }
void HelloWorld::stage_2_9_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::s2_9, 1, n); }
void HelloWorld::stage_2_9_doc_2_callback(eng::Node* n) { turnStoryPage(StoryId::s2_9, 1, n); }
void HelloWorld::stage_2_9_doc_3_callback(eng::Node* n) { turnStoryPage(StoryId::s2_9, 2, n); }
void HelloWorld::stage_3_1_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s3_1, 0, n); }
void HelloWorld::stage_3_1_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::s3_1, 1, n); }
void HelloWorld::stage_3_1_doc_2_callback(eng::Node* n) { turnStoryPage(StoryId::s3_1, 1, n); }
void HelloWorld::stage_3_1_doc_3_callback(eng::Node* n) { turnStoryPage(StoryId::s3_1, 2, n); }
void HelloWorld::stage_3_9_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s3_9, 0, n); }
void HelloWorld::stage_3_9_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::s3_9, 1, n); }
void HelloWorld::stage_3_9_doc_2_callback(eng::Node* n) { turnStoryPage(StoryId::s3_9, 1, n); }
void HelloWorld::stage_3_9_doc_3_callback(eng::Node* n) { turnStoryPage(StoryId::s3_9, 2, n); }
// The last page of the one-page and two-page stories, whichever of them shows.
void HelloWorld::stage_4_1_doc_0_callback(eng::Node* n) {
  // The page comes from the open story's length: 1 - 1 = 0 for s4_1 and s5_1, 2 - 1 = 1 for s6_1
  // and s7_1.
  const Story& story = storyOf(m_eStory);
  turnStoryPage(m_eStory, static_cast<int>(story.texts.size()) - 1, n);
}
void HelloWorld::stage_5_1_doc_0_callback(eng::Node* n) { stage_4_1_doc_0_callback(n); }
// A first page of two needs its own call-back, since the shared one would end the story here.
void HelloWorld::stage_6_1_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s6_1, 0, n); }
void HelloWorld::stage_7_1_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::s7_1, 0, n); }
void HelloWorld::stage_end_doc_0_callback(eng::Node* n) { turnStoryPage(StoryId::end, 0, n); }
void HelloWorld::stage_end_doc_1_callback(eng::Node* n) { turnStoryPage(StoryId::end, 1, n); }
