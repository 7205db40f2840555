/*
 * Reads an intermediate XML file into an IntermediateFile. ReadIntermediateFile reads a bounded
 * number of bytes from disk, then ParseIntermediateFile builds a libxml2 tree while two SAX
 * callbacks refuse a document type declaration and count elements against
 * kMaxIntermediateFileElements. Once the REPORT root and its DATA child are confirmed, the helper
 * readers walk the tree: ReadStatement and ReadLine build nested StatementLines, ReadEquity builds
 * the equity columns, ReadNotes builds a flat list with depths, ReadAppropriation builds the
 * appropriation, and ReadTexts builds the SYSTEM and BASIC fields. The callbacks reach a
 * ParseLimits through the parser's _private pointer, so that object must outlive the parse call.
 */
#include "export/Cp932XmlEncoding.h"
#include "export/TextHelpers.h"
#include "review/IntermediateFile.h"
#include "review/StatementView.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zr::review {
namespace {

// Deleters for std::unique_ptr, so the parsed document, the parser context and the descriptor are
// released on every return and every throw below.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ParserFree {
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};
// Takes a pointer because std::unique_ptr holds one, and closes the descriptor it points at. The
// int it points to must therefore outlive the owning pointer.
struct FdClose {
    void operator()(const int* fd) const { ::close(*fd); }
};

// Version and encoding are reported only when the bytes start with this exact text, so a leading
// BOM or whitespace counts as no written declaration.
constexpr std::string_view kDeclarationStart = "<?xml";

std::string_view Name(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// Concatenates the text of the node and all of its descendants, with no further unescaping. A null
// result from libxml2 gives an empty string. Amounts are read through this.
std::string RawText(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// The writer escapes every text once before the serializer escapes it again, so "&amp;" in the
// parsed text is the user's "&".
std::string Text(xmlNode* node) {
    return UnescapeXmlText(RawText(node));
}

// A missing attribute yields the same empty string as an empty one, which is why ReadLine asks
// HasAttribute first.
std::string Attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return UnescapeXmlText(text);
}

bool HasAttribute(xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// Visits only element children, in document order; text, comments and processing instructions are
// skipped.
template <typename Visit> void ForEachChild(xmlNode* node, Visit visit) {
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        visit(child);
    }
}

// Returns the first element child whose name matches exactly; later children with the same name
// are ignored, and nullptr means there is none.
xmlNode* Child(xmlNode* node, std::string_view name) {
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (Name(child) == name) {
            return child;
        }
    }
    return nullptr;
}

// An absent child and an empty one both read as an empty string.
std::string ChildText(xmlNode* node, std::string_view name) {
    xmlNode* child = Child(node, name);
    return child != nullptr ? Text(child) : std::string();
}

// An amount as the file writes it: a whole number, or nothing for zero.
std::optional<Yen> ParseAmount(const std::string& text, std::string_view where) {
    // A blank amount is reported as nullopt rather than 0, so callers can tell a blank figure from
    // a written zero.
    if (text.empty()) {
        return std::nullopt;
    }
    Yen value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts a leading '-' but not '+' or spaces. "+5" and " 5" therefore fail with
    // invalid_argument, and "12a" stops before the 'a' and is refused by the first test.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        throw EIntermediateFileError("the amount of " + std::string(where) +
                                     " is not a whole number: \"" + text + "\"");
    }
    // A digit string too long for Yen still consumes all of the text, so it passes the test above
    // and is refused here as out of range, as is any value beyond ±kMaxAmount.
    if (error == std::errc::result_out_of_range || value > kMaxAmount || value < -kMaxAmount) {
        throw EIntermediateFileError("the amount of " + std::string(where) + " (" + text +
                                     ") is more than any balance sheet can hold (at most " +
                                     FormatYen(kMaxAmount) + " yen either way)");
    }
    return value;
}

// A missing child and a blank child both give 0.
Yen AmountOf(xmlNode* node, std::string_view name) {
    xmlNode* child = Child(node, name);
    if (child == nullptr) {
        return 0;
    }
    return ParseAmount(RawText(child), name).value_or(0);
}

// Builds one line of a statement. An item takes its amount from its own text. A group takes its
// amount from an optional Amount attribute and recurses into every element child, so recursion
// depth is bounded by the element limit enforced during the parse. For element X labelled Y,
// "where" becomes X "Y" in error messages.
StatementLine ReadLine(xmlNode* node) {
    StatementLine line;
    line.Element = Name(node);
    line.Label = Attribute(node, "Label");
    const std::string where = line.Element + " \"" + line.Label + "\"";
    if (line.IsItem()) {
        line.Amount = ParseAmount(RawText(node), where);
        return line;
    }
    if (HasAttribute(node, "Amount")) {
        line.Amount = ParseAmount(Attribute(node, "Amount"), where);
    }
    ForEachChild(node, [&](xmlNode* child) { line.Lines.push_back(ReadLine(child)); });
    return line;
}

