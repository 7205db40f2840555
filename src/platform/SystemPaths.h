#pragma once

#include <filesystem>
#include <string>

namespace zr {

// Where the Windows program would ask the system for a folder or a name, this program asks
// these functions. Each can be steered by the environment, so tests run in a folder of their own.

// The running executable and its folder.
std::filesystem::path ExecutablePath();
std::filesystem::path ExecutableDir();
// The user's documents folder as the desktop names it: $XDG_DOCUMENTS_DIR, else the one the
// user-dirs.dirs file of the configuration folder ($XDG_CONFIG_HOME, else ~/.config) names,
// else ~/Documents; empty without a home. Nothing is made: the folder may not exist yet.
std::filesystem::path DocumentsDir();
// $ZENOMU_APPDATA, else $XDG_DATA_HOME, else $HOME/.local/share; the executable's folder when
// none of them can be had.
std::filesystem::path CommonAppDataDir();
// Folders of this user alone (see PrivateFolder.h): $XDG_RUNTIME_DIR (the session's own
// folder), else the user's cache folder ($XDG_CACHE_HOME, else ~/.cache); and for what must
// survive a restart, $XDG_STATE_HOME, else ~/.local/state. The home folder is $HOME, else the
// account's. Empty when none can be had.
std::filesystem::path UserRuntimeDir();
std::filesystem::path UserStateDir();
// The folder that stands in for the Windows system directory: "/usr".
std::filesystem::path SystemDirectory();
// True for the root folder and the system directory, which no file operation may touch.
bool IsProtectedFolder(const std::filesystem::path& folder);
// True when the folder (or the nearest existing folder above it) lies on a network file system
// (NFS, SMB/CIFS): the mounted share of another machine, the counterpart of a mapped drive.
bool IsOnNetworkFileSystem(const std::filesystem::path& folder);

// Host name; "" when it cannot be read.
std::string ComputerName();
// Login name; "" when it cannot be read.
std::string UserName();

} // namespace zr
