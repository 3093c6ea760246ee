// Group files between the program manager's writer and readers: what it writes Quilmere's
// reader takes item for item (names, commands under the application directory rule, run
// minimised, icon bits), the group files made by hand for the earlier tests survive a read
// and a write, the checksum holds, a full group is refused, and damaged files are told
// from good ones.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pm_grp.h"
#include "shell/shell_group_parse.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A square icon of the group's layout with a recognisable pattern.
PmIconBits Icon(uint8_t planes, uint8_t bits, unsigned side, uint8_t seed) {
  PmIconBits icon;
  icon.width = icon.height = static_cast<uint16_t>(side);
  icon.planes = planes;
  icon.bitsPerPixel = bits;
  size_t andBytes = 0, xorBytes = 0;
  // The plane sizes come from the same module that writes the groups, so the icon has the lengths
  // its header calls for.
  EXPECT_TRUE(PmIconBitsNeeded(side, side, planes, bits, andBytes, xorBytes));
  // The two planes get different patterns, so mixing them up or shifting one would show. With seed
  // 3 the AND bytes start 3, 10, 17 and the XOR bytes 3, 14, 25, both wrapping at 256.
  for (size_t i = 0; i < andBytes; ++i) icon.andBits.push_back(static_cast<uint8_t>(seed + i * 7));
  for (size_t i = 0; i < xorBytes; ++i) icon.xorBits.push_back(static_cast<uint8_t>(seed ^ (i * 13)));
  return icon;
}

PmItem Item(const std::string& name, const std::string& command) {
  PmItem item;
  item.name = name;
  item.command = command;
  // The icon path is the command up to its first space, so "C:\APPS\EDIT.EXE NOTES.TXT" gives
  // "C:\APPS\EDIT.EXE". Without a space, find returns npos and substr takes the whole command.
  item.iconPath = command.substr(0, command.find(' '));
  return item;
}

// The three items cover different cases: a 32 x 32 icon with everything else left at its default,
// an item with directory, hot key, position and run minimised but no icon bits, and a 16 x 16 icon
// with a command that has no path.
PmGroup SampleGroup() {
  PmGroup group;
  group.name = "Fernwick Demo";
  group.bitsPerPixel = 8;
  group.planes = 1;
  group.normal[0] = 10, group.normal[1] = 20, group.normal[2] = 330, group.normal[3] = 190;
  PmItem demo = Item("Brightfell Demo", "c:\\quilmere\\quilmere.exe");
  demo.icon = Icon(1, 8, 32, 3);
  PmItem notes = Item("Notes", "C:\\APPS\\EDIT.EXE NOTES.TXT");
  notes.directory = "D:\\WORK";
  notes.minimised = true;
  notes.hotKey = 0x0341;
  notes.x = 95;
  notes.y = 4;
  notes.iconIndex = 2;
  PmItem clock = Item("Clock", "CLOCK.EXE");
  clock.icon = Icon(1, 8, 16, 9);
  group.items = {demo, notes, clock};
  return group;
}

// Words in a group file have their low byte first, so the bytes 41 03 read as 0x0341. The caller
// must make sure that at + 1 lies inside the vector.
uint16_t WordAt(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(PmGroupFile, WhatItWritesQuilmeresReaderTakesItemForItem) {
  const PmGroup group = SampleGroup();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(PmBuildGroup(group, bytes));
  const ShellGroupContents read = ShellParseGroup(bytes.data(), bytes.size());
  ASSERT_EQ(read.status, SHELL_GROUP_OK);
  EXPECT_EQ(read.name, "Fernwick Demo");
  // One plane of 8 bits gives 2 to the power 8 colours.
  EXPECT_EQ(read.iconColours, 256);
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_STREQ(read.entries[0].name, "Brightfell Demo");
  EXPECT_EQ(read.entries[0].command, "c:\\quilmere\\quilmere.exe");
  EXPECT_EQ(read.entries[0].directory, "");
  EXPECT_EQ(read.entries[0].show, SHELL_SHOW_NORMAL);
  // The item's own icon bits, byte for byte.
  ASSERT_NE(read.entries[0].iconHeader, nullptr);
  size_t andBytes = 0, xorBytes = 0;
  // The lengths are worked out from the header in the file, so a wrong size or depth written there
  // would fail the comparisons below as well.
  ASSERT_TRUE(ShellIconBitsNeeded(read.entries[0].iconHeader, andBytes, xorBytes));
  EXPECT_EQ(std::vector<uint8_t>(read.entries[0].andPlane, read.entries[0].andPlane + andBytes),
            group.items[0].icon.andBits);
  EXPECT_EQ(std::vector<uint8_t>(read.entries[0].xorPlane, read.entries[0].xorPlane + xorBytes),
            group.items[0].icon.xorBits);
  // The directory tag reaches Quilmere as its application directory, and run minimised too.
  EXPECT_EQ(read.entries[1].command, "D:\\WORK\\EDIT.EXE NOTES.TXT");
  EXPECT_EQ(read.entries[1].directory, "C:\\APPS");
  EXPECT_EQ(read.entries[1].show, SHELL_SHOW_MINIMISED);
  EXPECT_EQ(read.entries[1].iconHeader, nullptr);
  EXPECT_NE(read.entries[2].iconHeader, nullptr);

  // And the program manager reads back all it wrote.
  PmGroup again;
  ASSERT_EQ(PmParseGroup(bytes.data(), bytes.size(), again), PM_GROUP_OK);
  ASSERT_EQ(again.items.size(), 3u);
  EXPECT_EQ(again.normal[2], 330);
  for (size_t i = 0; i < 3; ++i) {
    const PmItem& a = group.items[i];
    const PmItem& b = again.items[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.command, b.command);
    EXPECT_EQ(a.iconPath, b.iconPath);
    EXPECT_EQ(a.directory, b.directory);
    EXPECT_EQ(a.iconIndex, b.iconIndex);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.hotKey, b.hotKey);
    EXPECT_EQ(a.minimised, b.minimised);
    EXPECT_EQ(a.icon.andBits, b.icon.andBits);
    EXPECT_EQ(a.icon.xorBits, b.icon.xorBits);
  }
  std::vector<uint8_t> rewritten;
  ASSERT_TRUE(PmBuildGroup(again, rewritten));
  // Building again from what was read must give identical bytes, so nothing that the writer stores
  // is lost or reordered on the way through the reader.
  EXPECT_EQ(rewritten, bytes);
}