// A missing statement element (null block) gives an empty Statement rather than an error.
Statement ReadStatement(xmlNode* block) {
    Statement statement;
    if (block != nullptr) {
        ForEachChild(block, [&](xmlNode* child) { statement.Lines.push_back(ReadLine(child)); });
    }
    return statement;
}

// Reads only the ChangesNetAssetsItem children. TotalChanges stays nullopt when its element is
// absent or blank, while a missing balance or change amount reads as 0.
std::vector<EquityColumn> ReadEquity(xmlNode* block) {
    std::vector<EquityColumn> columns;
    ForEachChild(block, [&](xmlNode* node) {
        if (Name(node) != "ChangesNetAssetsItem") {
            return;
        }
        EquityColumn column;
        column.Item = ChildText(node, "AccountList");
        column.Opening = AmountOf(node, "BalanceEndPreviousPeriod");
        column.Closing = AmountOf(node, "BalanceEndCurrentPeriod");
        if (xmlNode* changes = Child(node, "ChangesItemsDuringPeriod")) {
            if (xmlNode* total = Child(changes, "TotalChangesItemsDuringPeriod")) {
                column.TotalChanges = ParseAmount(RawText(total), "TotalChangesItemsDuringPeriod");
            }
            ForEachChild(changes, [&](xmlNode* change) {
                if (Name(change) == "ChangesItem") {
                    column.Changes.push_back(
                        {ChildText(change, "Reason"), AmountOf(change, "Amount")});
                }
            });
        }
        columns.push_back(std::move(column));
    });
    return columns;
}

// Flattens the notes in pre-order. Each non-Line element becomes an entry with the given depth,
// holding the text of its direct Line children with trailing CR and LF stripped; the entry's own
// nested elements follow at depth + 1. Example: A holding a Line and an element B gives (A, 0) and
// then (B, 1).
void ReadNotes(xmlNode* node, int depth, std::vector<NoteEntry>& notes) {
    ForEachChild(node, [&](xmlNode* child) {
        if (Name(child) == "Line") {
            return;
        }
        NoteEntry entry{std::string(Name(child)), depth, {}};
        ForEachChild(child, [&](xmlNode* line) {
            if (Name(line) == "Line") {
                std::string text = Text(line);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                    text.pop_back();
                }
                entry.Lines.push_back(std::move(text));
            }
        });
        notes.push_back(std::move(entry));
        ReadNotes(child, depth + 1, notes);
    });
}

// Each direct child named element becomes one title/name pair, in document order; a missing title
// or name reads as empty.
std::vector<Appropriation::Officer> ReadOfficers(xmlNode* report, std::string_view element,
                                                 std::string_view title, std::string_view name) {
    std::vector<Appropriation::Officer> officers;
    ForEachChild(report, [&](xmlNode* officer) {
        if (Name(officer) == element) {
            officers.push_back({ChildText(officer, title), ChildText(officer, name)});
        }
    });
    return officers;
}

// Each part is optional. A missing amounts, directors or auditors block leaves the matching fields
// empty, and every child of the amounts block is read as a statement line.
Appropriation ReadAppropriation(xmlNode* block) {
    Appropriation appropriation;
    appropriation.Title = ChildText(block, "StatementTitle");
    appropriation.ApprovalDate =
        ChildText(block, "StatementAppropriationRetainedEarningsAGMApprovalDate");
    if (xmlNode* amounts =
            Child(block, "AppropriationUnappropriatedRetainedEarningsEndYearAbstract")) {
        ForEachChild(amounts,
                     [&](xmlNode* group) { appropriation.Amounts.push_back(ReadLine(group)); });
    }
    if (xmlNode* notes = Child(block, "StatementAppropriationRetainedEarningsNotesAbstract")) {
        if (xmlNode* directors = Child(notes, "DirectorsReportAbstract")) {
            appropriation.DirectorsDate = ChildText(directors, "DirectorsReportingDate");
            appropriation.Directors =
                ReadOfficers(directors, "Directors", "DirectorTitle", "DirectorName");
        }
        if (xmlNode* auditors = Child(notes, "AuditorsReportAbstract")) {
            appropriation.AuditorsDate = ChildText(auditors, "AuditorsReportingDate");
            appropriation.Auditors =
                ReadOfficers(auditors, "Auditors", "AuditorTitle", "AuditorName");
        }
    }
    return appropriation;
}

