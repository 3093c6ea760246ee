// The interface between Quilmere and its applets: the slots of the service table, the shared
// record, and the entry points an applet exports. The program and every applet are built
// against this one header; both sides rely on the slot order and the record's field order.
//
// On this platform pointers are native (64-bit): the service table is 138 native-pointer
// slots in the fixed order (slot i at byte offset i x sizeof(FARPROC)), and the shared
// record's far pointers are native pointers. Handles stay 16-bit, as everywhere on the
// platform, so the record's handle fields keep their widths; only its byte offsets differ.
//
// An applet calls a service by slot, typed from the service's own declaration in the
// program's headers (declarations only: an applet never links against the program):
//
//   #include "filesystem/file_layer.h"
//   WORD error = LPO_SERVICE(table, LPOFILEDELETE)(path);
#pragma once

#include <type_traits>

#include "win_types.h"

// --- versions ---------------------------------------------------------------------------

// What the program passes to "LPOVersion".
#define LPO_HOST_VERSION 283
// What the applets of the system answer. The program takes any applet of the same interface
// generation: an answer whose high byte is that of LPO_APPLET_VERSION.
#define LPO_APPLET_VERSION 256
#define LPO_APPLET_VERSION_GENERATION(version) ((WORD)(version) >> 8)

// --- the service table ------------------------------------------------------------------

