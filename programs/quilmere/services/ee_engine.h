// The message dialog engine's insides: the coded-message prefix parser, the line splitter,
// the engine state shared by the dialog and button procedures, and the layout figures of
// the dialog. The entry points the rest of the program calls are in ee_message.h.
#pragma once

#include "services/ee_message.h"
#include "win_types.h"

// ---- Coded-message prefix ------------------------------------------------------------------
#define EE_PREFIX_LENGTH 7  // four slots (one of them may spend two characters), sign, "!"
#define EE_SIGN_INDEX 5
#define EE_BANG_INDEX 6
#define EE_SLOT_COUNT 4
#define EE_NO_DEFAULT (-1)
#define EE_LINE_MAX 4

// The buttons a letter can name, in the order of their result codes (1 to 6).
enum EeButton { EE_BUTTON_NONE = 0 };  // otherwise the result code EE_STOP .. EE_OKAY
enum EeSign { EE_SIGN_HAND, EE_SIGN_LIGHT, EE_SIGN_QUESTION, EE_SIGN_STOP, EE_SIGN_EXCLAMATION, EE_SIGN_COUNT };

struct EePrefix {
  WORD code[EE_SLOT_COUNT];     // result code of each slot's button, 0: no button
  BOOL enabled[EE_SLOT_COUNT];  // upper-case letter
  int defaultSlot;              // EE_NO_DEFAULT or 0..3
  int buttonCount;
  int firstX;  // x of slot 0 in the dialog
  EeSign sign;
};

enum EeParseStatus {
  EE_PARSE_OK = 0,
  EE_PARSE_TWO_DEFAULTS = 1,  // the report checkpoints of the two faults
  EE_PARSE_NO_BUTTON = 2,
};

// Reads the prefix of `text`, which holds at least EE_PREFIX_LENGTH characters.
EeParseStatus EeParsePrefix(const char* text, EePrefix* prefix);

// Cuts the body of the formatted message `message` (changed in place) into at most four
// lines: line 1 starts after the prefix, every line feed after it ends a line, the fourth
// line feed ends the text. `lines` receives the starts; the result is the number of lines.
int EeSplitLines(char* message, const char* lines[EE_LINE_MAX]);

// ---- Layout of the dialog ------------------------------------------------------------------
#define EE_DIALOG_WIDTH 425  // the picture and its 5-pixel drop shadow
#define EE_DIALOG_HEIGHT 145
#define EE_DIALOG_OFFSET_X 112  // from the frame's top-left, below its caption
#define EE_DIALOG_OFFSET_Y 133
#define EE_CURSOR_X 248  // where the cursor is put, from the dialog's top-left
#define EE_CURSOR_Y 85
#define EE_BUTTON_Y 96
#define EE_BUTTON_WIDTH 78
#define EE_BUTTON_HEIGHT 33
#define EE_BUTTON_PITCH 80
#define EE_SIGN_X 8
#define EE_SIGN_Y 28

#define EE_BUTTON_CLASS "EEButtonWClass"
#define EE_DIALOG_TEMPLATE "EEErrorDialogBox"

// ---- Engine state (one set: messages are not nested) ----------------------------------------
struct EeSlot {
  HWND window;
  HBITMAP restPicture;     // at rest, enabled
  HBITMAP pressedPicture;  // pressed or disabled
  WORD code;
  BOOL enabled;
  BOOL pressed;
};

struct EeEngine {
  BOOL started;
  BOOL showing;
  HINSTANCE instance;
  FARPROC dialogProc;                 // procedure instance of EEDLGPROC
  HBITMAP background;                 // "EEO"
  HBITMAP restPictures[EE_OKAY + 1];  // by result code (index 0 unused)
  HBITMAP pressedPictures[EE_OKAY + 1];
  HBITMAP signPictures[EE_SIGN_COUNT];
  HBITMAP shadowPattern;  // "FDBSHADOW"
  HBRUSH shadowBrush;
  HRGN textRegion;
  HRGN dialogRegion;
  HBITMAP composed;     // the dialog's image, made on every paint
  HBITMAP savedScreen;  // what the screen showed under the dialog
  // The message being shown.
  EeSlot slots[EE_SLOT_COUNT];
  int defaultSlot;
  int buttonCount;
  int firstX;
  HBITMAP sign;
  char title[EE_TITLE_MAX + 1];
  char message[EE_MESSAGE_MAX + 1];
  const char* lines[EE_LINE_MAX];
  int lineCount;
  // Font metrics, taken once for the fonts they describe.
  HFONT metricsBold;
  HFONT metricsNormal;
  BOOL metricsKnown;
  int titleY;
  int normalHeight;
  int normalAverageWidth;
};

EeEngine& EeState(void);

// Shows the message now in the engine's state (title, message, lines, slots) as the modal
// dialog; the code of the button pressed, or 0 when the dialog could not be made.
int EeRunDialog(void);
