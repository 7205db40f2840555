/*
 * Checks IniFile, which loads a CP932 settings file, matches section and key names without regard
 * to ASCII case, and writes its changes back through UpdateFile as CP932 with CRLF lines. Each
 * test gets a fresh folder from the fixture, with settings.ini as its file. The tests cover messy
 * input, integer reading, encoding both ways, and where new keys and sections land. They also
 * cover refusal of line breaks, a missing file, and updates that fail without harming the old file
 * or leaving stray files.
 */
#include "platform/IniFile.h"

#include "platform/Cp932.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

// Each test has its own folder, so files never carry over between tests.
class IniFileTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    // This initialiser uses folder, so folder must stay declared above it; members are initialised
    // in declaration order.
    fs::path file = folder.Path() / "settings.ini";
};

// A file as another program leaves it: LF and CRLF lines, comments, blanks around names and
// values, keys before any section, repeated keys and a repeated section.
constexpr const char* kMessyFile = "orphan=1\n"
                                   "; comment\r\n"
                                   "[Server]\r\n"
                                   "  Host =  db.example  \r\n"
                                   "Port=3050\n"
                                   "host=second\n"
                                   "no equals sign\n"
                                   "\n"
                                   "[ Local ]\n"
                                   "Path=C:\\Data=Old\n"
                                   "[SERVER]\n"
                                   "Timeout=30\n";

