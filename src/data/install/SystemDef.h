#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zr {

// How the databases are reached.
enum class EnvKind : std::uint8_t {
    StandAlone = 0,   // local database files through the embedded engine
    ClientServer = 1, // through the database server ServerName
};

// One row of SYSDEF: the operator's window, font, colour and printing settings. Nothing here
// uses them beyond DataDir, the Reserve flags and KingakuPlus; the rest is written back as read.
struct TSysDefRow {
    std::string DataDir;
    std::string PrinterName;
    std::int32_t MFLeft = 0, MFTop = 0, MFWidth = 0, MFHeight = 0, LastMenu = 0;
    std::string FontName;
    std::int32_t FontSize = 0, FontStyle = 0, FontCharSet = 0, FontHeight = 0;
    std::int32_t GridResize = 0, ShowHint = 0, GridMaxRow = 0, GridRsiz = 0;
    std::int32_t ColHeaderColor = 0, ColHeaderGradColor1 = 0, ColHeaderGradColor2 = 0;
    std::int32_t ClientColor = 0, ClientColor1 = 0, ClientColor2 = 0, TotalColor = 0;
    std::int32_t ActiveColor = 0, NetColor1 = 0, NetColor2 = 0, PLineColor1 = 0, PLineColor2 = 0;
    std::int32_t PreviewZOOM = 0, PanelColor = 0, PanelBackColor = 0, MenuPrintSw = 0;
    std::int32_t HojWait = 0, DICSWITCH = 0, DicTekAuto = 0, DicTorAuto = 0;
    std::int32_t ShowDataSentaku = 0;
    std::string ZenkaiDrive;
    std::int32_t UserPrint = 0, SwkTotal = 0, SwkLine = 0, KingakuPlus = 0, ZeroPrint = 0;
    std::int32_t SankakuPlus = 0, TEK_AUTOUP = 0, TOR_AUTOUP = 0;
    std::int32_t Reserve1 = 0, Reserve2 = 0, Reserve3 = 0, Reserve4 = 0, Reserve5 = 0;
    std::string SSTR;
};

// The installation, connection and operator record. Folder fields never end in a separator.
struct TSystemDef {
    std::int32_t GroupId = 0;
    std::string IniFile; // the accounting product's local settings file
    std::string WinUser;
    std::string SystemDir;
    std::string DocDataDir;
    std::string DataRoot;
    std::string ExeDir;
    std::string InstallDir;
    std::string PrintDir;
    std::string HelpDir;
    std::string SqlDir;
    std::string IniDir;
    std::string LogDir;
    std::string TempDir;
    std::string WorkDir; // empty when $TEMP names no existing folder
    std::string SysDir;  // folder of the system database
    std::string DataPath;
    std::string ServerName;
    std::uint8_t GoGlobal = 0;
    std::uint8_t GroupFlag = 0;
    std::string DbUser;
    std::string DbPassword; // never written to a log or shown
    std::string ComputerName;
    std::string AppDisplayName;

    // The operator, filled by the logon.
    std::int32_t OpCode = 0; // GroupId * 10000 + LoginCode; 0 before the logon
    std::string OpName;
    std::int32_t JobLevel = 0; // 9: all rights
    std::int32_t LoginCode = 0;
    std::uint8_t OfficeStaff = 0;
    std::uint8_t MyNumberAdmin = 0;
    std::string ServerWorkDir;

    // From the operator's settings (fnGetSysDef) and the data selection.
    std::int32_t AllRights = 0;
    std::int32_t ShareAutoKeep = 0;
    std::int32_t UseEraDates = 0;
    std::int32_t DataCheckEnabled = 0;
    std::int32_t DataBroken = 0;
    std::int32_t ServerDataPlace = 0;
    std::int32_t KingakuPlus = 0;
    std::int32_t KessanTegataSousai = 0;

    // The operator's SYSDEF row, kept to be written back unchanged apart from what the program
    // changes (DataDir from DataPath, the flags packed into Reserve2 and Reserve4).
    TSysDefRow SysDef;
    // Reserve2 bits 1-2 and Reserve4 bits 1-11 (index 0 is bit 1). Reserve4 bit 1 mirrors
    // ShareAutoKeep and bit 10 UseEraDates.
    std::array<bool, 2> Reserve2Flags{};
    std::array<bool, 11> Reserve4Flags{};
    // Reserve4 bits 5 and 6 read as one value: bit 5 gives 1, else bit 6 gives 2, else 0.
    std::int32_t Reserve4Choice = 0;

    // The office details of SYSTEMINI row 10.
    std::string OfficeName, OfficeAddress, OfficeTel;
    std::array<std::int32_t, 3> OfficeReserve{};
};

} // namespace zr
