#pragma once
// Notification centre: synchronous posts with a typed payload. Observers are
// called in registration order from a snapshot; one removed during a post is not
// called; nested posts are allowed; a post with no observer does nothing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"

namespace eng {

struct Payload {
  enum class Kind { None, Int, Text, Record, TextPair };
  Kind kind = Kind::None;
  int number = 0;
  std::string text;
  std::string text2;
  const void* record = nullptr;

  Payload() = default;
  static Payload ofInt(int v) { Payload p; p.kind = Kind::Int; p.number = v; return p; }
  static Payload ofText(std::string t) { Payload p; p.kind = Kind::Text; p.text = std::move(t); return p; }
  static Payload ofRecord(const void* r) { Payload p; p.kind = Kind::Record; p.record = r; return p; }
  static Payload ofPair(std::string a, std::string b) {
    Payload p; p.kind = Kind::TextPair; p.text = std::move(a); p.text2 = std::move(b); return p;
  }
  template <class T> const T* as() const { return static_cast<const T*>(record); }
};

class NotificationCenter {
 public:
  static NotificationCenter& shared();

  void addObserver(Ref* target, NoticeSel sel, const std::string& name);
  void removeObserver(Ref* target, const std::string& name);
  void removeAllObservers(Ref* target);
  void post(const std::string& name, const Payload& payload = Payload());
  size_t observerCount(const std::string& name) const;

  // Tests: called for every post, observed or not, before the observers.
  using Recorder = std::function<void(const std::string& name, const Payload& payload)>;
  void setRecorder(Recorder r) { recorder_ = std::move(r); }
  void reset();

 private:
  struct Observer {
    Ref* target;
    NoticeSel sel;
    std::string name;
    unsigned id;
  };
  std::vector<Observer> observers_;
  std::vector<unsigned> removedDuringPost_;
  std::vector<std::vector<unsigned>> snapshots_;  // observer ids of the posts under way, by depth
  unsigned nextId_ = 1;
  int posting_ = 0;
  Recorder recorder_;
};

}  // namespace eng
