#pragma once

#include <filesystem>
#include <libxml/tree.h>
#include <memory>
#include <string>
#include <vector>

namespace zr::test {

// The raw XML tree of a written file for the tests' own looks at its structure and for the
// independent figure check (FigureCheck.h); the programs read files through the review's
// reader (src/review) only.

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// The document in these bytes of an intermediate file (CP932 declared as "Shift_JIS"); null
// when it is not well-formed. Texts of the tree are UTF-8.
XmlDoc ParseIntermediateFile(const std::string& bytes);

std::string Name(xmlNode* node);
// The attribute's value, "" when it is missing.
std::string Attr(xmlNode* node, const char* name);
std::string Content(xmlNode* node);
// The element children of node, of this name when one is given.
std::vector<xmlNode*> Children(xmlNode* node, const std::string& name = {});
// The first element child of this name; null when there is none (or node is null).
xmlNode* Child(xmlNode* node, const std::string& name);

} // namespace zr::test
