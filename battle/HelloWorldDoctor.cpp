// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

#include "core/GameApp.h"

void HelloWorld::runDoctor(int page) {
  m_nDoctorPage = page;
  m_bDoctorShown = true;
  runDoctorAllEndCallBack(nullptr);
}
void HelloWorld::runDoctorEndCallBack(eng::Node*) {}
void HelloWorld::runDoctorTongueEndCallBack(eng::Node*) {}
void HelloWorld::runDoctorTongue2EndCallBack(eng::Node*) {}
void HelloWorld::runDoctorTongue3EndCallBack(eng::Node*) {}
void HelloWorld::doctor_menu_1_Callback(eng::Ref*) {}
void HelloWorld::doctor_menu_2_Callback(eng::Ref*) {}
void HelloWorld::doctor_menu_3_Callback(eng::Ref*) {}
void HelloWorld::doctor_menu_4_Callback(eng::Ref*) {}
void HelloWorld::runDoctorAllEndCallBack(eng::Node*) {
  m_bDoctorShown = false;
  GameApp* app = GameApp::shared();
  if (!app) return;
  const int page = m_nDoctorPage;
  if (page == 109 || page == 110) {
    app->m_nUserData[page == 109 ? 33 : 34] = 1;
    startPlainPlay();
  } else if (page >= 20000 && page < 20100) {
    for (int e : {0, 14, 15, 16}) app->m_nUserData[e] = 1;
    app->GameSaveData();
    startPlainPlay();
  }
}
void HelloWorld::tutorial_step2_tick(float) {}
void HelloWorld::tutorial_step4_tick(float) {}
