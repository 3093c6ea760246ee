// A service table of test doubles for the applets: a small world of files and notes, a
// scripted post-order walk, scripted answers to the messages and to the progress dialog,
// failures to inject, and a log of every call that changes something, in order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "applets/applet_interface.h"
#include "filesystem/file_layer.h"
#include "services/str_format.h"
#include "notes/ndb_database.h"
#include "operations/cp_engine.h"
#include "operations/wip_dialog.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "win_dos.h"
#include "win_module.h"

// A report raised through the table: the test double throws it, as the program does after
// start-up.
struct FakeReport {
  // The first four arguments of Report in their order; the fifth is not kept.
  WORD context, unit, function, checkpoint;
};

// Files and folders share one map: a folder is an entry with the directory attribute and no data.
struct FakeFile {
  std::string data;
  BYTE attribute = 0;  // DOS_ATTR_*; DOS_ATTR_DIRECTORY for a folder
};

struct FakeMessage {
  std::string title;
  std::string text;
};

// All state of one test. Scripted lists such as answers and driveStates are used up from the
// front, one entry for each call; the counters and lists of calls are there for the test to check
// afterwards.
struct FakeWorld {
  // --- what is on the disk ---
  std::map<std::string, FakeFile> files;           // by full path
  std::set<std::string> notes;                     // paths with a note
  // Filled by Delete, so that a test can still see what the applet had written into a file once it
  // is gone.
  std::map<std::string, std::string> deletedData;  // a file's bytes at the moment it was deleted

  // --- the walk: its entries in post-order and its result after the last ---
  std::vector<std::string> walk;
  // Set it to another result to make the walk end in something other than a normal end.
  WORD walkEnd = CP_WALK_END;
  WORD firstResult = CP_WALK_ENTRY;  // the result of every LPOCPGETFIRSTENTRY when not 0
  size_t walkAt = 0;
  // Set by GetFirst and cleared by the end of the walk or by Abort; it catches a second walk begun
  // too early and a next entry asked for too late.
  bool walkActive = false;
  int aborts = 0;

  // --- the user ---
  std::vector<WORD> answers;  // to the messages in order; Stop when they run out
  std::vector<FakeMessage> messages;
  size_t stopAtUpdate = 0;  // the nth LPOWIPUPDATE (1-based) answers Stop; 0: never
  std::vector<DWORD> updates;
  DWORD progressTotal = 0;
  std::string progressTitle;
  // Goes up in WipNew and down in WipFree, so 0 at the end means that the dialog was closed as
  // often as it was opened.
  int progressOpen = 0;

  // --- the drive ---
  std::vector<std::pair<WORD, WORD>> driveStates;  // (result, writable) per check; then (0, 1)
  std::string currentPath = "C:\\WORK";
  std::vector<std::string> setPaths;

  // --- failures ---
  std::set<std::string> failOpen, failDelete, failClose;
  size_t failWriteAt = 0;   // the nth write (1-based) fails
  size_t shortWriteAt = 0;  // the nth write (1-based) writes one byte less
  // Counts over all files together, not for each file, and includes the write that is made to
  // fail.
  size_t writes = 0;
  bool failLake = false;

  // --- memory ---
  std::array<BYTE, 4096> drop{};
  // Locks are counted up and down and should end at 0; allocations and frees only go up and are to
  // be compared with each other.
  int dropsAllocated = 0, dropsFreed = 0, dropLocks = 0, lakesDestroyed = 0;

  std::vector<std::string> log;
  WORD context = 0;
  char titleBuffer[LPO_PROGRESS_TITLE_SIZE] = {};
  LpoSharedRecord record{};
  std::array<FARPROC, LPO_SERVICE_COUNT> table{};
};

// The services are plain functions with no argument for a context, so they find their world here.
// Only one FakeServices may live at a time, as its destructor sets this to null.
inline FakeWorld* gFake = nullptr;

