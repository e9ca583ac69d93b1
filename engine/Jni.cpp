#include "engine/Jni.h"

#include <map>
#include <mutex>
#include <tuple>

#include "engine/Log.h"

namespace eng::jni {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
  std::mutex mutex;
  std::map<Key, Method> methods;
  std::vector<std::string> calls;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool argsFit(const std::vector<Value::Kind>& params, const std::vector<Value>& args) {
  if (params.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (params[i] != args[i].kind) return false;
  }
  return true;
}

std::optional<Value> callStandIn(const std::string& cls, const std::string& name, const std::string& sig,
                                 const std::vector<Value>& args) {
  Method m;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.calls.push_back(cls + "." + name + " " + sig);
    auto it = r.methods.find(Key{cls, name, sig});
    if (it == r.methods.end()) return std::nullopt;
    m = it->second;
  }
  // Called outside the lock so a method may itself call back into the service.
  return m(args);
}

#ifdef ZD_HAVE_JNI
JavaVM* g_vm = nullptr;

bool clearException(JNIEnv* e) {
  if (!e->ExceptionCheck()) return false;
  e->ExceptionClear();
  return true;
}

std::optional<Value> callReal(JNIEnv* e, const std::string& cls, const std::string& name, const std::string& sig,
                              const std::vector<Value>& args, Value::Kind result) {
  jclass klass = e->FindClass(cls.c_str());
  if (clearException(e) || !klass) return std::nullopt;
  jmethodID id = e->GetStaticMethodID(klass, name.c_str(), sig.c_str());
  if (clearException(e) || !id) {
    e->DeleteLocalRef(klass);
    return std::nullopt;
  }
  std::vector<jvalue> jargs(args.size());
  std::vector<jstring> strings;
  for (size_t i = 0; i < args.size(); ++i) {
    switch (args[i].kind) {
      case Value::Kind::Int: jargs[i].i = args[i].number; break;
      case Value::Kind::Bool: jargs[i].z = args[i].number ? JNI_TRUE : JNI_FALSE; break;
      case Value::Kind::Text: {
        jstring s = e->NewStringUTF(args[i].text.c_str());
        strings.push_back(s);
        jargs[i].l = s;
        break;
      }
      case Value::Kind::Void: break;
    }
  }
  Value out;
  switch (result) {
    case Value::Kind::Void:
      e->CallStaticVoidMethodA(klass, id, jargs.data());
      break;
    case Value::Kind::Int:
      out = Value::ofInt(e->CallStaticIntMethodA(klass, id, jargs.data()));
      break;
    case Value::Kind::Bool:
      out = Value::ofBool(e->CallStaticBooleanMethodA(klass, id, jargs.data()) == JNI_TRUE);
      break;
    case Value::Kind::Text: {
      auto s = static_cast<jstring>(e->CallStaticObjectMethodA(klass, id, jargs.data()));
      out = Value::ofText(toText(e, s));
      if (s) e->DeleteLocalRef(s);
      break;
    }
  }
  bool threw = clearException(e);
  for (jstring s : strings) e->DeleteLocalRef(s);
  e->DeleteLocalRef(klass);
  if (threw) {
    log("jni: %s.%s threw", cls.c_str(), name.c_str());
    return std::nullopt;
  }
  return out;
}
#endif

}  // namespace

bool parseSignature(const std::string& sig, std::vector<Value::Kind>& params, Value::Kind& result) {
  static const std::string kString = "Ljava/lang/String;";
  params.clear();
  if (sig.empty() || sig[0] != '(') return false;
  size_t i = 1;
  while (i < sig.size() && sig[i] != ')') {
    if (sig[i] == 'I') {
      params.push_back(Value::Kind::Int);
      ++i;
    } else if (sig[i] == 'Z') {
      params.push_back(Value::Kind::Bool);
      ++i;
    } else if (sig.compare(i, kString.size(), kString) == 0) {
      params.push_back(Value::Kind::Text);
      i += kString.size();
    } else {
      return false;
    }
  }
  if (i >= sig.size()) return false;
  const std::string ret = sig.substr(i + 1);
  if (ret == "V") result = Value::Kind::Void;
  else if (ret == "I") result = Value::Kind::Int;
  else if (ret == "Z") result = Value::Kind::Bool;
  else if (ret == kString) result = Value::Kind::Text;
  else return false;
  return true;
}

std::optional<Value> callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                                const std::vector<Value>& args) {
  std::vector<Value::Kind> params;
  Value::Kind result;
  if (!parseSignature(signature, params, result) || !argsFit(params, args)) {
    log("jni: unsupported call %s %s", name.c_str(), signature.c_str());
    return std::nullopt;
  }
#ifdef ZD_HAVE_JNI
  if (JNIEnv* e = env()) return callReal(e, classPath, name, signature, args, result);
#endif
  return callStandIn(classPath, name, signature, args);
}

#ifdef ZD_HAVE_JNI
void setJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* javaVM() { return g_vm; }

JNIEnv* env() {
  if (!g_vm) return nullptr;
  JNIEnv* e = nullptr;
  jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4);
  if (rc == JNI_EDETACHED) {
    if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
  } else if (rc != JNI_OK) {
    return nullptr;
  }
  return e;
}

std::string toText(JNIEnv* e, jstring s) {
  if (!e || !s) return {};
  const char* chars = e->GetStringUTFChars(s, nullptr);
  if (!chars) return {};
  std::string out(chars);
  e->ReleaseStringUTFChars(s, chars);
  return out;
}

bool hasJavaVM() { return g_vm != nullptr; }
#else
bool hasJavaVM() { return false; }
#endif

void registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                    Method method) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.methods[Key{classPath, name, signature}] = std::move(method);
}

void unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.methods.erase(Key{classPath, name, signature});
}

void clearMethods() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.methods.clear();
}

std::vector<std::string> calls() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.calls;
}

void clearCalls() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.calls.clear();
}

}  // namespace eng::jni
