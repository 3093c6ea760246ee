// The service table lent to applets: each slot reaches the service of its number, the
// reserved slot is null, and the shared record lends the program's values and live
// rectangles.
#include "foundation/svc_table.h"

#include <gtest/gtest.h>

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

namespace {

// Checks the service table and the shared record that applets receive, comparing both with the
// services and program state behind them. A list of expected slots, numbered by hand, is held
// against the table that SvcBuildTable fills, so a service that moves to another slot fails under
// its own name. The fixture resets the program state and builds the table before each test, then
// clears both. The record test changes the program state, builds again, and then tells plain
// values from fields that point straight into live state.
struct Row {
  int slot;  // the number applets were built against, written out
  FARPROC service;
  const char* name;
};
// The services have different signatures, so each address is cast to the common FARPROC type
// before it is stored and compared. #NAME keeps the spelling of the service for the failure
// message.
#define ROW(slot, NAME) \
  { slot, reinterpret_cast<FARPROC>(&NAME), #NAME }

// Slot 37 has no row because it is the reserved one, so the numbers jump from 36 to 38. Each
// number is written out and not taken from the position in the array. A row left out by mistake
// therefore cannot shift the ones after it, and the row count in the test exposes the gap.
const Row kRows[] = {
    ROW(0, LPOBMPDRAWBITMAP),
    ROW(1, LPOBMPCREATESHADOWBITMAPS),
    ROW(2, LPOERREPORTABNORMALITY),
    ROW(3, LPOERREPORTFNDATIONABNORMALITY),
    ROW(4, LPOERDUMMYENTRY),
    ROW(5, LPOFDBGETINSTANCEINFO),
    ROW(6, LPOFDBGETINSTANCEPATH),
    ROW(7, LPOFDBGETENTRYNAME),
    ROW(8, LPOFDBGETENTRYATTRIBUTES),
    ROW(9, LPOFDBGETENTRYDATETIME),
    ROW(10, LPOFDBGETENTRYSIZE),
    ROW(11, LPOFDBGETFOLDERSIZE),
    ROW(12, LPOFDBGETNEXTSELECTEDINDEX),
    ROW(13, LPOFDBGETFIRSTSELECTEDINDEX),
    ROW(14, LPOFDBSETCURSORANDICON),
    ROW(15, LPOFDBGETCURSORANDICON),
    ROW(16, LPOFDBSETUSERDATA),
    ROW(17, LPOFDBGETUSERDATA),
    ROW(18, LPOFDBGETNOTESTATE),
    ROW(19, LPOFDBSETNOTESTATE),
    ROW(20, LPOFDBREFRESHENTRY),
    ROW(21, LPOFDBGETNUMBERDIRSSELECTED),
    ROW(22, LPOFDBGETTOTALSELECTED),
    ROW(23, LPOFDBCREATEINSTANCE),
    ROW(24, LPOFDBDELETEINSTANCE),
    ROW(25, LPOFDBLOCKINSTANCE),
    ROW(26, LPOFDBDUPLICATEINSTANCE),
    ROW(27, LPOFDBBEGINALTERINSTANCE),
    ROW(28, LPOFDBREMOVEFILEFROMINSTANCE),
    ROW(29, LPOFDBENDALTERINSTANCE),
    ROW(30, LPOFDBDESELECTRANGE),
    ROW(31, LPOFDBGETSORTTYPE),
    ROW(32, LPOFDBSETSORTTYPE),
    ROW(33, LPOFDBGETDISKPATH),
    ROW(34, LPOFDBSETDISKPATH),
    ROW(35, LPOFDBSELECTBYNAME),
    ROW(36, LPOFDBSELECTBYINDEX),
    ROW(38, LPOFDBSORTINSTANCE),
    ROW(39, LPOFDBREGISTERWILDCARD),
    ROW(40, LPOFDBMATCHWILDCARD),
    ROW(41, LPOFPOSETCURSOREVERYWHERE),
    ROW(42, LPOFPOFLUSHINIFILE),
    ROW(43, LPOFPOSETWINDOWSTATE),
    ROW(44, LPOFPOINVALIDATECHILDREN),
    ROW(45, LPOFILECREATEDIRECTORY),
    ROW(46, LPOFILEDELETEDIRECTORY),
    ROW(47, LPOFILEGETDIRECTORY),
    ROW(48, LPOFILESETDIRECTORY),
    ROW(49, LPOFILEGETDRIVE),
    ROW(50, LPOFILESETDRIVE),
    ROW(51, LPOFILEGETPATH),
    ROW(52, LPOFILESETPATH),
    ROW(53, LPOFILEGETFREEDISKSPACE),
    ROW(54, LPOFILEGETDRIVETYPE),
    ROW(55, LPOFILEGETTEMPDRIVE),
    ROW(56, LPOFILEOPEN),
    ROW(57, LPOFILECLOSE),
    ROW(58, LPOFILECREATE),
    ROW(59, LPOFILEDELETE),
    ROW(60, LPOFILEREAD),
    ROW(61, LPOFILEWRITE),
    ROW(62, LPOFILELSEEK),
    ROW(63, LPOFILERENAME),
    ROW(64, LPOFILEFINDFIRST),
    ROW(65, LPOFILEFINDNEXT),
    ROW(66, LPOFILECHANGEATTRIBUTES),
    ROW(67, LPOFILESETDATETIME),
    ROW(68, LPOFILEPARSEFILENAME),
    ROW(69, LPOFILESETQUIET),
    ROW(70, LPOIDBICONASSOCIATE),
    ROW(71, LPOIDBICONDISASSOCIATE),
    ROW(72, LPOIDBDELETEEXACT),
    ROW(73, LPOIDBMOVEEXACT),
    ROW(74, LPOIDBGETICON),
    ROW(75, LPOIDBRELEASEICON),
    ROW(76, LPOIDBGETDEFAULTICON),
    ROW(77, LPOIDBGETEXETYPE),
    ROW(78, LPOIDBICONTOICO),
    ROW(79, LPOIDBGETICONSFROMEXE),
    ROW(80, LPOIDBGETICONFROMICO),
    ROW(81, LPOMEMCREATELAKE),
    ROW(82, LPOMEMDESTROYLAKE),
    ROW(83, LPOMEMALLOCDROP),
    ROW(84, LPOMEMFREEDROP),
    ROW(85, LPOMEMLOCKDROP),
    ROW(86, LPOMEMUNLOCKDROP),
    ROW(87, LPOSBONEW),
    ROW(88, LPOSBOFREE),
    ROW(89, LPOSBOPAINT),
    ROW(90, LPOSBOCHANGEITEMTOTAL),
    ROW(91, LPOSBOCHANGEITEMTOP),
    ROW(92, LPOSTRCENTERSTRING),
    ROW(93, LPOSTRCREATEKBSTRING),
    ROW(94, LPOSTRFORMATDATE),
    ROW(95, LPOSTRFORMATTIME),
    ROW(96, LPOSTRFORMATPATH),
    ROW(97, LPOCPGETFIRSTENTRY),
    ROW(98, LPOCPGETNEXTENTRY),
    ROW(99, LPOCPPOPENTRYLEVEL),
    ROW(100, LPOCPABORTPROCESSING),
    ROW(101, LPOCPGETENTRYSIZETOTAL),
    ROW(102, LPOCPCOPYFILES),
    ROW(103, LPOCPMOVEFILES),
    ROW(104, LPOWIPNEW),
    ROW(105, LPOWIPUPDATE),
    ROW(106, LPOWIPFREE),
    ROW(107, LPOEELPOREPORTERROR),
    ROW(108, LPONDBGETDIRNOTESSTRING),
    ROW(109, LPONDBINSERTNOTE),
    ROW(110, LPONDBDELETENOTE),
    ROW(111, LPONDBGETTEXTOFNOTE),
    ROW(112, LPONDBCHANGETEXTOFNOTE),
    ROW(113, LPONDBCHANGENAMEOFNOTE),
    ROW(114, LPONDBSEARCHDIRFORSUBSTRING),
    ROW(115, LPONDBSEARCHDRIVENOTES),
    ROW(116, LPONDBFREEMARKEDMEMORY),
    ROW(117, LPONDBCHECKINDEXINTEGRITY),
    ROW(118, LPONDBCOPYNOTE),
    ROW(119, LPONDBMOVENOTE),
    ROW(120, LPONDBMERGENOTE),
    ROW(121, LPONDBERASENOTE),
    ROW(122, LPONDBRENAMENOTE),
    ROW(123, LPONDBRENAMEDIRECTORY),
    ROW(124, LPORESCLIPCURSOR),
    ROW(125, LPORESGETCLIPCURSOR),
    ROW(126, LPOAECOMMAND),
    ROW(127, LPOAEEXECUTE),
    ROW(128, LPOAEASSOCIATIONEXISTS),
    ROW(129, LPOAEADDCOMMAND),
    ROW(130, LPOAEREMOVECOMMAND),
    ROW(131, LPOAEGETENTRYCOUNT),
    ROW(132, LPOAEGETENTRYINFO),
    ROW(133, LPOVPOSENDMESSAGE),
    ROW(134, LPOVPOISDRIVEREADY),
    ROW(135, LPOVPOSETWAITCURSOR),
    ROW(136, LPOSHELLREADGROUPFILE),
    ROW(137, LPOICOASSOCIATEICON),
};
#undef ROW

// Program state and table are process-wide and reached through free functions, so every test
// starts from a reset state and leaves nothing behind for the next one.
class SvcTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FpoResetProgram();
    // Building comes after the reset, so the table and record start from default program values. A
    // test that sets program fields afterwards has to build again before it reads them from the
    // record.
    SvcBuildTable();
  }
  void TearDown() override {
    // Teardown runs in the reverse order of setup: the table is cleared before the program state
    // that the record points into is reset.
    SvcClearTable();
    FpoResetProgram();
  }
};

