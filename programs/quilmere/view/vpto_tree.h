// The tree view's directory trees: one per drive, built lazily a level at a time (with
// look-ahead, each child is asked whether it has a subfolder), with its visible rows, its
// top row and its current node. Nodes live in ordinary growable containers, so a large tree
// or a directory with many subdirectories never exhausts a fixed pool.
#pragma once

#include <memory>
#include <vector>

#include "services/path_text.h"
#include "win_types.h"

#define VPTO_DRIVE_COUNT 26
#define VPTO_PAGE_ROWS 15
#define VPTO_NAME_SIZE 14
#define VPTO_NOT_READ (-1)
#define VPTO_PATH_SIZE PATH_DOS_WIDE_SIZE

struct TreeNode {
  WORD depth;                 // 0 for the root
  char name[VPTO_NAME_SIZE];  // the root's is "X:\"
  BOOL current;
  BOOL expanded;
  SHORT childrenCount;  // VPTO_NOT_READ until read
  BOOL hasSubfolder;    // not read, but look-ahead found a subfolder in it
  TreeNode* parent;
  std::vector<std::unique_ptr<TreeNode>> children;  // sorted by name
};

struct VptoDriveTree {
  std::unique_ptr<TreeNode> root;  // none: the drive has no tree
  TreeNode* currentNode;
  std::vector<TreeNode*> rows;  // the visible rows
  WORD previousCount;
  WORD top;
  int currentRow;  // -1: the current node is not visible
};

// The tree of a drive letter (A to Z, either case); null for anything else.
VptoDriveTree* VptoTree(char driveLetter);
// Look-ahead: the "Tree Look Ahead" setting.
void VptoSetLookAhead(BOOL on);
BOOL VptoLookAhead(void);
// Forgets every drive's tree (view creation and destruction).
void VptoResetAll(void);
// Forgets one drive's tree.
void VptoResetTree(char driveLetter);
// Builds the drive's tree: the root, expanded, with its children read.
void VptoBuildTree(char driveLetter);

// The node's full path without trailing backslash ("C:" for the root), in `path`
// (VPTO_PATH_SIZE bytes). FALSE when it does not fit.
BOOL VptoNodePath(const TreeNode* node, char* path);
// Reads the node's subdirectories (and, with look-ahead, asks each child whether it has one:
// a child without is read as empty, one with stays unread until expanded). FALSE when the
// node's directory cannot be searched (it no longer exists).
BOOL VptoReadChildren(TreeNode* node);
// Rebuilds the visible rows of the drive.
void VptoBuildRows(char driveLetter);
// The node of `path` in the drive's tree (exact names), or null.
TreeNode* VptoFindNode(char driveLetter, const char* path);
// Collapses the node and everything below it.
void VptoCollapse(TreeNode* node);
// Expands a node (reading its children as needed). FALSE when its directory has gone.
BOOL VptoExpand(TreeNode* node);
// Makes `path` the drive's current node, expanding it and its ancestors (building or
// rebuilding the tree as needed) and placing the top around it. FALSE for a malformed path.
BOOL VptoExpandToPath(const char* path);
// The top that keeps the current row in view for `count` rows.
WORD VptoTopAround(int currentRow, WORD count);
// The top pulled back so that the last page is full.
WORD VptoPullBackTop(WORD top, WORD count);

// One tree change after a file operation (kind 0 created, 1 removed, 2 renamed). FALSE for
// an unknown kind.
BOOL VptoApplyChange(const char* path, const char* newName, WORD kind);

// Outline pieces of a row, from level 1 to the node's depth: TRUE where the ending piece is
// drawn. `ending` must hold depth values.
void VptoOutlinePieces(const TreeNode* node, BOOL* ending);
// The folder picture's resource name for a node.
const char* VptoFolderPicture(const TreeNode* node);
