// The texts Ondraset builds: the two Program Manager commands and, for the DOS part, the
// path under which the user finds the program from Windows and the instructions around it.
// Pure text work, no platform calls, so that every boundary can be checked on its own.
#pragma once

#include <cstddef>
#include <string>

// The group and item Ondraset asks the Program Manager to make.
constexpr const char kOndrasetGroupName[] = "Fernwick Demo";
constexpr const char kOndrasetGroupFile[] = "FWDEMO.GRP";
constexpr const char kOndrasetItemName[] = "Brightfell Demo";
constexpr const char kOndrasetItemCommand[] = "c:\\quilmere\\quilmere.exe";

// The longest Windows directory taken, in characters (its buffer holds one more).
constexpr size_t kOndrasetWindowsDirectoryMax = 64;
// The longest current directory the DOS part takes, in characters.
constexpr size_t kOndrasetDosDirectoryMax = 80;

// "[creategroup(Fernwick Demo,<dir>\FWDEMO.GRP)]", with one trailing backslash of
// `windowsDirectory` dropped first (so that a root "C:\" gives "C:\FWDEMO.GRP"). Empty when
// the directory is longer than kOndrasetWindowsDirectoryMax.
std::string OndrasetCreateGroupCommand(const std::string& windowsDirectory);

// "[additem(c:\quilmere\quilmere.exe,Brightfell Demo,c:\quilmere\quilmere.exe,0)]".
std::string OndrasetAddItemCommand();

// The program's path as the user types it into Run...: `currentDirectory` ("c:\INSTALL")
// with its drive letter upper case, the rest lower case but for each letter after a
// backslash, a backslash at its end and "Ondraset.exe" appended. At most
// kOndrasetDosDirectoryMax characters of the directory are taken.
std::string OndrasetRunPath(const std::string& currentDirectory);

// Everything the DOS part prints, each line ending with a line feed.
std::string OndrasetDosInstructions(const std::string& runPath);
