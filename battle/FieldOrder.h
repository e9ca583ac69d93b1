#pragma once
// The battlefield's objects in key (creation) order. The field keeps its children in
// drawing order, which follows the lanes; the hit test needs creation order. The list is
// rebuilt only when the field's children change, so a shot on an unchanged field neither
// looks at the other children nor sorts.
#include <cstddef>
#include <vector>

namespace eng {
class Node;
}
class CCObjectMonster;

class FieldOrder {
 public:
  // The objects, keys ascending; rebuilt first when the field's children changed.
  const std::vector<CCObjectMonster*>& of(const eng::Node* field);
  // Changes with every rebuild: a walk that sees it change finds its place again by tag.
  unsigned stamp() const { return rebuilds_; }
  // Index of the first object with a tag above `tag`.
  size_t after(int tag) const;

 private:
  struct Item {
    int tag;
    unsigned place;  // among the field's children, so equal tags keep drawing order
    CCObjectMonster* obj;
  };
  void rebuild(const eng::Node* field);

  std::vector<CCObjectMonster*> objs_;
  std::vector<Item> scratch_;
  const eng::Node* field_ = nullptr;
  unsigned fieldStamp_ = 0;
  unsigned rebuilds_ = 0;
};