namespace fake {

inline void Log(const std::string& what) { gFake->log.push_back(what); }

// Fills in every result of a walk step. The path must be in files, or at() throws; a scripted walk
// can therefore name only entries that exist when they are reached.
inline WORD FindEntry(const std::string& path, LPSTR out, BYTE* attribute, WORD* noteState, WORD* notesDirectory,
                      DWORD* dateTime, DWORD* size) {
  std::strncpy(out, path.c_str(), CP_PATH_SIZE - 1);
  // strncpy writes no terminator when the path fills the buffer.
  out[CP_PATH_SIZE - 1] = 0;
  const FakeFile& file = gFake->files.at(path);
  *attribute = file.attribute;
  *noteState = gFake->notes.count(path) ? 1 : 0;
  *notesDirectory = 0;
  *dateTime = 0;
  *size = (file.attribute & DOS_ATTR_DIRECTORY) ? 0 : static_cast<DWORD>(file.data.size());
  return CP_WALK_ENTRY;
}

// With a walk of two entries the first two calls return them and the third returns walkEnd. The
// walk is marked as over before that, so a new one may start, while a further call is reported as
// an error.
inline WORD GetNext(LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory, DWORD* dateTime, DWORD* size,
                    LPSTR) {
  EXPECT_TRUE(gFake->walkActive) << "next entry of a walk that is not running";
  if (gFake->walkAt >= gFake->walk.size()) {
    gFake->walkActive = false;
    return gFake->walkEnd;
  }
  return FindEntry(gFake->walk[gFake->walkAt++], path, attribute, noteState, notesDirectory, dateTime, size);
}

inline WORD GetFirst(LPCPSOURCE source, WORD mode, LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory,
                     DWORD* dateTime, DWORD* size, LPSTR relative) {
  EXPECT_EQ(source->kind, CP_SOURCE_SELECTION);
  EXPECT_EQ(mode, CP_WALK_POSTORDER);
  EXPECT_FALSE(gFake->walkActive) << "a second walk while one is active";
  // Returns before any state is set, so a refused start leaves no walk active.
  if (gFake->firstResult != CP_WALK_ENTRY) return gFake->firstResult;
  gFake->walkAt = 0;
  gFake->walkActive = true;
  // The first entry is simply the next one from index 0; an empty walk thus returns walkEnd at
  // once.
  return GetNext(path, attribute, noteState, notesDirectory, dateTime, size, relative);
}

inline WORD Abort() {
  gFake->walkActive = false;
  ++gFake->aborts;
  return 0;
}

inline void Report(WORD context, WORD unit, WORD function, WORD checkpoint, DWORD) {
  // The exception leaves the applet's code from inside the call, so nothing after the report runs.
  throw FakeReport{context, unit, function, checkpoint};
}

// The text goes both to messages, with its title, and to the log, where its order among the file
// operations can be checked.
inline WORD ReportError(LPCSTR title, LPCSTR message) {
  gFake->messages.push_back({title, message});
  Log(std::string("ask ") + message);
  if (gFake->answers.empty()) return 1;
  WORD answer = gFake->answers.front();
  gFake->answers.erase(gFake->answers.begin());
  return answer;
}

inline LPSTR FormatPath(LPCSTR path, LPSTR output, WORD) {
  std::strcpy(output, path);  // the tests' paths are short
  return output;
}

inline WORD WipNew(DWORD total, LPCSTR title) {
  gFake->progressTotal = total;
  // A std::string must not be assigned a null pointer, so a missing title is kept as an empty one.
  gFake->progressTitle = title ? title : "";
  ++gFake->progressOpen;
  Log("progress open");
  return 0;
}

inline WORD WipUpdate(DWORD done) {
  EXPECT_EQ(gFake->progressOpen, 1) << "progress reported without its dialog";
  gFake->updates.push_back(done);
  // The update is stored first, so the size is its 1-based number: with stopAtUpdate 2 the second
  // call returns 1. The size is at least 1 here, which is why 0 never stops.
  return gFake->updates.size() == gFake->stopAtUpdate ? 1 : 0;
}

inline WORD WipFree() {
  --gFake->progressOpen;
  Log("progress closed");
  return 0;
}

inline WORD FreeSpace(char letter, DWORD* freeBytes, WORD* writable) {
  EXPECT_EQ(letter, 'C');
  *freeBytes = 1000000;
  // Success and writable, the answer once the script has run out. A script of {(0, 0), (0, 1)} is
  // a drive that is write-protected at the first check and writable at the second.
  std::pair<WORD, WORD> state{0, 1};
  if (!gFake->driveStates.empty()) {
    state = gFake->driveStates.front();
    gFake->driveStates.erase(gFake->driveStates.begin());
  }
  *writable = state.second;
  return state.first;
}

inline WORD GetPath(char, LPSTR path) {
  std::strcpy(path, gFake->currentPath.c_str());
  return 0;
}

inline WORD SetPath(LPCSTR path, WORD) {
  // Only recorded: currentPath does not change, so GetPath keeps giving the original path.
  gFake->setPaths.push_back(path);
  return 0;
}

inline void SetQuiet() {}

inline WORD ChangeAttributes(LPCSTR path, BYTE attribute) {
  // Logged before the path is looked up, so failed attempts appear in the log as well; the other
  // file operations do the same.
  Log("attributes " + std::string(path) + " " + std::to_string(attribute));
  auto it = gFake->files.find(path);
  if (it == gFake->files.end()) return 2;
  // Replaces the whole attribute byte, so bits that the caller leaves out are cleared.
  it->second.attribute = attribute;
  return 0;
}

// Open files: the record's handle is 1 + the file's index in `gOpen`.
struct OpenFile {
  // The file is kept by path and looked up at each use, so no pointer into the files map is held
  // here.
  std::string path;
  size_t position = 0;
  FileRecord record{};
};
// The applet holds pointers to the records inside these elements. Entries are never removed during
// a test, and closed ones stay too, so handles keep their index.
inline std::vector<OpenFile> gOpen;

inline WORD Open(LPCSTR path, BYTE mode, LPFILERECORD* record) {
  Log("open " + std::string(path));
  EXPECT_EQ(mode, 0x32);
  // count() is asked before operator[] is used below, because operator[] would create a missing
  // file.
  if (gFake->failOpen.count(path) || !gFake->files.count(path)) return 5;
  // A read-only file has to have its attribute changed before it can be opened.
  if (gFake->files[path].attribute & DOS_ATTR_READONLY) return 5;
  gOpen.push_back({path, 0, {}});
  gOpen.back().record.tag = FILE_RECORD_TAG;
  // Taken after the push, so the first file opened gets handle 1, which OpenOf turns back into
  // index 0.
  gOpen.back().record.handle = static_cast<HFILE>(gOpen.size());
  *record = &gOpen.back().record;
  return 0;
}

inline OpenFile& OpenOf(LPFILERECORD record) {
  EXPECT_NE(record, nullptr);
  // Close sets the tag to 0, so the use of a closed record shows up here.
  EXPECT_EQ(record->tag, FILE_RECORD_TAG) << "a record the applet did not get, or closed";
  return gOpen.at(record->handle - 1);
}

inline WORD Seek(LPFILERECORD record, LONG offset, BYTE origin, DWORD* position) {
  OpenFile& open = OpenOf(record);
  const size_t length = gFake->files[open.path].data.size();
  // Origin 2 counts from the end, 1 from the current position, and anything else from the start:
  // in a file of 10 bytes, offset -4 from origin 2 gives position 6.
  open.position = origin == 2 ? length + offset : origin == 1 ? open.position + offset : offset;
  *position = static_cast<DWORD>(open.position);
  return 0;
}

inline WORD Write(LPFILERECORD record, LPCVOID buffer, WORD count, WORD* done) {
  OpenFile& open = OpenOf(record);
  Log("write " + open.path + " " + std::to_string(count));
  ++gFake->writes;
  *done = 0;
  // The failing write has been counted and logged but changes neither data nor position, and
  // reports 0 bytes done.
  if (gFake->writes == gFake->failWriteAt) return 29;
  WORD put = count;
  // A short write still returns 0 for success, so only the count shows it: of 4096 bytes, 4095 are
  // stored.
  if (gFake->writes == gFake->shortWriteAt && put > 0) --put;
  std::string& data = gFake->files[open.path].data;
  // The file grows only when the write goes past its end; overwriting inside it keeps its length.
  if (data.size() < open.position + put) data.resize(open.position + put);
  std::memcpy(data.data() + open.position, buffer, put);
  open.position += put;
  *done = put;
  return 0;
}

inline WORD Close(LPFILERECORD record, DWORD dateTime) {
  OpenFile& open = OpenOf(record);
  Log("close " + open.path);
  EXPECT_EQ(dateTime, 0u);
  // The tag stays in place, so after a failed close the record still counts as open.
  if (gFake->failClose.count(open.path)) return 29;
  record->tag = 0;
  return 0;
}

inline WORD Delete(LPCSTR path) {
  Log("delete " + std::string(path));
  auto it = gFake->files.find(path);
  if (it == gFake->files.end()) return 2;
  if (gFake->failDelete.count(path) || (it->second.attribute & DOS_ATTR_READONLY)) return 5;
  // Must come before the erase, which invalidates the iterator.
  gFake->deletedData[path] = it->second.data;
  gFake->files.erase(it);
  return 0;
}

inline WORD DeleteDirectory(LPCSTR path) {
  Log("rmdir " + std::string(path));
  // The added backslash keeps C:\AB from counting as something inside C:\A.
  const std::string inside = std::string(path) + "\\";
  for (const auto& [name, file] : gFake->files)
    if (name.compare(0, inside.size(), inside) == 0) return 5;  // not empty
  // Erasing a path that is not in the map does nothing, so a missing folder is also reported as
  // removed.
  gFake->files.erase(path);
  return 0;
}

inline WORD EraseNote(LPCSTR path) {
  Log("erase note " + std::string(path));
  gFake->notes.erase(path);
  return 0;
}

inline HLAKE CreateLake(LPCSTR name, WORD flags, WORD dropFlags, WORD blockSize) {
  Log("lake " + std::string(name) + " " + std::to_string(flags) + " " + std::to_string(dropFlags) + " " +
      std::to_string(blockSize));
  // One fixed handle serves for every Lake, and the other memory functions check that they get it
  // back; 0 is the failure.
  return gFake->failLake ? 0 : 0x8040;
}
inline WORD DestroyLake(HLAKE lake) {
  EXPECT_EQ(lake, 0x8040);
  ++gFake->lakesDestroyed;
  return 0;
}
inline HDROPLET AllocDrop(HLAKE lake, WORD bytes) {
  EXPECT_EQ(lake, 0x8040);
  // The size must match the drop array, which is the only memory there is: droplets allocated at
  // the same time would share it.
  EXPECT_EQ(bytes, 4096);
  ++gFake->dropsAllocated;
  return 0x10001;
}
inline LPVOID LockDrop(HDROPLET) {
  ++gFake->dropLocks;
  return gFake->drop.data();
}
inline BOOL UnlockDrop(HDROPLET) {
  --gFake->dropLocks;
  return 0;
}
inline BOOL FreeDrop(HDROPLET) {
  ++gFake->dropsFreed;
  return 0;
}

// F is named explicitly as the type of the real service, so a double whose signature differs does
// not compile. Only after that check is the type erased to FARPROC.
template <typename F>
FARPROC Slot(F f) {
  return reinterpret_cast<FARPROC>(f);
}

}  // namespace fake