enum LpoSlot {
  LPO_SLOT_LPOBMPDRAWBITMAP = 0,
  LPO_SLOT_LPOBMPCREATESHADOWBITMAPS = 1,
  LPO_SLOT_LPOERREPORTABNORMALITY = 2,
  LPO_SLOT_LPOERREPORTFNDATIONABNORMALITY = 3,
  LPO_SLOT_LPOERDUMMYENTRY = 4,
  LPO_SLOT_LPOFDBGETINSTANCEINFO = 5,
  LPO_SLOT_LPOFDBGETINSTANCEPATH = 6,
  LPO_SLOT_LPOFDBGETENTRYNAME = 7,
  LPO_SLOT_LPOFDBGETENTRYATTRIBUTES = 8,
  LPO_SLOT_LPOFDBGETENTRYDATETIME = 9,
  LPO_SLOT_LPOFDBGETENTRYSIZE = 10,
  LPO_SLOT_LPOFDBGETFOLDERSIZE = 11,
  LPO_SLOT_LPOFDBGETNEXTSELECTEDINDEX = 12,
  LPO_SLOT_LPOFDBGETFIRSTSELECTEDINDEX = 13,
  LPO_SLOT_LPOFDBSETCURSORANDICON = 14,
  LPO_SLOT_LPOFDBGETCURSORANDICON = 15,
  LPO_SLOT_LPOFDBSETUSERDATA = 16,
  LPO_SLOT_LPOFDBGETUSERDATA = 17,
  LPO_SLOT_LPOFDBGETNOTESTATE = 18,
  LPO_SLOT_LPOFDBSETNOTESTATE = 19,
  LPO_SLOT_LPOFDBREFRESHENTRY = 20,
  LPO_SLOT_LPOFDBGETNUMBERDIRSSELECTED = 21,
  LPO_SLOT_LPOFDBGETTOTALSELECTED = 22,
  LPO_SLOT_LPOFDBCREATEINSTANCE = 23,
  LPO_SLOT_LPOFDBDELETEINSTANCE = 24,
  LPO_SLOT_LPOFDBLOCKINSTANCE = 25,
  LPO_SLOT_LPOFDBDUPLICATEINSTANCE = 26,
  LPO_SLOT_LPOFDBBEGINALTERINSTANCE = 27,
  LPO_SLOT_LPOFDBREMOVEFILEFROMINSTANCE = 28,
  LPO_SLOT_LPOFDBENDALTERINSTANCE = 29,
  LPO_SLOT_LPOFDBDESELECTRANGE = 30,
  LPO_SLOT_LPOFDBGETSORTTYPE = 31,
  LPO_SLOT_LPOFDBSETSORTTYPE = 32,
  LPO_SLOT_LPOFDBGETDISKPATH = 33,
  LPO_SLOT_LPOFDBSETDISKPATH = 34,
  LPO_SLOT_LPOFDBSELECTBYNAME = 35,
  LPO_SLOT_LPOFDBSELECTBYINDEX = 36,
  LPO_SLOT_RESERVED = 37,  // always a null pointer
  LPO_SLOT_LPOFDBSORTINSTANCE = 38,
  LPO_SLOT_LPOFDBREGISTERWILDCARD = 39,
  LPO_SLOT_LPOFDBMATCHWILDCARD = 40,
  LPO_SLOT_LPOFPOSETCURSOREVERYWHERE = 41,
  LPO_SLOT_LPOFPOFLUSHINIFILE = 42,
  LPO_SLOT_LPOFPOSETWINDOWSTATE = 43,
  LPO_SLOT_LPOFPOINVALIDATECHILDREN = 44,
  LPO_SLOT_LPOFILECREATEDIRECTORY = 45,
  LPO_SLOT_LPOFILEDELETEDIRECTORY = 46,
  LPO_SLOT_LPOFILEGETDIRECTORY = 47,
  LPO_SLOT_LPOFILESETDIRECTORY = 48,
  LPO_SLOT_LPOFILEGETDRIVE = 49,
  LPO_SLOT_LPOFILESETDRIVE = 50,
  LPO_SLOT_LPOFILEGETPATH = 51,
  LPO_SLOT_LPOFILESETPATH = 52,
  LPO_SLOT_LPOFILEGETFREEDISKSPACE = 53,
  LPO_SLOT_LPOFILEGETDRIVETYPE = 54,
  LPO_SLOT_LPOFILEGETTEMPDRIVE = 55,
  LPO_SLOT_LPOFILEOPEN = 56,
  LPO_SLOT_LPOFILECLOSE = 57,
  LPO_SLOT_LPOFILECREATE = 58,
  LPO_SLOT_LPOFILEDELETE = 59,
  LPO_SLOT_LPOFILEREAD = 60,
  LPO_SLOT_LPOFILEWRITE = 61,
  LPO_SLOT_LPOFILELSEEK = 62,
  LPO_SLOT_LPOFILERENAME = 63,
  LPO_SLOT_LPOFILEFINDFIRST = 64,
  LPO_SLOT_LPOFILEFINDNEXT = 65,
  LPO_SLOT_LPOFILECHANGEATTRIBUTES = 66,
  LPO_SLOT_LPOFILESETDATETIME = 67,
  LPO_SLOT_LPOFILEPARSEFILENAME = 68,
  LPO_SLOT_LPOFILESETQUIET = 69,
  LPO_SLOT_LPOIDBICONASSOCIATE = 70,
  LPO_SLOT_LPOIDBICONDISASSOCIATE = 71,
  LPO_SLOT_LPOIDBDELETEEXACT = 72,
  LPO_SLOT_LPOIDBMOVEEXACT = 73,
  LPO_SLOT_LPOIDBGETICON = 74,
  LPO_SLOT_LPOIDBRELEASEICON = 75,
  LPO_SLOT_LPOIDBGETDEFAULTICON = 76,
  LPO_SLOT_LPOIDBGETEXETYPE = 77,
  LPO_SLOT_LPOIDBICONTOICO = 78,
  LPO_SLOT_LPOIDBGETICONSFROMEXE = 79,
  LPO_SLOT_LPOIDBGETICONFROMICO = 80,
  LPO_SLOT_LPOMEMCREATELAKE = 81,
  LPO_SLOT_LPOMEMDESTROYLAKE = 82,
  LPO_SLOT_LPOMEMALLOCDROP = 83,
  LPO_SLOT_LPOMEMFREEDROP = 84,
  LPO_SLOT_LPOMEMLOCKDROP = 85,
  LPO_SLOT_LPOMEMUNLOCKDROP = 86,
  LPO_SLOT_LPOSBONEW = 87,
  LPO_SLOT_LPOSBOFREE = 88,
  LPO_SLOT_LPOSBOPAINT = 89,
  LPO_SLOT_LPOSBOCHANGEITEMTOTAL = 90,
  LPO_SLOT_LPOSBOCHANGEITEMTOP = 91,
  LPO_SLOT_LPOSTRCENTERSTRING = 92,
  LPO_SLOT_LPOSTRCREATEKBSTRING = 93,
  LPO_SLOT_LPOSTRFORMATDATE = 94,
  LPO_SLOT_LPOSTRFORMATTIME = 95,
  LPO_SLOT_LPOSTRFORMATPATH = 96,
  LPO_SLOT_LPOCPGETFIRSTENTRY = 97,
  LPO_SLOT_LPOCPGETNEXTENTRY = 98,
  LPO_SLOT_LPOCPPOPENTRYLEVEL = 99,
  LPO_SLOT_LPOCPABORTPROCESSING = 100,
  LPO_SLOT_LPOCPGETENTRYSIZETOTAL = 101,
  LPO_SLOT_LPOCPCOPYFILES = 102,
  LPO_SLOT_LPOCPMOVEFILES = 103,
  LPO_SLOT_LPOWIPNEW = 104,
  LPO_SLOT_LPOWIPUPDATE = 105,
  LPO_SLOT_LPOWIPFREE = 106,
  LPO_SLOT_LPOEELPOREPORTERROR = 107,
  LPO_SLOT_LPONDBGETDIRNOTESSTRING = 108,
  LPO_SLOT_LPONDBINSERTNOTE = 109,
  LPO_SLOT_LPONDBDELETENOTE = 110,
  LPO_SLOT_LPONDBGETTEXTOFNOTE = 111,
  LPO_SLOT_LPONDBCHANGETEXTOFNOTE = 112,
  LPO_SLOT_LPONDBCHANGENAMEOFNOTE = 113,
  LPO_SLOT_LPONDBSEARCHDIRFORSUBSTRING = 114,
  LPO_SLOT_LPONDBSEARCHDRIVENOTES = 115,
  LPO_SLOT_LPONDBFREEMARKEDMEMORY = 116,
  LPO_SLOT_LPONDBCHECKINDEXINTEGRITY = 117,
  LPO_SLOT_LPONDBCOPYNOTE = 118,
  LPO_SLOT_LPONDBMOVENOTE = 119,
  LPO_SLOT_LPONDBMERGENOTE = 120,
  LPO_SLOT_LPONDBERASENOTE = 121,
  LPO_SLOT_LPONDBRENAMENOTE = 122,
  LPO_SLOT_LPONDBRENAMEDIRECTORY = 123,
  LPO_SLOT_LPORESCLIPCURSOR = 124,
  LPO_SLOT_LPORESGETCLIPCURSOR = 125,
  LPO_SLOT_LPOAECOMMAND = 126,
  LPO_SLOT_LPOAEEXECUTE = 127,
  LPO_SLOT_LPOAEASSOCIATIONEXISTS = 128,
  LPO_SLOT_LPOAEADDCOMMAND = 129,
  LPO_SLOT_LPOAEREMOVECOMMAND = 130,
  LPO_SLOT_LPOAEGETENTRYCOUNT = 131,
  LPO_SLOT_LPOAEGETENTRYINFO = 132,
  LPO_SLOT_LPOVPOSENDMESSAGE = 133,
  LPO_SLOT_LPOVPOISDRIVEREADY = 134,
  LPO_SLOT_LPOVPOSETWAITCURSOR = 135,
  LPO_SLOT_LPOSHELLREADGROUPFILE = 136,
  LPO_SLOT_LPOICOASSOCIATEICON = 137,
  LPO_SERVICE_COUNT = 138
};

