// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::stage_1_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_1_9_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_2_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_2_9_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_3_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_3_9_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_4_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_5_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_6_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_7_1_doc() {
  m_nStoryPage = 0;
  ReadyStageGame();
}
void HelloWorld::stage_end_doc() {}
void HelloWorld::stage_1_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_1_1_doc_1_callback(eng::Node*) {}
void HelloWorld::stage_1_1_doc_2_callback(eng::Node*) {}
void HelloWorld::stage_1_1_doc_3_callback(eng::Node*) {}
void HelloWorld::stage_1_1_doc_4_callback(eng::Node*) {}
void HelloWorld::stage_1_1_doc_5_callback(eng::Node*) {}
void HelloWorld::stage_9_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_9_1_doc_1_callback(eng::Node*) {}
void HelloWorld::stage_9_1_doc_2_callback(eng::Node*) {}
void HelloWorld::stage_2_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_2_1_doc_1_callback(eng::Node*) {}
void HelloWorld::stage_2_1_doc_2_callback(eng::Node*) {}
void HelloWorld::stage_2_1_doc_3_callback(eng::Node*) {}
void HelloWorld::stage_2_9_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_2_9_doc_1_callback(eng::Node*) {}
void HelloWorld::stage_2_9_doc_2_callback(eng::Node*) {}
void HelloWorld::stage_2_9_doc_3_callback(eng::Node*) {}
void HelloWorld::stage_3_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_3_1_doc_1_callback(eng::Node*) {}
void HelloWorld::stage_3_1_doc_2_callback(eng::Node*) {}
void HelloWorld::stage_3_1_doc_3_callback(eng::Node*) {}
void HelloWorld::stage_3_9_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_3_9_doc_1_callback(eng::Node*) {}
void HelloWorld::stage_3_9_doc_2_callback(eng::Node*) {}
void HelloWorld::stage_3_9_doc_3_callback(eng::Node*) {}
void HelloWorld::stage_4_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_5_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_6_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_7_1_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_end_doc_0_callback(eng::Node*) {}
void HelloWorld::stage_end_doc_1_callback(eng::Node*) {}