TEST_F(SvcTableTest, EverySlotReachesTheServiceOfItsNumberAndTheReservedSlotIsNull) {
  // These are ASSERTs because the loop below indexes the table with slot numbers up to 137. With a
  // smaller table it would read past the end, so the test stops here.
  ASSERT_EQ(LPO_SERVICE_COUNT, 138);
  // Slots 0 to 36 give 37 rows and slots 38 to 137 give 100. These 137 rows and the reserved slot
  // make up the 138 of LPO_SERVICE_COUNT.
  ASSERT_EQ(std::size(kRows), 137u);
  const LPLPOSERVICES table = SvcServiceTable();
  for (const Row& row : kRows) EXPECT_EQ(table[row.slot], row.service) << "slot " << row.slot << " " << row.name;
  // The reserved slot has to stay in the table as a null entry. Closing the gap would move every
  // later service down by one and break applets that call by number.
  EXPECT_EQ(table[37], nullptr);
  // Ties the named slot constant to the same function as the handwritten row 63, so the constants
  // applets compile with and the numbers in kRows cannot drift apart.
  EXPECT_EQ(table[LPO_SLOT_LPOFILERENAME], reinterpret_cast<FARPROC>(&LPOFILERENAME));
  // The kept-for-compatibility slot answers 0 whatever it is given.
  EXPECT_EQ(LPO_SERVICE(table, LPOICOASSOCIATEICON)(1, 0xFFFF, 7), 0);

  // Clearing empties the slots but leaves the table itself readable, as the loop still indexes it.
  // TearDown clears a second time, so SvcClearTable has to accept a table that is already empty.
  SvcClearTable();
  for (int slot = 0; slot < LPO_SERVICE_COUNT; ++slot) EXPECT_EQ(SvcServiceTable()[slot], nullptr) << slot;
}