// The table as the program lends it: LPO_SERVICE_COUNT callable entries, read-only to the
// applets, valid from LPOInitialize to the end of LPOTerminate.
typedef const FARPROC* LPLPOSERVICES;

// The entry of service NAME in `table`, typed as NAME is declared in the program's headers
// (decltype does not refer to the symbol, so nothing is linked).
#define LPO_SERVICE(table, NAME) (reinterpret_cast<decltype(&NAME)>((table)[LPO_SLOT_##NAME]))

// --- the shared record ------------------------------------------------------------------

// The progress-title buffer: an applet loads its title into it and passes it to LPOWIPNEW.
#define LPO_PROGRESS_TITLE_SIZE 30

// Filled once by the program before the table is built; the three rectangles are kept
// current in place (screen coordinates), so an applet reads them through the pointers at the
// moment it needs them.
struct LpoSharedRecord {
  HINSTANCE instance;    // the program's module: its strings, pictures and dialog templates
  HWND frame;            // the frame window
  WORD reserved;         // 0
  HBITMAP shadowBitmap;  // "FDBSHADOW"
  HFONT boldFont;
  HFONT normalFont;
  HBRUSH blueBrush;     // RGB(0,0,255)
  HBRUSH navyBrush;     // RGB(0,0,128)
  LPSTR progressTitle;  // LPO_PROGRESS_TITLE_SIZE bytes
  WORD* contextWord;    // the abnormality reports' context word; applets set 116
  WORD captionHeight;   // pixels
  RECT* frameRect;      // the frame window, kept current on every move
  RECT* dragRect;       // the drag rectangle
  RECT* lowerDragRect;  // the lower drag rectangle
};
typedef LpoSharedRecord* LPLPOSHAREDRECORD;

