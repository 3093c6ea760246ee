// Coded messages: every question and notice the program puts to the user.
//
// A coded message's first seven characters name its buttons and sign: four button slots
// (the default one preceded by "*"), the sign letter at index 5 and "!" at index 6, then
// the body. Button letters: S Stop, R Retry, Y Yes, N No, A All, O Okay (lower case shows
// the button disabled). The result is the code of the button pressed.
#pragma once

#include "win_types.h"

// Result codes of the buttons.
#define EE_STOP 1
#define EE_RETRY 2
#define EE_YES 3
#define EE_NO 4
#define EE_ALL 5
#define EE_OKAY 6

#define EE_TITLE_MAX 80     // characters of a title
#define EE_MESSAGE_MAX 512  // characters of a formatted message
#define EE_STRING_MAX 256   // characters of a message as loaded from the string table

// Shows the message string `messageId` under the title string `titleId`, its format
// fields (the system formatter's) filled from the arguments; a formatted message longer
// than EE_MESSAGE_MAX is cut. The code of the button pressed (1 to 6). A missing string, a
// prefix without "!" at index 6, two defaults or no button raise an abnormality report.
WORD EEShowMessage(UINT titleId, UINT messageId, ...);
// The same with texts given: the message is shown as given, without formatting; a title
// longer than EE_TITLE_MAX or a message longer than EE_MESSAGE_MAX is cut.
EXPORT WORD LPOEELPOREPORTERROR(LPCSTR title, LPCSTR message);

// The same for a message its module formats itself (a text of its own inside): shown as
// given; `titleId` and `messageId` name the strings it was made from, for the procedure below.
WORD EEShowText(UINT titleId, UINT messageId, LPCSTR title, LPCSTR message);

// Every message the engine is asked to show, as the message procedure receives it. A text
// given as such (from an applet, say) has no string numbers: they are 0.
struct EeMessage {
  UINT titleId;    // the title's string number
  UINT messageId;  // the message's string number (its format, when it was formatted)
  LPCSTR title;    // the title: as given, or loaded
  LPCSTR text;     // the coded message, prefix included: as given, or formatted
};
// Answers every message (checked as for the dialog) in the dialog's place with the code of
// a button, or with 0 to let it show as it would without; tests put theirs in. Returns the
// one before, to be put back; null gives the dialog back.
typedef WORD (*EeMessageProc)(const EeMessage* message);
EeMessageProc EESetMessageProc(EeMessageProc proc);

// Engine start-up (TRUE on success: every picture loaded, the button class registered) and
// shut-down, called by the program's start-up. Until start-up a message is shown in a
// system message box.
BOOL EEInitialize(void);
void EETerminate(void);

// The work-in-progress dialog tells the engine when it opens (its window) and closes (0):
// while a message is shown it and its children are disabled, afterwards enabled and focused.
void EESetWorkInProgressWindow(HWND dialog);

// The dialog procedure of "EEErrorDialogBox" and the window procedure of "EEButtonWClass".
EXPORT BOOL CALLBACK EEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK EEBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
