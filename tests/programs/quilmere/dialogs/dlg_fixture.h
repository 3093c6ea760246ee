// The view panel's machine and program (drive C: with a small tree, a drive B: that does not
// answer, a network drive N:) with what the dialogs need besides: the skinned dialogs'
// class, the notes database, the find-file module, and the steps a test runs each time a
// modal loop goes idle.
#pragma once

#include <cstring>
#include <string>

#include "dialogs/ff_state.h"
#include "foundation/fpo_frame.h"
#include "notes/ndb_database.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_fixture.h"
#include "win_dialog.h"

inline WNDPROC gDlgFrameProc = nullptr;

// The modal loop is idle: the next step runs. With none left the dialog in front is ended,
// so that a test that went wrong fails instead of hanging.
inline LRESULT CALLBACK DlgFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE) {
    if (ModalRunNextStep()) return 0;
    const HWND front = GetActiveWindow();
    if (front != 0 && front != hwnd) EndDialog(front, -1);
    return 0;
  }
  return CallWindowProc(gDlgFrameProc, hwnd, message, wParam, lParam);
}

inline void DlgClick(HWND window, int x = -1, int y = -1) {
  RECT rect;
  GetWindowRect(window, &rect);
  ClickScreenAt(x < 0 ? (rect.left + rect.right) / 2 : rect.left + x,
                y < 0 ? (rect.top + rect.bottom) / 2 : rect.top + y);
}

// The child of the active dialog at (x, y) of its client area.
inline HWND DlgChildAt(int x, int y) {
  const HWND dialog = GetActiveWindow();
  POINT point{x, y};
  return ChildWindowFromPoint(dialog, point);
}

struct DlgFixture : VpoFixture {
  DlgFixture() : VpoFixture("", false) {
    FpoRegisterClasses(Fpo().instance);
    Fpo().captionHeight = 20;
    SBOInitialize();
    NdbInitialize();
    Start();
    FpoPanelWindows().viewPanel = panel;
    gDlgFrameProc =
        reinterpret_cast<WNDPROC>(SetWindowLong(Fpo().frame, GWL_WNDPROC, reinterpret_cast<LPARAM>(DlgFrameProc)));
    ModalSteps().clear();
    UserInputReset();
  }
  ~DlgFixture() {
    ModalSteps().clear();
    SetWindowLong(Fpo().frame, GWL_WNDPROC, reinterpret_cast<LPARAM>(gDlgFrameProc));
    NdbTerminate();
    SBOTerminate();
    FpoUnregisterClasses(Fpo().instance);
  }
  DlgFixture(const DlgFixture&) = delete;
  DlgFixture& operator=(const DlgFixture&) = delete;
};