// --- the entry points an applet exports ---------------------------------------------------

// The names the program looks them up by (the lookup does not distinguish case; the applets
// of the system export them in upper case: LPOVERSION, LPOINITIALIZE, ...).
#define LPO_ENTRY_VERSION "LPOVersion"
#define LPO_ENTRY_INITIALIZE "LPOInitialize"
#define LPO_ENTRY_TERMINATE "LPOTerminate"
#define LPO_ENTRY_GET_INFO "LPOGetInfo"
#define LPO_ENTRY_INVOKE_WINHELP "LPOInvokeWinhelp"
#define LPO_ENTRY_DOUBLE_CLICK "LPOLDoubleClick"
#define LPO_ENTRY_BUTTON_UP "LPOLButtonUp"

// The name buffer of LPOGetInfo: at most 13 characters and the terminating NUL.
#define LPO_APPLET_NAME_SIZE 14

// The dropped selection (operations/cp_engine.h): kind 1, the selected entries of a
// directory instance.
struct CpSource;

// The applet's version for the program's `hostVersion` (LPO_HOST_VERSION).
typedef WORD(FAR PASCAL* LPOVERSIONPROC)(WORD hostVersion);
// Keeps the table, the record and the applet's own module; 0 = ready, anything else refuses
// (the applet is then never called again).
typedef WORD(FAR PASCAL* LPOINITIALIZEPROC)(LPLPOSERVICES table, LPLPOSHAREDRECORD record, HINSTANCE self);
// At shut-down, before the library is freed. The result is ignored.
typedef WORD(FAR PASCAL* LPOTERMINATEPROC)(void);
// Writes the applet's name (LPO_APPLET_NAME_SIZE bytes) and its slate icon at rest and while
// a drag hovers over it. Result 0.
typedef WORD(FAR PASCAL* LPOGETINFOPROC)(LPSTR name, HICON* icon, HICON* hoverIcon);
// Looked up, never called. Result 0.
typedef WORD(FAR PASCAL* LPOINVOKEWINHELPPROC)(void);
// A double-click on the applet's slate item, inside a change-tracking bracket. Result ignored.
typedef WORD(FAR PASCAL* LPOLDOUBLECLICKPROC)(void);
// A drop of `source` on the applet's slate item, inside a change-tracking bracket, with the
// totals of the dropped entries (count, bytes, bytes of their notes). Result ignored.
typedef WORD(FAR PASCAL* LPOLBUTTONUPPROC)(CpSource* source, DWORD entryCount, DWORD totalSize, DWORD notesBytes);

// Written after an applet's seven entry points: each must be typed as the program calls it.
#define LPO_CHECK_ENTRY_POINTS()                                                    \
  static_assert(std::is_same_v<decltype(&LPOVERSION), LPOVERSIONPROC>);             \
  static_assert(std::is_same_v<decltype(&LPOINITIALIZE), LPOINITIALIZEPROC>);       \
  static_assert(std::is_same_v<decltype(&LPOTERMINATE), LPOTERMINATEPROC>);         \
  static_assert(std::is_same_v<decltype(&LPOGETINFO), LPOGETINFOPROC>);             \
  static_assert(std::is_same_v<decltype(&LPOINVOKEWINHELP), LPOINVOKEWINHELPPROC>); \
  static_assert(std::is_same_v<decltype(&LPOLDOUBLECLICK), LPOLDOUBLECLICKPROC>);   \
  static_assert(std::is_same_v<decltype(&LPOLBUTTONUP), LPOLBUTTONUPPROC>)