// The world of one test, with its table filled: every slot the applets use, typed as the
// program declares the service.
struct FakeServices : FakeWorld {
  FakeServices() {
    gFake = this;
    // The list is global and would otherwise still hold the files opened by an earlier test.
    fake::gOpen.clear();
    // Growing past this capacity would move the elements and leave the applet with dangling record
    // pointers, so one world has room for 64 opens in all.
    fake::gOpen.reserve(64);  // records stay where they are
    // The record points into this very object, which is one reason why copying is deleted below.
    record.progressTitle = titleBuffer;
    record.contextWord = &context;
    auto set = [this](int slot, FARPROC entry) { table[slot] = entry; };
    set(LPO_SLOT_LPOERREPORTFNDATIONABNORMALITY, fake::Slot<decltype(&LPOERREPORTFNDATIONABNORMALITY)>(fake::Report));
    set(LPO_SLOT_LPOCPGETFIRSTENTRY, fake::Slot<decltype(&LPOCPGETFIRSTENTRY)>(fake::GetFirst));
    set(LPO_SLOT_LPOCPGETNEXTENTRY, fake::Slot<decltype(&LPOCPGETNEXTENTRY)>(fake::GetNext));
    set(LPO_SLOT_LPOCPABORTPROCESSING, fake::Slot<decltype(&LPOCPABORTPROCESSING)>(fake::Abort));
    set(LPO_SLOT_LPOEELPOREPORTERROR, fake::Slot<decltype(&LPOEELPOREPORTERROR)>(fake::ReportError));
    set(LPO_SLOT_LPOSTRFORMATPATH, fake::Slot<decltype(&LPOSTRFORMATPATH)>(fake::FormatPath));
    set(LPO_SLOT_LPOWIPNEW, fake::Slot<decltype(&LPOWIPNEW)>(fake::WipNew));
    set(LPO_SLOT_LPOWIPUPDATE, fake::Slot<decltype(&LPOWIPUPDATE)>(fake::WipUpdate));
    set(LPO_SLOT_LPOWIPFREE, fake::Slot<decltype(&LPOWIPFREE)>(fake::WipFree));
    set(LPO_SLOT_LPOFILEGETFREEDISKSPACE, fake::Slot<decltype(&LPOFILEGETFREEDISKSPACE)>(fake::FreeSpace));
    set(LPO_SLOT_LPOFILEGETPATH, fake::Slot<decltype(&LPOFILEGETPATH)>(fake::GetPath));
    set(LPO_SLOT_LPOFILESETPATH, fake::Slot<decltype(&LPOFILESETPATH)>(fake::SetPath));
    set(LPO_SLOT_LPOFILESETQUIET, fake::Slot<decltype(&LPOFILESETQUIET)>(fake::SetQuiet));
    set(LPO_SLOT_LPOFILECHANGEATTRIBUTES, fake::Slot<decltype(&LPOFILECHANGEATTRIBUTES)>(fake::ChangeAttributes));
    set(LPO_SLOT_LPOFILEOPEN, fake::Slot<decltype(&LPOFILEOPEN)>(fake::Open));
    set(LPO_SLOT_LPOFILELSEEK, fake::Slot<decltype(&LPOFILELSEEK)>(fake::Seek));
    set(LPO_SLOT_LPOFILEWRITE, fake::Slot<decltype(&LPOFILEWRITE)>(fake::Write));
    set(LPO_SLOT_LPOFILECLOSE, fake::Slot<decltype(&LPOFILECLOSE)>(fake::Close));
    set(LPO_SLOT_LPOFILEDELETE, fake::Slot<decltype(&LPOFILEDELETE)>(fake::Delete));
    set(LPO_SLOT_LPOFILEDELETEDIRECTORY, fake::Slot<decltype(&LPOFILEDELETEDIRECTORY)>(fake::DeleteDirectory));
    set(LPO_SLOT_LPONDBERASENOTE, fake::Slot<decltype(&LPONDBERASENOTE)>(fake::EraseNote));
    set(LPO_SLOT_LPOMEMCREATELAKE, fake::Slot<decltype(&LPOMEMCREATELAKE)>(fake::CreateLake));
    set(LPO_SLOT_LPOMEMDESTROYLAKE, fake::Slot<decltype(&LPOMEMDESTROYLAKE)>(fake::DestroyLake));
    set(LPO_SLOT_LPOMEMALLOCDROP, fake::Slot<decltype(&LPOMEMALLOCDROP)>(fake::AllocDrop));
    set(LPO_SLOT_LPOMEMLOCKDROP, fake::Slot<decltype(&LPOMEMLOCKDROP)>(fake::LockDrop));
    set(LPO_SLOT_LPOMEMUNLOCKDROP, fake::Slot<decltype(&LPOMEMUNLOCKDROP)>(fake::UnlockDrop));
    set(LPO_SLOT_LPOMEMFREEDROP, fake::Slot<decltype(&LPOMEMFREEDROP)>(fake::FreeDrop));
  }
  ~FakeServices() { gFake = nullptr; }
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  // The uniform fill makes bytes that the applet has overwritten easy to tell from untouched ones.
  void File(const std::string& path, size_t size, BYTE attribute = 0, char fill = 'd') {
    files[path] = {std::string(size, fill), attribute};
  }
  void Folder(const std::string& path, BYTE attribute = 0) {
    // The directory bit is always added, so callers pass only the further attributes, such as
    // read-only.
    files[path] = {"", static_cast<BYTE>(DOS_ATTR_DIRECTORY | attribute)};
  }
  // Points into this object, so an applet may use the table only while the object lives. Slots not
  // set in the constructor stay null.
  LPLPOSERVICES Table() const { return table.data(); }
  // The log entries that begin with `prefix`.
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
  }
};