// Gives one pair per child, in order, with duplicates kept. An element that has element children
// gets empty text, so nested content is not flattened into it.
std::vector<std::pair<std::string, std::string>> ReadTexts(xmlNode* section) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (section != nullptr) {
        ForEachChild(section, [&](xmlNode* node) {
            fields.emplace_back(std::string(Name(node)),
                                xmlFirstElementChild(node) == nullptr ? Text(node) : "");
        });
    }
    return fields;
}

std::vector<std::string> ChildNames(xmlNode* node) {
    std::vector<std::string> names;
    if (node != nullptr) {
        ForEachChild(node, [&](xmlNode* child) { names.emplace_back(Name(child)); });
    }
    return names;
}

// Counts all descendant elements but not the node itself; a block with two leaves under one child
// counts 3.
int CountElements(xmlNode* node) {
    int count = 0;
    ForEachChild(node, [&](xmlNode* child) { count += 1 + CountElements(child); });
    return count;
}

// What the parse met that stops it: an intermediate file has no document type declaration,
// and its entities could make a small file take the machine's memory.
struct ParseLimits {
    bool documentType = false;
    std::size_t elements = 0;
    bool tooManyElements = false;
};

// libxml2 passes the parser context to SAX callbacks as their void*. Its _private field points at
// the ParseLimits set up in ParseIntermediateFile.
ParseLimits& LimitsOf(void* context) {
    return *static_cast<ParseLimits*>(static_cast<xmlParserCtxt*>(context)->_private);
}

// Installed as the internalSubset handler, so any <!DOCTYPE> reaches it. It records the fact and
// stops the parser, and nothing after the declaration is parsed.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    LimitsOf(context).documentType = true;
    xmlStopParser(static_cast<xmlParserCtxt*>(context));
}

// Replaces the default start-element handler to count start tags. Past
// kMaxIntermediateFileElements it stops the parse; otherwise it forwards to libxml2's own SAX2
// handler. Without that forward the tree would be built with no elements.
void CountElement(void* context, const xmlChar* localname, const xmlChar* prefix,
                  const xmlChar* uri, int namespaces, const xmlChar** namespaceList, int attributes,
                  int defaulted, const xmlChar** attributeList) {
    ParseLimits& limits = LimitsOf(context);
    if (++limits.elements > kMaxIntermediateFileElements) {
        limits.tooManyElements = true;
        xmlStopParser(static_cast<xmlParserCtxt*>(context));
        return;
    }
    xmlSAX2StartElementNs(context, localname, prefix, uri, namespaces, namespaceList, attributes,
                          defaulted, attributeList);
}

// Turns the parser's last error into a message, dropping the trailing newline that libxml2
// messages carry. With no recorded error the text is simply "not XML".
std::string ParseErrorText(xmlParserCtxt* parser) {
    const xmlError* error = xmlCtxtGetLastError(parser);
    if (error == nullptr || error->message == nullptr) {
        return "not XML";
    }
    std::string message = error->message;
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    return "not well-formed XML (line " + std::to_string(error->line) + ": " + message + ")";
}

} // namespace

// Searches direct children only and returns the first line with that element; deeper lines are not
// searched.
const StatementLine* StatementLine::Group(std::string_view element) const {
    for (const StatementLine& line : Lines) {
        if (line.Element == element) {
            return &line;
        }
    }
    return nullptr;
}

