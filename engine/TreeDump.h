#pragma once
// Readable dump of a node tree: one line a node, indented by depth:
//   Sprite tag=12 z=3 pos=(240,160) visible=1 picture=shop/bg.png
#include <string>

namespace eng {
class Node;
std::string dumpTree(const Node* root);
}  // namespace eng