// Sections are listed in first-seen order, and the repeated [SERVER] merges into the first
// spelling. Names and values are trimmed, and the first duplicate key wins for ReadString. A line
// without '=' is no key. Only the first '=' splits a line, so the Path value keeps its second '='.
TEST_F(IniFileTest, ReadsLikeTheProfileFunctions) {
    WriteBytes(file, kMessyFile);
    const IniFile ini(file);

    EXPECT_EQ(ini.ReadSections(), (Lines{"Server", "Local"}));
    EXPECT_EQ(ini.ReadString("server", "HOST"), "db.example"); // first of duplicates, trimmed
    EXPECT_EQ(ini.ReadString("Local", "path"), "C:\\Data=Old");
    // Timeout lives in [SERVER], the second copy of [Server], whose keys read as one section with
    // the first.
    EXPECT_EQ(ini.ReadString("Server", "Timeout"), "30"); // from the repeated section
    // ReadSection lists every spelling, Host and host both, although ReadString answers only with
    // the first.
    EXPECT_EQ(ini.ReadSection("Server"), (Lines{"Host", "Port", "host", "Timeout"}));
    EXPECT_EQ(ini.ReadSectionValues("SERVER"),
              (Lines{"Host=db.example", "Port=3050", "host=second", "Timeout=30"}));
    EXPECT_TRUE(ini.KeyExists("SERVER", "port"));
    // orphan comes before the first header, so it belongs to no section.
    EXPECT_FALSE(ini.KeyExists("Server", "orphan"));
    EXPECT_FALSE(ini.KeyExists("Server", "no equals sign"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_EQ(ini.ReadString("Server", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadString("Missing", "Host", "fallback"), "fallback");
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

// Full-width letters are not folded. ＡＢＣ and ａｂｃ are different sections, and ｘ and Ｘ are different
// keys.
TEST_F(IniFileTest, FoldsOnlyAsciiCase) {
    IniFile ini(file);
    ini.WriteString("ＡＢＣ", "ｘ", "wide");
    EXPECT_EQ(ini.ReadString("ＡＢＣ", "ｘ"), "wide");
    EXPECT_FALSE(ini.SectionExists("ａｂｃ"));
    EXPECT_FALSE(ini.KeyExists("ＡＢＣ", "Ｘ"));
}

// ReadInteger accepts an optional sign followed by decimal digits. Trailing text, an empty value,
// hex, a fraction, the eleven-digit number and a blank after the sign all give the default 99.
TEST_F(IniFileTest, ReadsIntegers) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},   {"-5", -5},  {"+7", 7},           {"0", 0},    {"12abc", 99}, {"", 99},
        {"0x10", 99}, {"1.5", 99}, {"99999999999", 99}, {"- 5", 99},
    };
    IniFile ini(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each row overwrites the same key, so one in-memory file serves the whole table.
        ini.WriteString("Numbers", "Value", c.text);
        EXPECT_EQ(ini.ReadInteger("Numbers", "Value", 99), c.value);
    }
    EXPECT_EQ(ini.ReadInteger("Numbers", "Missing", -1), -1);
}

// New keys follow write order, and a blank line separates sections. Characters such as ① and ～
// survive the round trip, and the reread finds APPLICATION as application.
TEST_F(IniFileTest, WritesJapaneseAsCp932WithCrlf) {
    IniFile ini(file);
    ini.WriteString("会社", "名称", "株式会社ゼノム①～");
    ini.WriteInteger("会社", "期", 12);
    ini.WriteString("APPLICATION", "Title", "ゼノム連動");
    ini.UpdateFile();

    const std::string expected = "[会社]\r\n名称=株式会社ゼノム①～\r\n期=12\r\n\r\n"
                                 "[APPLICATION]\r\nTitle=ゼノム連動\r\n";
    // The expected text is written in UTF-8 and converted, so the comparison is over the bytes on
    // disk.
    EXPECT_EQ(ReadBytes(file), Utf8ToCp932(expected));

    const IniFile reread(file);
    EXPECT_EQ(reread.ReadString("会社", "名称"), "株式会社ゼノム①～");
    EXPECT_EQ(reread.ReadInteger("会社", "期", 0), 12);
    EXPECT_EQ(reread.ReadString("application", "TITLE"), "ゼノム連動");
}

// An existing key is rewritten at its first copy with its stored spelling, and the later ONE is
// left alone. A new key goes after its section's last line, and a new section goes at the end. The
// rewrite also puts a blank line before [B], which had none.
TEST_F(IniFileTest, WritesInPlaceOrAtTheEnd) {
    WriteBytes(file, "[A]\r\nOne=1\r\nTwo=2\r\nONE=dup\r\n[B]\r\nX=x\r\n");
    IniFile ini(file);
    ini.WriteString("a", "one", "changed"); // first copy, its spelling kept
    ini.WriteString("A", "Three", "3");     // new key at the end of its section
    ini.WriteString("C", "Y", "y");         // new section at the end of the file
    ini.UpdateFile();

    EXPECT_EQ(ReadBytes(file), "[A]\r\nOne=changed\r\nTwo=2\r\nONE=dup\r\nThree=3\r\n\r\n"
                               "[B]\r\nX=x\r\n\r\n[C]\r\nY=y\r\n");
}

// DeleteKey removes every spelling of the key, as the dropped one=dup shows. Deleting a missing
// key or section neither throws nor changes the output, and EraseSection matches the name whatever
// its ASCII case.
TEST_F(IniFileTest, DeletesKeysAndSections) {
    WriteBytes(file, "[A]\r\nOne=1\r\nTwo=2\r\none=dup\r\n[B]\r\nX=x\r\n[C]\r\nZ=z\r\n");
    IniFile ini(file);
    ini.DeleteKey("A", "ONE");
    EXPECT_FALSE(ini.KeyExists("A", "One")); // the duplicate does not come forward
    ini.DeleteKey("A", "Missing");
    ini.DeleteKey("Missing", "One");
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    ini.EraseSection("Missing");
    ini.UpdateFile();

    EXPECT_EQ(ReadBytes(file), "[A]\r\nTwo=2\r\n\r\n[C]\r\nZ=z\r\n");
}

// A CR or LF anywhere in a section, key or value throws std::invalid_argument. The message names
// the file and says "line break", and nothing is stored, so the file is unchanged after
// UpdateFile. Lone CR and lone LF are both refused, since reading ends a line at either.
TEST_F(IniFileTest, RefusesLineBreaksThatWouldAddKeysOrSections) {
    WriteBytes(file, "[HOJINZEI]\r\nDATA=old\r\n");
    IniFile ini(file);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"HOJINZEI", "EXPORTFILE", "f.xml\r\n[SERVER]\r\nSYSDIR=/elsewhere"},
        {"HOJINZEI", "EXPORTFILE", "f.xml\nDATA=replaced"},
        {"HOJINZEI", "EXPORTFILE", "f.xml\rDATA=replaced"},
        {"HOJINZEI", "EXPORT\r\nDATA", "replaced"},
        {"HOJINZEI]\r\n[SERVER", "SYSDIR", "/elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            ini.WriteString(c.section, c.key, c.value);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("line break"), std::string::npos)
                << error.what();
        }
    }
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(file), "[HOJINZEI]\r\nDATA=old\r\n");
}

