#pragma once

#include "data/install/AccInfo.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zr {

class TComDataExport;
class TEraTable;

// The data page's list of the chosen data set: key and value of each line, in order. Dates are
// written "yyyy/mm/dd", or by era when eras is given.
std::vector<std::pair<std::string, std::string>> DataInfoLines(const TACCINF& info,
                                                               const TEraTable* eras);

// Where the intermediate file goes: a name without a folder lies in the documents folder.
std::filesystem::path ResolveExportFile(const std::string& name,
                                        const std::filesystem::path& documentsFolder);
// True when name lies in the documents folder (it names no folder of its own). The desktop
// names that folder but need not have made it: it is made when the file is written there.
bool GoesToDocumentsFolder(const std::string& name);

// The warning with which the file page refuses the name, "" when it may be used: a name
// without a file part, or a file directly in the root folder, which stands for the system
// drive.
std::string ExportFileNameRefusal(const std::string& name);

// The summary page's text, line by line, for the data set and the conditions committed into
// exportObject. The file block is written only when withFile is set (no host named the file),
// and says so when the file exists and is to be replaced.
// Dates are written by era when eras is given.
std::vector<std::string> ConfirmationSummary(const TComDataExport& exportObject, bool withFile,
                                             const std::filesystem::path& documentsFolder,
                                             const TEraTable* eras);

} // namespace zr
