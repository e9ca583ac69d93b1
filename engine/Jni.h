#pragma once
// Static Java method calls, looked up by class path, name and JNI signature.
//
// Two back ends: a real Java VM once one is attached (the library load entry hands
// it over), else an in-process stand-in: a registry of methods keyed by class,
// name and signature that the host program and tests fill. A method that cannot be
// found, or that throws, gives no result and the caller uses its fallback.
//
// Supported signatures: arguments of I, Z and Ljava/lang/String;, result V, I, Z or
// Ljava/lang/String;.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#ifdef ZD_HAVE_JNI
#include <jni.h>
#endif

namespace eng::jni {

struct Value {
  enum class Kind { Void, Int, Bool, Text };
  Kind kind = Kind::Void;
  int number = 0;  // Int, and Bool as 0 or 1
  std::string text;

  static Value none() { return {}; }
  static Value ofInt(int v) { Value r; r.kind = Kind::Int; r.number = v; return r; }
  static Value ofBool(bool v) { Value r; r.kind = Kind::Bool; r.number = v ? 1 : 0; return r; }
  static Value ofText(std::string t) { Value r; r.kind = Kind::Text; r.text = std::move(t); return r; }
};

// Calls a static method; nullopt when it is missing, throws, or the arguments do
// not fit the signature.
std::optional<Value> callStatic(const std::string& classPath, const std::string& name,
                                const std::string& signature, const std::vector<Value>& args = {});

// The argument kinds and the result kind of a signature; false for one we do not support.
bool parseSignature(const std::string& signature, std::vector<Value::Kind>& params, Value::Kind& result);

#ifdef ZD_HAVE_JNI
// Real back end. The VM stays attached for the process; nullptr detaches the service.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();
// The calling thread's environment, attaching the thread when needed; null without a VM.
JNIEnv* env();
// A Java string as UTF-8 text (empty for null); releases the characters.
std::string toText(JNIEnv* env, jstring s);
#endif
bool hasJavaVM();

// --- in-process stand-in ---
using Method = std::function<Value(const std::vector<Value>& args)>;
void registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                    Method method);
void unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature);
void clearMethods();
// Every stand-in call as "class.name signature", found or not, in call order.
std::vector<std::string> calls();
void clearCalls();

}  // namespace eng::jni