TEST_F(IniFileTest, ACarriageReturnOfItsOwnEndsALine) {
    // As an old editor leaves a file: what follows it is a line of its own, never part of the
    // value before it.
    WriteBytes(file, "[S]\rK=v\rL=w\r\n");
    // Here a lone CR splits lines just as CRLF and LF do.
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("S", "K"), "v");
    EXPECT_EQ(ini.ReadString("S", "L"), "w");
}

// A missing file reads as empty and is not created by reading; only UpdateFile makes it.
TEST_F(IniFileTest, MissingFileIsEmptyUntilWritten) {
    IniFile ini(file);
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_FALSE(fs::exists(file));
    ini.WriteString("S", "K", "V");
    ini.UpdateFile();
    EXPECT_EQ(IniFile(file).ReadString("S", "K"), "V");
}

// The constructor throws EncodingError for bytes it cannot read as CP932 instead of guessing.
TEST_F(IniFileTest, RefusesBytesThatAreNoCp932) {
    WriteBytes(file, "[S]\r\nK=\x81\r\n");
    EXPECT_THROW(IniFile{file}, EncodingError);
}

// The value is accepted in memory, and the encoding failure surfaces only at UpdateFile. The old
// bytes stay, and no temporary file is left in the folder.
TEST_F(IniFileTest, FailedUpdateLeavesTheOldFile) {
    WriteBytes(file, "[S]\r\nK=old\r\n");
    IniFile ini(file);
    ini.WriteString("S", "K", "no CP932 form: \xF0\x9F\x98\x80");
    EXPECT_THROW(ini.UpdateFile(), EncodingError);
    EXPECT_EQ(ReadBytes(file), "[S]\r\nK=old\r\n");
    EXPECT_EQ(FolderEntries(folder.Path()), Lines{"settings.ini"});
}

TEST_F(IniFileTest, UpdateInAFolderThatCannotBeHadThrowsWithThePath) {
    // Running as root, permissions stop nothing: the "folder" is a regular file instead.
    WriteBytes(folder.Path() / "plain", "x");
    const fs::path target = folder.Path() / "plain" / "settings.ini";
    IniFile ini(target);
    ini.WriteString("S", "K", "V");
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(ReadBytes(folder.Path() / "plain"), "x");
}

// The IniFile is built while the path is still free; only then does a folder take its place, so
// UpdateFile itself meets the folder. The temporary file is removed after the failed rename, and
// the folder's contents stay intact.
TEST_F(IniFileTest, FailedRenameRemovesTheTemporaryFile) {
    // A folder where the file should be: the temporary file is written, the rename fails.
    IniFile ini(file);
    ini.WriteString("S", "K", "V");
    fs::create_directory(file);
    WriteBytes(file / "inside", "keep");
    EXPECT_THROW(ini.UpdateFile(), std::runtime_error);
    EXPECT_EQ(FolderEntries(folder.Path()), Lines{"settings.ini"});
    EXPECT_EQ(ReadBytes(file / "inside"), "keep");
}

} // namespace
} // namespace zr