TEST_F(SvcTableTest, TheRecordLendsTheProgramsValuesAndItsRectanglesInPlace) {
  FpoProgram& program = Fpo();
  // Each field gets a different value, so two fields swapped while the record is filled would show
  // up as a mismatch.
  program.instance = 0x1234;
  program.frame = 0x0042;
  program.shadowBitmap = 0x0101;
  program.boldFont = 0x0102;
  program.normalFont = 0x0103;
  program.blueBrush = 0x0104;
  program.navyBrush = 0x0105;
  program.captionHeight = 20;
  program.frameRect = RECT{10, 20, 650, 441};
  // SetUp already built the table from the reset state. This second build brings the values set
  // above into the record.
  SvcBuildTable();

  const LpoSharedRecord& record = *SvcSharedRecord();
  EXPECT_EQ(record.instance, 0x1234);
  EXPECT_EQ(record.frame, 0x0042);
  // The reserved field has no counterpart in the program state and must read 0.
  EXPECT_EQ(record.reserved, 0);
  EXPECT_EQ(record.shadowBitmap, 0x0101);
  EXPECT_EQ(record.boldFont, 0x0102);
  EXPECT_EQ(record.normalFont, 0x0103);
  EXPECT_EQ(record.blueBrush, 0x0104);
  EXPECT_EQ(record.navyBrush, 0x0105);
  EXPECT_EQ(record.captionHeight, 20);
  // The title pointer must lead to a string even when there is no title. The ASSERT guards the
  // next line, which reads through it.
  ASSERT_NE(record.progressTitle, nullptr);
  EXPECT_EQ(record.progressTitle[0], '\0');

  // The rectangles are the program's own, so a move shows through at once.
  program.frameRect = RECT{100, 50, 740, 471};
  // No build follows these assignments. The record can show them only because its rectangle fields
  // are pointers to the program's own rectangles.
  program.dragRect = RECT{1, 2, 3, 4};
  program.lowerDragRect = RECT{5, 6, 7, 8};
  // The record was built when left was 10. Reading 100 now proves that the rectangle was not
  // copied.
  EXPECT_EQ(record.frameRect->left, 100);
  EXPECT_EQ(record.frameRect->top, 50);
  EXPECT_EQ(record.dragRect->bottom, 4);
  EXPECT_EQ(record.lowerDragRect->left, 5);

  // An applet that starts on a drop sets the reports' context word through the record.
  const WORD before = ErGetContextWord();
  *record.contextWord = ER_CONTEXT_APPLET;
  // The write went through the record's pointer, and ErGetContextWord reads the same word back, so
  // both reach one variable.
  EXPECT_EQ(ErGetContextWord(), ER_CONTEXT_APPLET);
  // The fixture does not reset the context word itself, so the test puts the earlier value back
  // for whatever runs next.
  ErSetContextWord(before);
}

}  // namespace
