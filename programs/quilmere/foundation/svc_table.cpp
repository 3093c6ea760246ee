// The service table and the shared record lent to applets. Each slot holds the procedure
// instance of one exported service; on this platform a procedure instance is the function
// itself, so an applet calls the service directly with the arguments its own Part gives.
#include "foundation/svc_table.h"

#include <array>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "services/str_format.h"
#include "icons/ae_launch.h"
#include "icons/idb_database.h"
#include "notes/ndb_database.h"
#include "operations/cp_engine.h"
#include "operations/wip_dialog.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "shell/shell_group.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_panel.h"
#include "win_module.h"

namespace {

struct SvcTableState {
  std::array<FARPROC, LPO_SERVICE_COUNT> slots{};
  LpoSharedRecord record{};
  char progressTitle[LPO_PROGRESS_TITLE_SIZE] = {};
};

SvcTableState gTable;

struct SlotRow {
  LpoSlot slot;
  FARPROC service;
};

#define SVC_ROW(NAME) \
  { LPO_SLOT_##NAME, reinterpret_cast<FARPROC>(&NAME) }

// Every slot but the reserved one, in slot order.
const SlotRow kSlotRows[] = {
    SVC_ROW(LPOBMPDRAWBITMAP),
    SVC_ROW(LPOBMPCREATESHADOWBITMAPS),
    SVC_ROW(LPOERREPORTABNORMALITY),
    SVC_ROW(LPOERREPORTFNDATIONABNORMALITY),
    SVC_ROW(LPOERDUMMYENTRY),
    SVC_ROW(LPOFDBGETINSTANCEINFO),
    SVC_ROW(LPOFDBGETINSTANCEPATH),
    SVC_ROW(LPOFDBGETENTRYNAME),
    SVC_ROW(LPOFDBGETENTRYATTRIBUTES),
    SVC_ROW(LPOFDBGETENTRYDATETIME),
    SVC_ROW(LPOFDBGETENTRYSIZE),
    SVC_ROW(LPOFDBGETFOLDERSIZE),
    SVC_ROW(LPOFDBGETNEXTSELECTEDINDEX),
    SVC_ROW(LPOFDBGETFIRSTSELECTEDINDEX),
    SVC_ROW(LPOFDBSETCURSORANDICON),
    SVC_ROW(LPOFDBGETCURSORANDICON),
    SVC_ROW(LPOFDBSETUSERDATA),
    SVC_ROW(LPOFDBGETUSERDATA),
    SVC_ROW(LPOFDBGETNOTESTATE),
    SVC_ROW(LPOFDBSETNOTESTATE),
    SVC_ROW(LPOFDBREFRESHENTRY),
    SVC_ROW(LPOFDBGETNUMBERDIRSSELECTED),
    SVC_ROW(LPOFDBGETTOTALSELECTED),
    SVC_ROW(LPOFDBCREATEINSTANCE),
    SVC_ROW(LPOFDBDELETEINSTANCE),
    SVC_ROW(LPOFDBLOCKINSTANCE),
    SVC_ROW(LPOFDBDUPLICATEINSTANCE),
    SVC_ROW(LPOFDBBEGINALTERINSTANCE),
    SVC_ROW(LPOFDBREMOVEFILEFROMINSTANCE),
    SVC_ROW(LPOFDBENDALTERINSTANCE),
    SVC_ROW(LPOFDBDESELECTRANGE),
    SVC_ROW(LPOFDBGETSORTTYPE),
    SVC_ROW(LPOFDBSETSORTTYPE),
    SVC_ROW(LPOFDBGETDISKPATH),
    SVC_ROW(LPOFDBSETDISKPATH),
    SVC_ROW(LPOFDBSELECTBYNAME),
    SVC_ROW(LPOFDBSELECTBYINDEX),
    SVC_ROW(LPOFDBSORTINSTANCE),
    SVC_ROW(LPOFDBREGISTERWILDCARD),
    SVC_ROW(LPOFDBMATCHWILDCARD),
    SVC_ROW(LPOFPOSETCURSOREVERYWHERE),
    SVC_ROW(LPOFPOFLUSHINIFILE),
    SVC_ROW(LPOFPOSETWINDOWSTATE),
    SVC_ROW(LPOFPOINVALIDATECHILDREN),
    SVC_ROW(LPOFILECREATEDIRECTORY),
    SVC_ROW(LPOFILEDELETEDIRECTORY),
    SVC_ROW(LPOFILEGETDIRECTORY),
    SVC_ROW(LPOFILESETDIRECTORY),
    SVC_ROW(LPOFILEGETDRIVE),
    SVC_ROW(LPOFILESETDRIVE),
    SVC_ROW(LPOFILEGETPATH),
    SVC_ROW(LPOFILESETPATH),
    SVC_ROW(LPOFILEGETFREEDISKSPACE),
    SVC_ROW(LPOFILEGETDRIVETYPE),
    SVC_ROW(LPOFILEGETTEMPDRIVE),
    SVC_ROW(LPOFILEOPEN),
    SVC_ROW(LPOFILECLOSE),
    SVC_ROW(LPOFILECREATE),
    SVC_ROW(LPOFILEDELETE),
    SVC_ROW(LPOFILEREAD),
    SVC_ROW(LPOFILEWRITE),
    SVC_ROW(LPOFILELSEEK),
    SVC_ROW(LPOFILERENAME),
    SVC_ROW(LPOFILEFINDFIRST),
    SVC_ROW(LPOFILEFINDNEXT),
    SVC_ROW(LPOFILECHANGEATTRIBUTES),
    SVC_ROW(LPOFILESETDATETIME),
    SVC_ROW(LPOFILEPARSEFILENAME),
    SVC_ROW(LPOFILESETQUIET),
    SVC_ROW(LPOIDBICONASSOCIATE),
    SVC_ROW(LPOIDBICONDISASSOCIATE),
    SVC_ROW(LPOIDBDELETEEXACT),
    SVC_ROW(LPOIDBMOVEEXACT),
    SVC_ROW(LPOIDBGETICON),
    SVC_ROW(LPOIDBRELEASEICON),
    SVC_ROW(LPOIDBGETDEFAULTICON),
    SVC_ROW(LPOIDBGETEXETYPE),
    SVC_ROW(LPOIDBICONTOICO),
    SVC_ROW(LPOIDBGETICONSFROMEXE),
    SVC_ROW(LPOIDBGETICONFROMICO),
    SVC_ROW(LPOMEMCREATELAKE),
    SVC_ROW(LPOMEMDESTROYLAKE),
    SVC_ROW(LPOMEMALLOCDROP),
    SVC_ROW(LPOMEMFREEDROP),
    SVC_ROW(LPOMEMLOCKDROP),
    SVC_ROW(LPOMEMUNLOCKDROP),
    SVC_ROW(LPOSBONEW),
    SVC_ROW(LPOSBOFREE),
    SVC_ROW(LPOSBOPAINT),
    SVC_ROW(LPOSBOCHANGEITEMTOTAL),
    SVC_ROW(LPOSBOCHANGEITEMTOP),
    SVC_ROW(LPOSTRCENTERSTRING),
    SVC_ROW(LPOSTRCREATEKBSTRING),
    SVC_ROW(LPOSTRFORMATDATE),
    SVC_ROW(LPOSTRFORMATTIME),
    SVC_ROW(LPOSTRFORMATPATH),
    SVC_ROW(LPOCPGETFIRSTENTRY),
    SVC_ROW(LPOCPGETNEXTENTRY),
    SVC_ROW(LPOCPPOPENTRYLEVEL),
    SVC_ROW(LPOCPABORTPROCESSING),
    SVC_ROW(LPOCPGETENTRYSIZETOTAL),
    SVC_ROW(LPOCPCOPYFILES),
    SVC_ROW(LPOCPMOVEFILES),
    SVC_ROW(LPOWIPNEW),
    SVC_ROW(LPOWIPUPDATE),
    SVC_ROW(LPOWIPFREE),
    SVC_ROW(LPOEELPOREPORTERROR),
    SVC_ROW(LPONDBGETDIRNOTESSTRING),
    SVC_ROW(LPONDBINSERTNOTE),
    SVC_ROW(LPONDBDELETENOTE),
    SVC_ROW(LPONDBGETTEXTOFNOTE),
    SVC_ROW(LPONDBCHANGETEXTOFNOTE),
    SVC_ROW(LPONDBCHANGENAMEOFNOTE),
    SVC_ROW(LPONDBSEARCHDIRFORSUBSTRING),
    SVC_ROW(LPONDBSEARCHDRIVENOTES),
    SVC_ROW(LPONDBFREEMARKEDMEMORY),
    SVC_ROW(LPONDBCHECKINDEXINTEGRITY),
    SVC_ROW(LPONDBCOPYNOTE),
    SVC_ROW(LPONDBMOVENOTE),
    SVC_ROW(LPONDBMERGENOTE),
    SVC_ROW(LPONDBERASENOTE),
    SVC_ROW(LPONDBRENAMENOTE),
    SVC_ROW(LPONDBRENAMEDIRECTORY),
    SVC_ROW(LPORESCLIPCURSOR),
    SVC_ROW(LPORESGETCLIPCURSOR),
    SVC_ROW(LPOAECOMMAND),
    SVC_ROW(LPOAEEXECUTE),
    SVC_ROW(LPOAEASSOCIATIONEXISTS),
    SVC_ROW(LPOAEADDCOMMAND),
    SVC_ROW(LPOAEREMOVECOMMAND),
    SVC_ROW(LPOAEGETENTRYCOUNT),
    SVC_ROW(LPOAEGETENTRYINFO),
    SVC_ROW(LPOVPOSENDMESSAGE),
    SVC_ROW(LPOVPOISDRIVEREADY),
    SVC_ROW(LPOVPOSETWAITCURSOR),
    SVC_ROW(LPOSHELLREADGROUPFILE),
    SVC_ROW(LPOICOASSOCIATEICON),
};
static_assert(std::size(kSlotRows) == LPO_SERVICE_COUNT - 1, "every slot but the reserved one has a row");

#undef SVC_ROW

void FillSharedRecord(void) {
  FpoProgram& program = Fpo();
  LpoSharedRecord& record = gTable.record;
  record.instance = program.instance;
  record.frame = program.frame;
  record.reserved = 0;
  record.shadowBitmap = program.shadowBitmap;
  record.boldFont = program.boldFont;
  record.normalFont = program.normalFont;
  record.blueBrush = program.blueBrush;
  record.navyBrush = program.navyBrush;
  gTable.progressTitle[0] = '\0';
  record.progressTitle = gTable.progressTitle;
  record.contextWord = ErContextWordAddress();
  record.captionHeight = static_cast<WORD>(program.captionHeight);
  // The frame keeps these current itself (on every move, and once the panels are placed).
  record.frameRect = &program.frameRect;
  record.dragRect = &program.dragRect;
  record.lowerDragRect = &program.lowerDragRect;
}

}  // namespace

void SvcBuildTable(void) {
  SvcClearTable();
  FillSharedRecord();
  for (const SlotRow& row : kSlotRows) gTable.slots[row.slot] = MakeProcInstance(row.service, Fpo().instance);
}

void SvcClearTable(void) {
  for (FARPROC& entry : gTable.slots) {
    if (entry != nullptr) FreeProcInstance(entry);
    entry = nullptr;
  }
  gTable.record = LpoSharedRecord{};
}

LPLPOSERVICES SvcServiceTable(void) { return gTable.slots.data(); }
LpoSharedRecord* SvcSharedRecord(void) { return &gTable.record; }

WORD LPOICOASSOCIATEICON(WORD, WORD, WORD) { return 0; }