namespace {
// Searches depth-first in pre-order, so a match inside an earlier sibling's subtree wins over a
// later sibling with the same element.
const StatementLine* FindIn(const std::vector<StatementLine>& lines, std::string_view element) {
    for (const StatementLine& line : lines) {
        if (line.Element == element) {
            return &line;
        }
        if (const StatementLine* found = FindIn(line.Lines, element)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

const StatementLine* Statement::Find(std::string_view element) const {
    return FindIn(Lines, element);
}

// Oversized input is refused before any parser state is created.
IntermediateFile ParseIntermediateFile(std::string_view bytes) {
    if (bytes.size() > kMaxIntermediateFileBytes) {
        throw EIntermediateFileError("it is larger than any intermediate file (" +
                                     FormatYen(static_cast<Yen>(bytes.size())) +
                                     " bytes; the limit is " +
                                     FormatYen(kMaxIntermediateFileBytes) + " bytes)");
    }
    // Registered before each parse, so the encoding is known when the parser reads the declaration
    // that may name it.
    RegisterCp932XmlEncoding();
    const std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (parser == nullptr) {
        throw std::bad_alloc();
    }
    ParseLimits limits;
    // The limits live in this frame and are reached by the callbacks through _private. They must
    // stay alive until xmlCtxtReadMemory returns.
    parser->_private = &limits;
    parser->sax->internalSubset = RefuseDocumentType;
    parser->sax->startElementNs = CountElement;
    // No network, no entity substitution, no DTD loading: the file stands alone.
    const std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                          nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // The limits are checked before the null document, because a stopped parse may leave no
    // document. The generic parse error would then hide the actual reason.
    if (limits.documentType) {
        throw EIntermediateFileError(
            "it has a document type declaration (<!DOCTYPE>), which no intermediate file has");
    }
    if (limits.tooManyElements) {
        throw EIntermediateFileError("it holds more than " +
                                     FormatYen(kMaxIntermediateFileElements) +
                                     " elements, more than any intermediate file");
    }
    if (doc == nullptr) {
        throw EIntermediateFileError(ParseErrorText(parser.get()));
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // The message shows the root element actually found, or empty quotes when the document has no
    // root.
    if (root == nullptr || Name(root) != "REPORT") {
        throw EIntermediateFileError("the document is \"" +
                                     std::string(root != nullptr ? Name(root) : "") +
                                     "\", not the REPORT of an intermediate file");
    }
    xmlNode* data = Child(root, "DATA");
    if (data == nullptr) {
        throw EIntermediateFileError("the REPORT has no DATA element");
    }
    IntermediateFile file;
    // Both fields stay empty unless the file begins with a written declaration.
    if (bytes.starts_with(kDeclarationStart)) {
        file.XmlVersion =
            doc->version != nullptr ? reinterpret_cast<const char*>(doc->version) : "";
        file.XmlEncoding =
            doc->encoding != nullptr ? reinterpret_cast<const char*>(doc->encoding) : "";
    }
    // Records the root's child element names in order, duplicates included.
    file.Sections = ChildNames(root);
    // Each DATA child is recorded with its descendant element count.
    ForEachChild(data, [&](xmlNode* block) {
        file.Blocks.push_back({std::string(Name(block)), CountElements(block)});
    });
    file.SystemFields = ReadTexts(Child(root, "SYSTEM"));
    file.BasicFields = ReadTexts(Child(root, "BASIC"));
    // If a field repeats, the last occurrence wins.
    for (const auto& [name, text] : file.BasicFields) {
        if (name == "KOMONSAKINAME") {
            file.Company = text;
        } else if (name == "JIGYOUNENDOFROM") {
            file.YearFrom = text;
        } else if (name == "JIGYOUNENDOTO") {
            file.YearTo = text;
        }
    }
    // A missing statement yields an empty Statement. Equity, Notes and Appropriation stay unset
    // when their element is absent, so the checks can tell an absent block from an empty one.
    file.BalanceSheet = ReadStatement(Child(data, "BalanceSheet"));
    file.IncomeStatement = ReadStatement(Child(data, "IncomeStatement"));
    file.Manufacturing = ReadStatement(Child(data, "ScheduleCostGoodsManufactured"));
    if (xmlNode* equity = Child(data, "StatementChangesNetAssets")) {
        file.Equity = ReadEquity(equity);
    }
    if (xmlNode* notes = Child(data, "ListNotesNonConsolidated")) {
        // Notes is engaged even when the block holds no entries.
        file.Notes.emplace();
        ReadNotes(notes, 0, *file.Notes);
    }
    if (xmlNode* appropriation = Child(data, "StatementAppropriationRetainedEarnings")) {
        file.Appropriation = ReadAppropriation(appropriation);
    }
    return file;
}

IntermediateFile ReadIntermediateFile(const std::filesystem::path& path) {
    // Opened without waiting: a FIFO would otherwise hold the program until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throw std::filesystem::filesystem_error("cannot open the file", path,
                                                std::error_code(errno, std::generic_category()));
    }
    // Owns the address of the local fd, so the descriptor is closed on every exit, including the
    // throws below.
    const std::unique_ptr<const int, FdClose> closing(&fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw std::filesystem::filesystem_error("cannot read the file", path,
                                                std::error_code(errno, std::generic_category()));
    }
    // A path that opened but is not a regular file is refused before any read.
    if (!S_ISREG(info.st_mode)) {
        throw EIntermediateFileError("it is not a regular file (a folder, a device, a FIFO or a "
                                     "socket)");
    }
    // A file that grows while it is read is cut at one byte past the limit, which the parse
    // then refuses by its size.
    std::string bytes(
        std::min<std::size_t>(static_cast<std::size_t>(info.st_size), kMaxIntermediateFileBytes) +
            1,
        '\0');
    // The buffer is one byte longer than the smaller of the reported size and the limit. Example:
    // a file larger than the limit fills limit + 1 bytes and is then refused by
    // ParseIntermediateFile; a 100-byte file gets a 101-byte buffer, reaches end of file at 100
    // and is shrunk to 100.
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A read interrupted by a signal is retried. A short read keeps looping, and 0 means end
        // of file.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw std::filesystem::filesystem_error(
                "cannot read the file", path, std::error_code(errno, std::generic_category()));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return ParseIntermediateFile(bytes);
}

} // namespace zr::review
