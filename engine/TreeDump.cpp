/*
 * Turns a node tree into text by walking it depth first, a parent's line before its children's,
 * all appended to one string; a null root gives an empty string.
 */
#include "engine/TreeDump.h"

#include <cstdio>
#include <string>

#include "engine/Node.h"

namespace eng {
namespace {
std::string num(float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.2f", v);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void dumpNode(const Node* n, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += n->className();
  out += " tag=" + std::to_string(n->getTag());
  out += " z=" + std::to_string(n->getZOrder());
  out += " pos=(" + num(n->getPositionX()) + "," + num(n->getPositionY()) + ")";
  out += " visible=";
  out += n->isVisible() ? "1" : "0";
  std::string extra = n->describe();
  if (!extra.empty()) out += " " + extra;
  out += "\n";
  for (const Node* c : n->getChildren()) dumpNode(c, depth + 1, out);
}
}  // namespace

std::string dumpTree(const Node* root) {
  std::string out;
  if (root) dumpNode(root, 0, out);
  return out;
}

}  // namespace eng