TEST(PmGroupFile, ChecksumMakesTheWordsOfTheGroupDataSumToZero) {
  // A default group has no items and no name, which checks the sum and the tag area at their
  // smallest.
  for (PmGroup group : {SampleGroup(), PmGroup()}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PmBuildGroup(group, bytes));
    const size_t groupSize = WordAt(bytes, 6);
    unsigned sum = 0;
    // Words are taken low byte first. If the size is odd, the last byte counts as a word with a
    // high byte of zero. Only the low 16 bits of the sum matter, hence the mask below.
    for (size_t at = 0; at < groupSize; at += 2) sum += bytes[at] | (at + 1 < groupSize ? bytes[at + 1] << 8 : 0);
    EXPECT_EQ(sum & 0xFFFF, 0u);
    // The tag area behind the group data begins with its "PMCC" tag and ends with FFFFh.
    EXPECT_EQ(WordAt(bytes, groupSize), 0x8000);
    // A tag starts with three words, its id, its item and its size, so the text begins 6 bytes in.
    EXPECT_EQ(std::string(bytes.begin() + groupSize + 6, bytes.begin() + groupSize + 10), "PMCC");
    // The closing tag is only that 6-byte header, which puts its id 6 bytes before the end.
    EXPECT_EQ(WordAt(bytes, bytes.size() - 6), 0xFFFF);
  }
}

// The group files of the earlier tests (made by hand, in both layouts) read, written again
// and read by Quilmere give the same items as the files themselves.
TEST(PmGroupFile, HandMadeGroupFilesSurviveAReadAndAWrite) {
  std::vector<std::filesystem::path> files = {std::filesystem::path(BRIGHTFELL_SOURCE_DIR) /
                                              "tests/data/groups/accessories.grp"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(BRIGHTFELL_SOURCE_DIR) / "fuzz/corpus/grpfile"))
    files.push_back(entry.path());
  int compared = 0;
  for (const auto& path : files) {
    const std::vector<uint8_t> original = ReadBytes(path);
    const ShellGroupContents before = ShellParseGroup(original.data(), original.size());
    PmGroup group;
    const PmGroupStatus status = PmParseGroup(original.data(), original.size(), group);
    // Both readers must agree on whether a file is good, even for corpus files that neither
    // accepts. Only good ones go on to the write.
    EXPECT_EQ(status == PM_GROUP_OK, before.status == SHELL_GROUP_OK) << path;
    if (status != PM_GROUP_OK) continue;
    std::vector<uint8_t> written;
    ASSERT_TRUE(PmBuildGroup(group, written)) << path;
    const ShellGroupContents after = ShellParseGroup(written.data(), written.size());
    ASSERT_EQ(after.status, SHELL_GROUP_OK) << path;
    EXPECT_EQ(after.name, before.name) << path;
    EXPECT_EQ(after.iconColours, before.iconColours) << path;
    ASSERT_EQ(after.entries.size(), before.entries.size()) << path;
    for (size_t i = 0; i < before.entries.size(); ++i) {
      const ShellGroupEntry& a = before.entries[i];
      const ShellGroupEntry& b = after.entries[i];
      EXPECT_STREQ(a.name, b.name) << path;
      EXPECT_EQ(a.command, b.command) << path;
      EXPECT_EQ(a.directory, b.directory) << path;
      EXPECT_EQ(a.show, b.show) << path;
      EXPECT_EQ(a.iconHeader != nullptr, b.iconHeader != nullptr) << path << " item " << i;
      // The pointers are tested again because a mismatch above only records a failure and the loop
      // goes on.
      if (a.iconHeader != nullptr && b.iconHeader != nullptr) {
        size_t andBytes = 0, xorBytes = 0;
        ASSERT_TRUE(ShellIconBitsNeeded(a.iconHeader, andBytes, xorBytes));
        EXPECT_EQ(0, std::memcmp(a.andPlane, b.andPlane, andBytes)) << path;
        EXPECT_EQ(0, std::memcmp(a.xorPlane, b.xorPlane, xorBytes)) << path;
      }
    }
    ++compared;
  }
  // Without a minimum, the test would pass if the files were all rejected and nothing was
  // compared.
  EXPECT_GE(compared, 3);
}