// One of the applet modules of the build, loaded from its file, with its entry points.
struct LoadedApplet {
  HINSTANCE module = 0;
  LPOVERSIONPROC version = nullptr;
  LPOINITIALIZEPROC initialize = nullptr;
  LPOTERMINATEPROC terminate = nullptr;
  LPOGETINFOPROC getInfo = nullptr;
  LPOINVOKEWINHELPPROC winhelp = nullptr;
  LPOLDOUBLECLICKPROC doubleClick = nullptr;
  LPOLBUTTONUPPROC buttonUp = nullptr;

  explicit LoadedApplet(const char* hostPath) {
    module = LoadLibrary(hostPath);
    // After a failed load the entry pointers stay null, and the value below 32 remains in module
    // for the test to check.
    if (module < 32) return;
    version = Entry<LPOVERSIONPROC>(LPO_ENTRY_VERSION);
    initialize = Entry<LPOINITIALIZEPROC>(LPO_ENTRY_INITIALIZE);
    terminate = Entry<LPOTERMINATEPROC>(LPO_ENTRY_TERMINATE);
    getInfo = Entry<LPOGETINFOPROC>(LPO_ENTRY_GET_INFO);
    winhelp = Entry<LPOINVOKEWINHELPPROC>(LPO_ENTRY_INVOKE_WINHELP);
    doubleClick = Entry<LPOLDOUBLECLICKPROC>(LPO_ENTRY_DOUBLE_CLICK);
    buttonUp = Entry<LPOLBUTTONUPPROC>(LPO_ENTRY_BUTTON_UP);
  }
  ~LoadedApplet() {
    // An error value is no module and must not be freed.
    if (module >= 32) FreeLibrary(module);
  }
  // A copy would free the same module a second time.
  LoadedApplet(const LoadedApplet&) = delete;
  LoadedApplet& operator=(const LoadedApplet&) = delete;

  template <typename F>
  F Entry(LPCSTR name) const {
    // A name that the module does not export gives null, which the entry test checks for. The step
    // through void* permits the cast to any entry type.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
};
