// The tree view's directory trees: building, reading children, visible rows, expanding to a
// path, collapsing and the changes a file operation reports.
#include "view/vpto_tree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "filesystem/file_layer.h"
#include "view/vpo_internal.h"
#include "win_dos.h"
#include "win_kernel.h"

namespace {

// A DOS search with these attributes returns ordinary files as well, so ReadOneLevel still tests
// each record for the directory bit.
constexpr WORD kSubdirectoryMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr WORD kNoMoreFiles = 18;
// Half of a 15-row page: a centred row has 7 rows above it and 7 below.
constexpr int kHalfPage = 7;

struct TreeState {
  VptoDriveTree drives[VPTO_DRIVE_COUNT];
  BOOL lookAhead = TRUE;
};
// The state is made on first use. Static storage is zeroed beforehand, which gives each drive a
// null currentNode and a zero top although those fields have no initialisers.
TreeState& Trees() {
  static TreeState state;
  return state;
}

// The result indexes `drives`: 'C' and 'c' both give 2, and anything that is not a letter gives
// -1. The cast matters because toupper is undefined for negative char values.
int DriveIndex(char letter) {
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

// First character as DOS gives it, the rest in lower case.
void ShownName(const char* found, char* name) {
  lstrcpyn(name, found, VPTO_NAME_SIZE);
  if (name[0] != '\0') AnsiLower(name + 1);
}

// The one ordering of siblings: the sort after reading and the insertion in VptoApplyChange must
// both use it, or upper_bound would search a list sorted by another rule.
bool NameBefore(const std::unique_ptr<TreeNode>& a, const std::unique_ptr<TreeNode>& b) {
  return lstrcmp(a->name, b->name) < 0;
}

// The caller owns the new node and must put it into the parent's list itself; here the parent is
// just recorded and supplies the depth.
std::unique_ptr<TreeNode> NewNode(TreeNode* parent, const char* name) {
  auto node = std::make_unique<TreeNode>();
  node->depth = parent != nullptr ? static_cast<WORD>(parent->depth + 1) : 0;
  lstrcpyn(node->name, name, VPTO_NAME_SIZE);
  node->childrenCount = VPTO_NOT_READ;
  node->parent = parent;
  return node;
}

// Step 1 of reading: the node's own subdirectories, sorted. FALSE when the directory
// cannot be searched.
BOOL ReadOneLevel(TreeNode* node) {
  char path[VPTO_PATH_SIZE];
  if (!VptoNodePath(node, path)) return FALSE;
  const std::string pattern = std::string(path) + "\\*.*";
  // Collected apart from the node, so a search that cannot start leaves the node's old children
  // untouched.
  std::vector<std::unique_ptr<TreeNode>> found;
  FileFindRecord record{};
  LPOFILESETQUIET();
  WORD code = LPOFILEFINDFIRST(pattern.c_str(), kSubdirectoryMask, &record);
  if (code != 0 && code != kNoMoreFiles) return FALSE;
  while (code == 0) {
    if ((record.attribute & DOS_ATTR_DIRECTORY) != 0 && std::strcmp(record.name, ".") != 0 &&
        std::strcmp(record.name, "..") != 0) {
      char name[VPTO_NAME_SIZE];
      ShownName(record.name, name);
      found.push_back(NewNode(node, name));
    }
    LPOFILESETQUIET();
    code = LPOFILEFINDNEXT(&record);
  }
  std::sort(found.begin(), found.end(), NameBefore);
  // Destroys the former child nodes with everything below them. Pointers to those nodes, such as
  // the ones in `rows`, are invalid from here on, so the rows must be rebuilt before use.
  node->children = std::move(found);
  node->hasSubfolder = FALSE;
  // Capped at 0x7FFF so that a large count cannot turn negative in a SHORT and be taken for
  // VPTO_NOT_READ.
  node->childrenCount = static_cast<SHORT>(std::min<size_t>(node->children.size(), 0x7FFF));
  if (node->children.empty()) node->expanded = FALSE;
  return TRUE;
}

// Look-ahead of a node not read yet: whether it has a subfolder, asked without reading it.
// With none it counts as read (no children); with one it is read when it is expanded.
void Probe(TreeNode* node) {
  if (node->childrenCount != VPTO_NOT_READ) return;
  char path[VPTO_PATH_SIZE];
  BOOL has = TRUE;
  LPOFILESETQUIET();
  // If the question cannot be answered, the node simply stays unread and hasSubfolder keeps its
  // value.
  if (!VptoNodePath(node, path) || LPOFILEHASSUBDIRECTORY(path, &has) != 0) return;
  node->hasSubfolder = has;
  if (has) return;
  node->children.clear();
  node->childrenCount = 0;
  node->expanded = FALSE;
}

// Walks depth first, a parent before its children, and skips what lies below a collapsed node.
// With root and A expanded the order is root, A, A's children, B. The current node's index is the
// list's size just before it is added.
void ListRows(VptoDriveTree& tree, TreeNode* node) {
  if (node->current) tree.currentRow = static_cast<int>(tree.rows.size());
  tree.rows.push_back(node);
  if (!node->expanded) return;
  for (auto& child : node->children) ListRows(tree, child.get());
}

// Splits "C:\A\B" into names after the root. FALSE for a malformed path.
BOOL SplitPath(const char* path, std::vector<std::string>* names) {
  if (path == nullptr || DriveIndex(path[0]) < 0 || path[1] != ':') return FALSE;
  if (std::strlen(path) >= VPTO_PATH_SIZE) return FALSE;
  const char* at = path + 2;
  while (*at != '\0') {
    if (*at != '\\') return FALSE;
    ++at;
    const char* end = std::strchr(at, '\\');
    const size_t length = end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at);
    if (length == 0 || length >= VPTO_NAME_SIZE) return FALSE;
    names->emplace_back(at, length);
    at += length;
  }
  return TRUE;
}

// Directory instances give paths in upper case, the tree keeps names as shown: DOS names
// compare without regard to case.
TreeNode* ChildNamed(TreeNode* node, const std::string& name) {
  for (auto& child : node->children)
    if (lstrcmpi(name.c_str(), child->name) == 0) return child.get();
  return nullptr;
}

// Clears the flag through the pointer, so the current node must still exist when this is called.
void ForgetCurrent(VptoDriveTree& tree) {
  if (tree.currentNode != nullptr) tree.currentNode->current = FALSE;
  tree.currentNode = nullptr;
}

// Climbs from `node` to the root, so a node counts as containing itself.
bool Contains(const TreeNode* ancestor, const TreeNode* node) {
  for (; node != nullptr; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

}  // namespace

VptoDriveTree* VptoTree(char driveLetter) {
  const int index = DriveIndex(driveLetter);
  return index >= 0 ? &Trees().drives[index] : nullptr;
}

void VptoSetLookAhead(BOOL on) { Trees().lookAhead = on; }
BOOL VptoLookAhead(void) { return Trees().lookAhead; }

void VptoResetTree(char driveLetter) {
  VptoDriveTree* tree = VptoTree(driveLetter);
  // Assigning an empty tree frees all the nodes and clears the rows and the current node with
  // them, so no pointer to a freed node is left in the tree.
  if (tree != nullptr) *tree = VptoDriveTree{};
}

void VptoResetAll(void) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) VptoResetTree(letter);
}

