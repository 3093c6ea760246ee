// The change-update tracker's state, shared by its bracket, its notices and its end.
#pragma once

#include "filesystem/cu_track.h"

struct CuState {
  BOOL active;   // a bracket is open (it had a current directory at CUBegin)
  BOOL spanned;  // between CUBegin and CUEnd, open or not: the listener hears notices
  WORD keepHeldItem;
  BOOL changed;                    // a notice arrived during the bracket
  char currentPath[CU_PATH_SIZE];  // the view panel's current directory at CUBegin
  WORD savedTop;                   // its first visible row at CUBegin
  BOOL directoryTouched;           // a change happened directly in the current directory
  BOOL driveTouched;               // a change happened on the current directory's drive
  BOOL reopenAllowed;
  BOOL treeMode;  // the tree view was active at CUBegin: the change list is kept
  CUChangeRecord* first;
  CUChangeRecord* last;
  HLAKE lake;  // "CULake", only during a bracket in tree mode
  char pendingNewName[CU_NAME_SIZE];
  CUNoticeListener listener;
  CuLinks links;
};
CuState& Cu(void);

// Destroys "CULake" with every record and empties the list.
void CuDropChangeList(void);
