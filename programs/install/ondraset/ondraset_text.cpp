// The texts of Ondraset: Program Manager commands and the DOS part's instructions.
#include "ondraset_text.h"

#include <cctype>

namespace {

// Builds plain strings with no shared state. The two command builders produce one bracketed
// Program Manager command each, with arguments separated by commas. For the DOS part,
// OndrasetRunPath shapes the current directory into a path, and OndrasetDosInstructions sets that
// path under the fixed lines.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

constexpr const char kProgramFileName[] = "Ondraset.exe";

constexpr const char* kInstructionLines[] = {
    "",
    "A program called Ondraset.exe will automatically create the",
    "Fernwick Demo Program Manger group and add the Brightfell",
    "icon to it.",
    "",
    "Return to Windows and from the Program Manager use the",
    "File Run... menu option to bring up the Run... dialog box.",
    "When Run... prompts you for a file name, enter",
};

}  // namespace

std::string OndrasetCreateGroupCommand(const std::string& windowsDirectory) {
  // An empty result makes CreateProgramGroup skip the command instead of sending a shortened path.
  if (windowsDirectory.size() > kOndrasetWindowsDirectoryMax) return "";
  std::string directory = windowsDirectory;
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  return std::string("[creategroup(") + kOndrasetGroupName + "," + directory + "\\" + kOndrasetGroupFile + ")]";
}

std::string OndrasetAddItemCommand() {
  // The same path serves as the program to run and as the icon's source, with icon index 0.
  return std::string("[additem(") + kOndrasetItemCommand + "," + kOndrasetItemName + "," + kOndrasetItemCommand +
         ",0)]";
}

std::string OndrasetRunPath(const std::string& currentDirectory) {
  std::string path = currentDirectory.substr(0, kOndrasetDosDirectoryMax);
  if (!path.empty()) path[0] = Upper(path[0]);
  if (path.size() > 1) {
    // Lowering the whole tail must come first, or it would undo the capitals: "c:\INSTALL\NEW"
    // becomes "C:\install\new", then "C:\Install\New".
    for (size_t i = 1; i < path.size(); ++i) path[i] = Lower(path[i]);
    for (size_t i = 1; i < path.size(); ++i)
      if (path[i - 1] == '\\') path[i] = Upper(path[i]);
  }
  // A root "C:\" already ends in a backslash and gets no second one.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + kProgramFileName;
}

std::string OndrasetDosInstructions(const std::string& runPath) {
  std::string text;
  for (const char* line : kInstructionLines) text += std::string(line) + "\n";
  text += runPath + ".\n\n";
  return text;
}
