/*
 * Tests TXmlSaveDoc, which builds nodes in memory and saves them as compact CP932 XML. The tests
 * pin the declaration, the self-closed empty elements and the dropped nameless attributes. They
 * also check the double escaping and the numeric references for characters CP932 lacks. Finally
 * they check that libxml2 can read the file back, and that a save either replaces the file whole
 * or throws filesystem_error with the folder unchanged.
 */
#include "export/XmlSaveDoc.h"

#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>

namespace zr {
namespace {

namespace fs = std::filesystem;

// Every saved file starts with this line, since each test here declares version 1.0 and Shift_JIS
// without standalone.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

std::string Saved(const TXmlSaveDoc& doc, const test::TestFolder& folder) {
    const fs::path file = folder.Path() / "out.xml";
    doc.SaveToFile(file);
    return test::ReadBytes(file);
}

TEST(XmlSaveDoc, WritesNodesAttributesAndEmptyElementsCompactly) {
    test::TestFolder folder;
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    const XmlNode root = doc.CreateRootNode("REPORT");
    const XmlNode a = doc.AddNode(nullptr, "A"); // no parent: under the document element
    doc.AddNode(a, "B", "Label", "");            // empty value is written
    doc.AddNode(a, "C", "", "dropped");          // empty name is not
    // Pairs with an empty name are dropped from the list, and the rest keep their order.
    doc.AddNode(a, "D", TXmlNodeAttrs{{"x", "1"}, {"", "dropped"}, {"y", "2"}});
    // Empty text still gives a self-closed element.
    doc.AddTextNode(a, "E", "");
    doc.AddTextNode(a, "F", "text", "k", "v");
    doc.AddTextNode(root, "G", "t", TXmlNodeAttrs{{"p", "1"}, {"q", ""}});

    EXPECT_EQ(Saved(doc, folder),
              std::string(kDeclaration) +
                  "<REPORT><A><B Label=\"\"/><C/><D x=\"1\" y=\"2\"/><E/><F k=\"v\">text</F></A>"
                  "<G p=\"1\" q=\"\">t</G></REPORT>\n");
}

// The third constructor argument adds standalone to the declaration.
TEST(XmlSaveDoc, DeclaresStandaloneOnlyWhenGiven) {
    test::TestFolder folder;
    TXmlSaveDoc doc("1.0", "Shift_JIS", "yes");
    doc.CreateRootNode("R");
    EXPECT_EQ(Saved(doc, folder),
              "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n<R/>\n");
}

TEST(XmlSaveDoc, EscapesTextAndAttributesOnceItselfAndOnceMoreInTheFile) {
    struct Case {
        std::string given;
        std::string inFile;
    };
    // The document escapes the five special characters itself, and the writer escapes the
    // resulting ampersands again. So A&B becomes A&amp;amp;B, and text that already looks like an
    // entity gets no special treatment.
    const Case cases[] = {
        {"A&B", "A&amp;amp;B"},
        {"a<b", "a&amp;lt;b"},
        {"a>b", "a&amp;gt;b"},
        {"\"q\"", "&amp;quot;q&amp;quot;"},
        {"it's", "it&amp;apos;s"},
        {"&lt;", "&amp;amp;lt;"}, // no entity is taken as one
        {"<&'\">", "&amp;lt;&amp;amp;&amp;apos;&amp;quot;&amp;gt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        test::TestFolder folder;
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.AddTextNode(doc.CreateRootNode("R"), "T", c.given, "Label", c.given);
        EXPECT_EQ(Saved(doc, folder), std::string(kDeclaration) + "<R><T Label=\"" + c.inFile +
                                          "\">" + c.inFile + "</T></R>\n");
    }
}

TEST(XmlSaveDoc, WritesCodePage932AndReferencesWhatItCannotHold) {
    test::TestFolder folder;
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    // ～ ① ㈱ － exist only in the Windows code page; the emoji in no Shift_JIS at all.
    doc.AddTextNode(doc.CreateRootNode("R"), "T", "～①㈱－😀", "Label", "㈱");
    // The text and label are written as CP932 bytes. The emoji has no code there, so it becomes a
    // decimal character reference.
    EXPECT_EQ(Saved(doc, folder), std::string(kDeclaration) +
                                      "<R><T Label=\"\x87\x8a\">\x81\x60\x87\x40\x87\x8a\x81\x7c"
                                      "&#128512;</T></R>\n");
}

// A parser undoes only the writer's escaping, so the values read back still contain &amp; and
// &lt;.
TEST(XmlSaveDoc, SavedFileReadsBackThroughLibxml2WithTheWritersEscapingLeft) {
    test::TestFolder folder;
    const fs::path file = folder.Path() / "out.xml";
    {
        TXmlSaveDoc doc("1.0", "Shift_JIS");
        doc.AddTextNode(doc.CreateRootNode("R"), "T", "㈱A&B", "Label", "①<");
        doc.SaveToFile(file);
    }
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while parsing.
    xmlDocPtr read = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(read, nullptr);
    xmlNodePtr t = xmlDocGetRootElement(read)->children;
    xmlChar* text = xmlNodeGetContent(t);
    xmlChar* label = xmlGetProp(t, reinterpret_cast<const xmlChar*>("Label"));
    EXPECT_STREQ(reinterpret_cast<char*>(text), "㈱A&amp;B");
    EXPECT_STREQ(reinterpret_cast<char*>(label), "①&lt;");
    xmlFree(text);
    xmlFree(label);
    xmlFreeDoc(read);
}

// Every file below folder with its contents ("<dir>" for a folder).
std::map<fs::path, std::string> Snapshot(const fs::path& folder) {
    std::map<fs::path, std::string> entries;
    // Keys are full paths, so comparing two snapshots also compares which folders and files exist.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries[entry.path()] = entry.is_directory() ? "<dir>" : test::ReadBytes(entry.path());
    }
    return entries;
}

// Adds root R with one text node and returns the document so that a save can be chained.
TXmlSaveDoc& SmallDoc(TXmlSaveDoc& doc) {
    doc.AddTextNode(doc.CreateRootNode("R"), "T", "new");
    return doc;
}

TEST(XmlSaveDoc, SavingReplacesAnExistingFileAndLeavesNothingElse) {
    test::TestFolder folder;
    const fs::path file = folder.Path() / "out.xml";
    // The older file is longer than the new one, so equality below shows it was cut, not partly
    // overwritten. The snapshot also shows that no other file is left behind.
    test::WriteBytes(file, "an older and much longer intermediate file");
    TXmlSaveDoc doc("1.0", "Shift_JIS");
    SmallDoc(doc).SaveToFile(file);

    EXPECT_EQ(Snapshot(folder.Path()),
              (std::map<fs::path, std::string>{
                  {file, std::string(kDeclaration) + "<R><T>new</T></R>\n"}}));
}

TEST(XmlSaveDoc, FailedSaveThrowsNamingThePathAndChangesNothing) {
    struct Case {
        const char* what;
        fs::path target; // below the test folder
    };
    // Every case starts with plain.txt and an out.xml folder holding keep.txt. The third case
    // targets that folder, and all three must leave both untouched.
    const Case cases[] = {
        {"folder missing", "missing/out.xml"},
        {"parent is a regular file", "plain.txt/out.xml"},
        {"target is a folder", "out.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestFolder folder;
        test::WriteBytes(folder.Path() / "plain.txt", "old");
        fs::create_directory(folder.Path() / "out.xml");
        test::WriteBytes(folder.Path() / "out.xml" / "keep.txt", "kept");
        const auto before = Snapshot(folder.Path());
        const fs::path target = folder.Path() / c.target;

        TXmlSaveDoc doc("1.0", "Shift_JIS");
        try {
            SmallDoc(doc).SaveToFile(target);
            ADD_FAILURE() << "saved";
        } catch (const fs::filesystem_error& error) {
            // The error names the target both as path1 and inside its message.
            EXPECT_EQ(error.path1(), target);
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos);
        }
        EXPECT_EQ(Snapshot(folder.Path()), before);
    }
}

} // namespace
} // namespace zr