// Leaves no current node and no rows: VptoBuildRows must follow before the tree can be shown. If
// the root cannot be read it stays in place, marked as unread.
void VptoBuildTree(char driveLetter) {
  VptoDriveTree* tree = VptoTree(driveLetter);
  if (tree == nullptr) return;
  *tree = VptoDriveTree{};
  const char rootName[] = {static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter))), ':', '\\', '\0'};
  tree->root = NewNode(nullptr, rootName);
  tree->root->expanded = TRUE;
  tree->currentRow = -1;
  VptoReadChildren(tree->root.get());
}

BOOL VptoNodePath(const TreeNode* node, char* path) {
  std::vector<const TreeNode*> along;
  for (; node != nullptr; node = node->parent) along.push_back(node);
  if (along.empty()) return FALSE;
  // Takes two characters of the root's "X:\" because the loop puts a backslash before each name;
  // the whole root name would double the first one.
  std::string text(along.back()->name, 2);  // "X:"
  // `along` runs from the node up to the root, so it is read backwards, skipping the root at its
  // end. For B in A on C: it holds B, A, root and gives "C:\A\B".
  for (size_t i = along.size() - 1; i-- > 0;) text += std::string("\\") + along[i]->name;
  if (text.size() >= VPTO_PATH_SIZE) return FALSE;
  std::memcpy(path, text.c_str(), text.size() + 1);
  return TRUE;
}

BOOL VptoReadChildren(TreeNode* node) {
  const TreeNode* root = node;
  while (root->parent != nullptr) root = root->parent;
  const VpoWaitCursor wait(root->name[0]);
  // With look-ahead, a node already read keeps its children and they are just probed. Without it
  // each call searches the directory again and replaces the child nodes.
  if (!Trees().lookAhead || node->childrenCount == VPTO_NOT_READ) {
    if (!ReadOneLevel(node)) return FALSE;
  }
  if (Trees().lookAhead)
    for (auto& child : node->children) Probe(child.get());
  return TRUE;
}

