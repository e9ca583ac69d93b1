/*
 * Caches a field's monster objects sorted by tag. The after method searches the list the last of
 * call left, so call of first.
 */
#include "battle/FieldOrder.h"

#include <algorithm>

#include "enemies/CCObjectMonster.h"
#include "engine/Node.h"

const std::vector<CCObjectMonster*>& FieldOrder::of(const eng::Node* field) {
  if (!field) {
    objs_.clear();
    field_ = nullptr;
    return objs_;
  }
  if (field != field_ || field->childrenStamp() != fieldStamp_) rebuild(field);
  return objs_;
}

void FieldOrder::rebuild(const eng::Node* field) {
  field_ = field;
  fieldStamp_ = field->childrenStamp();
  ++rebuilds_;
  scratch_.clear();
  unsigned place = 0;
  for (eng::Node* child : field->getChildren()) {
    ++place;
    // The cheap tag test spares other children the dynamic_cast.
    if (child->getTag() < CCObjectMonster::tagForKey(0)) continue;
    if (auto* obj = dynamic_cast<CCObjectMonster*>(child)) scratch_.push_back(Item{child->getTag(), place, obj});
  }
  // std::sort is not stable, so place settles equal tags.
  std::sort(scratch_.begin(), scratch_.end(),
            [](const Item& a, const Item& b) { return a.tag != b.tag ? a.tag < b.tag : a.place < b.place; });
  objs_.clear();
  for (const Item& i : scratch_) objs_.push_back(i.obj);
}

size_t FieldOrder::after(int tag) const {
  // With tags 5, 7, 7, 9, after(7) is 3 and after(9) is 4, the list's size, meaning none follows.
  auto it = std::upper_bound(objs_.begin(), objs_.end(), tag,
                             [](int t, const CCObjectMonster* o) { return t < o->getTag(); });
  return static_cast<size_t>(it - objs_.begin());
}
