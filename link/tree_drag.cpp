/*
 * Turns a tree node into a slash-separated path of child positions and back, descending from the
 * roots one position at a time.
 */
#include "link/tree_drag.h"

#include <charconv>
#include <vector>

#include "link/objects_tree.h"

namespace TreeDrag {

std::string Encode(const TTreeNode& node) {
  std::vector<int> path;
  // Walks up to the root, so the positions are gathered leaf first and written in reverse.
  for (const TTreeNode* at = &node; at != nullptr; at = at->Parent())
    path.push_back(at->Index());
  std::string payload;
  for (auto position = path.rbegin(); position != path.rend(); ++position)
    payload += (payload.empty() ? "" : "/") + std::to_string(*position);
  return payload;
}

TTreeNode* Decode(const TObjectsTree& tree, std::string_view payload) {
  TTreeNode* node = nullptr;
  while (true) {
    const std::size_t slash = payload.find('/');
    const std::string_view part = payload.substr(0, slash);
    int position = -1;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), position);
    // An empty part, a non-number, trailing characters or a negative position rejects the whole
    // payload. For example, "1/0" takes root 1 and then its child 0.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || position < 0)
      return nullptr;
    const int count = node == nullptr ? tree.RootCount() : node->Count();
    // A position past the current count finds no node, as when the tree has changed since the drag
    // began.
    if (position >= count)
      return nullptr;
    node = node == nullptr ? tree.Root(position) : node->Item(position);
    if (slash == std::string_view::npos)
      return node;
    payload.remove_prefix(slash + 1);
  }
}

}  // namespace TreeDrag