void VptoBuildRows(char driveLetter) {
  VptoDriveTree* tree = VptoTree(driveLetter);
  if (tree == nullptr) return;
  // Taken before the rows are cleared, since VptoUpdateTreeBar compares the old count with the new
  // one.
  tree->previousCount = static_cast<WORD>(tree->rows.size());
  tree->rows.clear();
  tree->currentRow = -1;
  if (tree->root) ListRows(*tree, tree->root.get());
}

// Searches what has been read so far and never reads the disk, so a directory below an unread node
// is not found.
TreeNode* VptoFindNode(char driveLetter, const char* path) {
  VptoDriveTree* tree = VptoTree(driveLetter);
  std::vector<std::string> names;
  if (tree == nullptr || !tree->root || !SplitPath(path, &names)) return nullptr;
  TreeNode* node = tree->root.get();
  for (const std::string& name : names) {
    node = ChildNamed(node, name);
    if (node == nullptr) return nullptr;
  }
  return node;
}

// Nothing is freed. Because the flags below are cleared too, expanding the node later opens one
// level and not the old shape.
void VptoCollapse(TreeNode* node) {
  node->expanded = FALSE;
  for (auto& child : node->children) VptoCollapse(child.get());
}

BOOL VptoExpand(TreeNode* node) {
  if (node->childrenCount == VPTO_NOT_READ || Trees().lookAhead) {
    if (!VptoReadChildren(node)) return FALSE;
  }
  // A directory without subdirectories stays unexpanded, yet the call still returns TRUE.
  node->expanded = node->childrenCount > 0;
  return TRUE;
}

// Puts the current row in the middle unless an end is near. With 40 rows, row 20 gives top 13, row
// 35 gives 25, the last full page, and row 5 gives 0. A row of -1, not visible, also gives 0.
WORD VptoTopAround(int currentRow, WORD count) {
  if (count <= VPTO_PAGE_ROWS || currentRow < kHalfPage) return 0;
  if (currentRow + kHalfPage >= count) return static_cast<WORD>(count - VPTO_PAGE_ROWS);
  return static_cast<WORD>(currentRow - kHalfPage);
}

WORD VptoPullBackTop(WORD top, WORD count) {
  if (count <= VPTO_PAGE_ROWS) return 0;
  return top + VPTO_PAGE_ROWS > count ? static_cast<WORD>(count - VPTO_PAGE_ROWS) : top;
}

// Walks the tree as already read and, if a name is missing, builds it anew and walks again. If the
// name is still missing, the deepest directory found becomes current: for "C:\A\B" without B that
// is "C:\A", and the result is TRUE.
BOOL VptoExpandToPath(const char* path) {
  std::vector<std::string> names;
  if (!SplitPath(path, &names)) return FALSE;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  VptoDriveTree* tree = VptoTree(letter);
  if (!tree->root) VptoBuildTree(letter);
  TreeNode* node = tree->root.get();
  std::vector<TreeNode*> along{node};
  for (const std::string& name : names) {
    if (node->childrenCount == VPTO_NOT_READ) VptoReadChildren(node);
    TreeNode* child = ChildNamed(node, name);
    if (child == nullptr) break;
    node = child;
    along.push_back(node);
  }
  // `along` also holds the root, hence one more than the names. The rebuild frees the old nodes,
  // so `node` and `along` are set afresh after it.
  if (along.size() != names.size() + 1) {
    // Not in the tree as read: build it again and read each level along the path.
    VptoBuildTree(letter);
    node = tree->root.get();
    along.assign(1, node);
    for (const std::string& name : names) {
      TreeNode* child = ChildNamed(node, name);
      if (child == nullptr) break;
      node = child;
      along.push_back(node);
      if (node->childrenCount == VPTO_NOT_READ || Trees().lookAhead) VptoReadChildren(node);
    }
  }
  // The first walk reads a node just before going below it, so the last node of the path may still
  // be unread here.
  if (node->childrenCount == VPTO_NOT_READ) VptoReadChildren(node);
  if (Trees().lookAhead)
    for (TreeNode* step : along)
      for (auto& child : step->children) Probe(child.get());
  ForgetCurrent(*tree);
  node->current = TRUE;
  tree->currentNode = node;
  // Opens the whole chain up to the root, since a collapsed ancestor would hide the current node.
  // The flags must be set before VptoBuildRows, which finds currentRow, and that in turn is needed
  // for the top.
  for (TreeNode* step = node; step != nullptr; step = step->parent) step->expanded = step->childrenCount > 0;
  VptoBuildRows(letter);
  tree->top = VptoTopAround(tree->currentRow, static_cast<WORD>(tree->rows.size()));
  return TRUE;
}

