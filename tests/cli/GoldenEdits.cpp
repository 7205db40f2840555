/*
 * Builds the golden-edit test cases from a fixture file and makes edited copies of an intermediate
 * XML file for them. GoldenEdits reads one case per line. Edited parses the bytes, splits the edit
 * string on ';' and hands each edit to Apply in order, so later edits see what earlier ones did.
 * Apply resolves each path with Find to a Target, which is an element or one of its attributes,
 * and reads or writes its text through TextOf and SetText.
 */
#include "GoldenEdits.h"

#include "XmlTree.h"

#include <filesystem>
#include <fstream>
#include <libxml/tree.h>
#include <sstream>
#include <stdexcept>

namespace zr::test {
namespace {

std::string Trimmed(std::string text) {
    const std::size_t start = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// getline yields no part for empty text or after a final separator, so "a;" gives one part, while
// "a||b" keeps an empty middle field.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(Trimmed(part));
    }
    return parts;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Searches depth-first, in document order, over the descendants of node only, never node itself,
// and the first match wins.
xmlNode* FirstElement(xmlNode* node, const std::string& name) {
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (Name(child) == name) {
            return child;
        }
        if (xmlNode* found = FirstElement(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// What a PATH names: an element, or an attribute of it (attribute non-empty).
struct Target {
    xmlNode* node = nullptr;
    std::string attribute;
};

Target Find(xmlDoc* doc, const std::string& path) {
    const std::vector<std::string> parts = Split(path, '/');
    xmlNode* root = xmlDocGetRootElement(doc);
    Target target;
    // "Equity/ACCOUNT/NAME" is the child NAME of the ChangesNetAssetsItem whose AccountList text
    // is ACCOUNT; the loop runs on, so the last matching column decides.
    if (parts.size() == 3 && parts[0] == "Equity") {
        for (xmlNode* column :
             Children(FirstElement(root, "StatementChangesNetAssets"), "ChangesNetAssetsItem")) {
            if (Content(Child(column, "AccountList")) == parts[1]) {
                target.node = Child(column, parts[2]);
            }
        }
    } else if (xmlNode* element = FirstElement(root, parts[0]); parts.size() == 1) {
        target.node = element;
    } else if (parts.size() == 2 && parts[1] == "@") {
        target = {element, "Amount"};
    } else if (parts.size() == 2 && parts[1] == "Line" && element != nullptr) {
        target.node = Child(element, "Line");
    } else if (parts.size() == 2 && element != nullptr) {
        for (xmlNode* item : Children(element, "Item")) {
            // "*" takes the first Item, and any other second part takes the first Item whose Label
            // equals it.
            if (target.node == nullptr && (parts[1] == "*" || Attr(item, "Label") == parts[1])) {
                target.node = item;
            }
        }
    }
    // Every unmatched shape, a missing element included, ends here, so callers never get a null
    // node.
    if (target.node == nullptr) {
        throw std::runtime_error("nothing to edit at " + path);
    }
    return target;
}

std::string TextOf(const Target& target) {
    return target.attribute.empty() ? Content(target.node)
                                    : Attr(target.node, target.attribute.c_str());
}

void SetText(const Target& target, const std::string& text) {
    const auto* value = reinterpret_cast<const xmlChar*>(text.c_str());
    if (target.attribute.empty()) {
        xmlNodeSetContent(target.node, value);
    } else {
        xmlSetProp(target.node, reinterpret_cast<const xmlChar*>(target.attribute.c_str()), value);
    }
}

long long FigureOf(const Target& target) {
    const std::string text = TextOf(target);
    // An empty figure counts as zero; any other text that stoll cannot read throws.
    return text.empty() ? 0 : std::stoll(text);
}

void AddTo(const Target& target, long long amount) {
    const long long sum = FigureOf(target) + amount;
    // A zero sum is written as empty text, not "0": a figure of 1200 with "add" -1200 is left
    // empty.
    SetText(target, sum == 0 ? std::string() : std::to_string(sum));
}

// Edits are words: "del P", "add P N", "set P TEXT" (one word), "swap A B" and "shift A - B :
// P...". Too few words make at() throw std::out_of_range.
void Apply(xmlDoc* doc, const std::string& edit) {
    const std::vector<std::string> words = Words(edit);
    const std::string& verb = words.at(0);
    if (verb == "del") {
        xmlNode* node = Find(doc, words.at(1)).node;
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    } else if (verb == "add") {
        AddTo(Find(doc, words.at(1)), std::stoll(words.at(2)));
    } else if (verb == "set") {
        SetText(Find(doc, words.at(1)), words.at(2));
    } else if (verb == "swap") {
        xmlNode* first = Find(doc, words.at(1)).node;
        xmlNode* second = Find(doc, words.at(2)).node;
        xmlUnlinkNode(second);
        xmlAddPrevSibling(first, second);
    } else if (verb == "shift" && words.at(2) == "-" && words.at(4) == ":") {
        // The difference is taken once, before any target changes. With A at 500 and B at 300,
        // each listed path gains 200, even if one of them is A.
        const long long difference =
            FigureOf(Find(doc, words.at(1))) - FigureOf(Find(doc, words.at(3)));
        for (std::size_t i = 5; i < words.size(); ++i) {
            AddTo(Find(doc, words[i]), difference);
        }
    } else {
        throw std::runtime_error("not an edit: " + edit);
    }
}

} // namespace

std::vector<GoldenEdit> GoldenEdits() {
    std::ifstream in(std::filesystem::path(ZR_SOURCE_DIR) / "tests" / "cli" / "golden-edits.txt");
    std::vector<GoldenEdit> cases;
    for (std::string line; std::getline(in, line);) {
        // A '#' counts only in the first column; an indented one is read as a case.
        if (Trimmed(line).empty() || line.starts_with('#')) {
            continue;
        }
        const std::vector<std::string> fields = Split(line, '|');
        if (fields.size() != 5) {
            throw std::runtime_error("not a case: " + line);
        }
        // The fields are name, golden file, exit code, space-separated failing checks and edits; a
        // non-numeric exit code makes stoi throw.
        cases.push_back({fields[0], fields[1], std::stoi(fields[2]), Words(fields[3]), fields[4]});
    }
    return cases;
}

std::string Edited(const std::string& fileBytes, const std::string& edits) {
    XmlDoc doc = ParseIntermediateFile(fileBytes);
    if (doc == nullptr) {
        throw std::runtime_error("the file to edit is not well-formed");
    }
    for (const std::string& edit : Split(edits, ';')) {
        Apply(doc.get(), edit);
    }
    xmlChar* bytes = nullptr;
    int size = 0;
    // libxml2 allocates the buffer, which is copied into the string before xmlFree releases it.
    xmlDocDumpMemoryEnc(doc.get(), &bytes, &size, "Shift_JIS");
    std::string edited(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
    return edited;
}

} // namespace zr::test
