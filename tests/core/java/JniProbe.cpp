// Test-only natives of JniProbe: run the bridge calls inside a real JVM and report.
#include <jni.h>

#include <string>

#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Jni.h"
#include "engine/Node.h"
#include "engine/Layer.h"

namespace {
// The result is a local reference, which stays valid while the native method returns it to Java.
jstring out(JNIEnv* env, const std::string& s) { return env->NewStringUTF(s.c_str()); }
}  // namespace

extern "C" {

// The JVM finds this function by its exported name, made of package, class and method. A rename on
// the Java side needs the same rename here.
JNIEXPORT void JNICALL Java_com_orv_game_kr_quarvelmain_JniProbe_setWritableDir(JNIEnv* env, jclass, jstring dir) {
  eng::files::setWritableDir(eng::jni::toText(env, dir));
}

// Returns one key=value line per question, so that the Java side can compare the whole text at
// once.
JNIEXPORT jstring JNICALL Java_com_orv_game_kr_quarvelmain_JniProbe_bridgeCalls(JNIEnv* env, jclass) {
  std::string r;
  r += "vm=" + std::to_string(eng::jni::hasJavaVM() ? 1 : 0) + "\n";
  r += "language=" + std::to_string(TavJniUse::getLanguage()) + "\n";
  r += "telecom=" + std::to_string(TavJniUse::getTelecom()) + "\n";
  r += "regid=" + TavJniUse::getRegID() + "\n";
  r += "token=" + TavJniUse::getAccessToken() + "\n";
  r += "device=" + TavJniUse::getDeviceUniqueId() + "\n";
  char id[4];  // shorter than the id: the copy must stop at the buffer
  // The buffer has room for three characters and the terminator. The next line appends it as a C
  // string, so the terminator has to be inside those 4 bytes.
  const int found = TavJniUse::GetFackbookID(id, sizeof id);
  r += "facebook=" + std::to_string(found) + ":" + id + "\n";
  TavJniUse::LoginFackbook();
  r += "facebookMode=" + std::to_string(GameApp::shared()->m_bFacebookMode ? 1 : 0) + "\n";
  TavJniUse::OpenUrl("https://example.invalid/terms");
  TavJniUse::callBuyItem(3, TavJniUse::settings().storePayload);
  TavJniUse::callLoadInterstitialAds();
  TavJniUse::callDisplayInterstitial();
  // Asked last, so that it shows an exception left pending by the calls before it.
  r += "pending=" + std::to_string(env->ExceptionCheck() ? 1 : 0);
  return out(env, r);
}

JNIEXPORT jstring JNICALL Java_com_orv_game_kr_quarvelmain_JniProbe_gameState(JNIEnv* env, jclass) {
  GameApp* app = GameApp::shared();
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  // -1 stands for no running scene or a scene without children; otherwise it is the tag of the
  // first child.
  const int tag = scene && !scene->getChildren().empty() ? scene->getChildren()[0]->getTag() : -1;
  // Reads for example "payment:0,consume:1:text,scene:2,ended:0". Without an app the payment and
  // consume numbers are -1 and the text is empty.
  std::string r = "payment:" + std::to_string(app ? app->m_nPaymentState : -1) +
                  ",consume:" + std::to_string(app ? app->m_bConsumeOk : -1) + ":" +
                  (app ? app->m_strConsumeResult : "") + ",scene:" + std::to_string(tag) +
                  ",ended:" + std::to_string(eng::Director::shared().hasEnded() ? 1 : 0);
  return out(env, r);
}

}  // extern "C"