// Works on nodes in memory and does not rebuild the rows, so call VptoBuildRows before they are
// used again; after a removal they can still point to freed nodes. A malformed path, a drive
// without a tree and an unknown directory are ignored with TRUE.
BOOL VptoApplyChange(const char* path, const char* newName, WORD kind) {
  if (kind > 2) return FALSE;
  std::vector<std::string> names;
  if (!SplitPath(path, &names)) return TRUE;
  const char letter = path[0];
  VptoDriveTree* tree = VptoTree(letter);
  if (!tree->root) return TRUE;
  if (kind == 0) {
    TreeNode* node = tree->root.get();
    // Adds each directory on the path that the tree lacks, not just the last one; a new node
    // counts as read and empty.
    for (const std::string& name : names) {
      TreeNode* child = ChildNamed(node, name);
      if (child == nullptr) {
        char shown[VPTO_NAME_SIZE];
        ShownName(name.c_str(), shown);
        auto fresh = NewNode(node, shown);
        fresh->childrenCount = 0;
        child = fresh.get();
        if (node->childrenCount == VPTO_NOT_READ) node->children.clear();
        const auto place = std::upper_bound(node->children.begin(), node->children.end(), fresh, NameBefore);
        node->children.insert(place, std::move(fresh));
        node->childrenCount = static_cast<SHORT>(std::min<size_t>(node->children.size(), 0x7FFF));
      }
      node = child;
    }
    return TRUE;
  }
  TreeNode* node = VptoFindNode(letter, path);
  // The root has no parent and can be neither removed nor renamed.
  if (node == nullptr || node->parent == nullptr) return TRUE;
  if (kind == 2) {
    if (newName != nullptr) lstrcpyn(node->name, newName, VPTO_NAME_SIZE);
    return TRUE;
  }
  // The erase below destroys the whole subtree, so a current node anywhere in it must be let go
  // first. The parent is fetched beforehand for the same reason.
  if (tree->currentNode != nullptr && Contains(node, tree->currentNode)) tree->currentNode = nullptr;
  TreeNode* parent = node->parent;
  auto& siblings = parent->children;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [node](const std::unique_ptr<TreeNode>& child) { return child.get() == node; }),
                 siblings.end());
  parent->childrenCount = static_cast<SHORT>(siblings.size());
  if (siblings.empty()) parent->expanded = FALSE;
  return TRUE;
}

// Starts at the node and climbs; once a level is not a last child, it and all levels above get
// FALSE. If D is the last child of B and B the last of the root, both levels end at D. If B has a
// later sibling, level 2 ends and level 1 does not.
void VptoOutlinePieces(const TreeNode* node, BOOL* ending) {
  auto lastChild = [](const TreeNode* n) {
    return n->parent != nullptr && !n->parent->children.empty() && n->parent->children.back().get() == n;
  };
  // An expanded node with children has rows below it, so no line may end at it even if it is the
  // last child.
  BOOL flag = lastChild(node) && !(node->expanded && node->childrenCount > 0);
  const TreeNode* ancestor = node;
  for (int level = node->depth; level >= 1; --level, ancestor = ancestor->parent) {
    if (flag && lastChild(ancestor)) {
      ending[level - 1] = TRUE;
    } else {
      ending[level - 1] = FALSE;
      flag = FALSE;
    }
  }
}

const char* VptoFolderPicture(const TreeNode* node) {
  // For the current node an unread directory is treated as having children, since nothing is known
  // yet.
  const bool withChildren = node->childrenCount > 0 || node->childrenCount == VPTO_NOT_READ;
  if (node->current) {
    if (node->expanded) return "VPOSFOLDEROPENON";
    return withChildren ? "VPOSFOLDTON" : "VPOSFOLDERCLOSEON";
  }
  if (node->expanded) return "VPOSFOLDEROPENOFF";
  // Unread and without a known subfolder, as when look-ahead is off or the probe failed, so the
  // directory's contents are still an open question. Once hasSubfolder is set, the node gets the
  // same picture as one with children.
  if (node->childrenCount == VPTO_NOT_READ && !node->hasSubfolder) return "VPOSFOLDQOF";
  return node->childrenCount > 0 || node->hasSubfolder ? "VPOSFOLDTOF" : "VPOSFOLDERCLOSEOFF";
}