TEST(PmGroupFile, AGroupThatWouldPassSixtyFourKilobytesIsNotWritten) {
  PmGroup group;
  group.name = "Big";
  group.bitsPerPixel = 24;
  // 64 x 64 icons of 24 bits take 12 KB each: five fit, six do not.
  for (int i = 0; i < 6; ++i) {
    PmItem item = Item("Item " + std::to_string(i), "C:\\APP.EXE");
    item.icon = Icon(1, 24, 64, static_cast<uint8_t>(i));
    group.items.push_back(item);
  }
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(PmBuildGroup(group, bytes));
  // A refused group leaves no half-built bytes in the output.
  EXPECT_TRUE(bytes.empty());
  group.items.pop_back();
  ASSERT_TRUE(PmBuildGroup(group, bytes));
  EXPECT_LE(bytes.size(), static_cast<size_t>(PM_GROUP_FILE_MAX));
  EXPECT_EQ(ShellParseGroup(bytes.data(), bytes.size()).status, SHELL_GROUP_OK);
}

TEST(PmGroupFile, DamagedFilesAreToldFromGoodOnes) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(PmBuildGroup(SampleGroup(), good));
  // The word at 34 is the first entry of the slot table, which follows the slot count at 32. It
  // holds the offset of the first item's record.
  const size_t firstRecord = WordAt(good, 34);
  // Each row changes a copy of a good file in one place and names the status expected. The fields
  // hit are the group size at 6, the name offset at 22, the slot count at 32 and the first
  // record's offset at 34.
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    PmGroupStatus expected;
  } cases[] = {
      {"not marked", [](auto& b) { b[0] = 'X'; }, PM_GROUP_NOT_A_GROUP},
      {"cut in its header", [](auto& b) { b.resize(20); }, PM_GROUP_NOT_A_GROUP},
      {"name past the end", [](auto& b) { b[22] = 0xFF, b[23] = 0xFF; }, PM_GROUP_DAMAGED},
      {"slot count past the end", [](auto& b) { b[32] = 0xFF, b[33] = 0x7F; }, PM_GROUP_DAMAGED},
      {"item record past the end", [](auto& b) { b[34] = 0xF0, b[35] = 0xFF; }, PM_GROUP_DAMAGED},
      {"command without its end", [&](auto& b) { b.resize(WordAt(b, firstRecord + 20) + 3); }, PM_GROUP_DAMAGED},
      {"group size past the end", [](auto& b) { b[6] = 0xFF, b[7] = 0xFF; }, PM_GROUP_DAMAGED},
      {"tag of size 0",
       [](auto& b) {
         // The tag area starts at the group size. Its first tag is 10 bytes long, a 6-byte header
         // and the four letters PMCC, so this is the second tag, with its size word at 4. A size
         // of 0 would keep a reader from ever moving on.
         const size_t tags = WordAt(b, 6) + 10;
         b[tags + 4] = 0, b[tags + 5] = 0;
       },
       PM_GROUP_DAMAGED},
      {"tag past the end",
       [](auto& b) {
         const size_t tags = WordAt(b, 6) + 10;
         b[tags + 4] = 0xFF, b[tags + 5] = 0x7F;
       },
       PM_GROUP_DAMAGED},
      {"icon bits past the end: the item stays without them",
       [&](auto& b) { b[firstRecord + 16] = 0xF0, b[firstRecord + 17] = 0xFF; }, PM_GROUP_OK},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row keeps one kind of damage from reaching the next.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    PmGroup group;
    EXPECT_EQ(PmParseGroup(bytes.data(), bytes.size(), group), c.expected) << c.name;
    // Lost icon bits cost the item only its icon. The row leaves the checksum as it was, so a sum
    // that no longer comes out at zero does not by itself make the reader refuse a file.
    if (c.expected == PM_GROUP_OK) {
      EXPECT_TRUE(group.items[0].icon.Empty()) << c.name;
    }
  }
}

}  // namespace
