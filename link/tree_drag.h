#pragma once

#include <string>
#include <string_view>

class TObjectsTree;
class TTreeNode;

// What a drag out of the objects tree carries: the dragged node as its path of child positions
// from the roots. Drop targets (recipe windows, serial-device elements) find the node in the
// program's tree when the drag arrives; a path that no longer leads to a node finds none.
namespace TreeDrag {

// The MIME type a drag of a tree node is offered under.
inline constexpr char MimeType[] = "application/x-kestrum-tree-node";

// The payload for node: positions joined by "/", the root's first ("1/0" is the first device).
std::string Encode(const TTreeNode& node);

// The node the payload names in tree; nullptr when it names none.
TTreeNode* Decode(const TObjectsTree& tree, std::string_view payload);

}  // namespace TreeDrag
