/*
 * Thin helpers over libxml2's tree for reading an intermediate file in tests. Doc frees a parsed
 * document when it goes out of scope. Attr and Content copy libxml-allocated strings into
 * std::string and free them. Children and Child pick element children by name.
 */
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <string>
#include <vector>

namespace zr::test {

// Reading an intermediate file through libxml2's tree.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// The node must not be null.
inline std::string Name(xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

inline std::string Attr(xmlNode* node, const char* name) {
    // A missing attribute gives null, which becomes an empty string.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

inline std::string Content(xmlNode* node) {
    // xmlNodeGetContent returns the concatenated text of the node and all its descendants.
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// A null node gives no children, so chains such as Child(Child(x, "A"), "B") yield null rather
// than crash when a level is missing. An empty name selects every element child, and text and
// comment nodes are always skipped.
inline std::vector<xmlNode*> Children(xmlNode* node, const std::string& name = {}) {
    std::vector<xmlNode*> children;
    for (xmlNode* child = node != nullptr ? xmlFirstElementChild(node) : nullptr; child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (name.empty() || Name(child) == name) {
            children.push_back(child);
        }
    }
    return children;
}

// Returns the first element child of that name, or null when there is none or the node is null.
inline xmlNode* Child(xmlNode* node, const std::string& name) {
    const auto found = Children(node, name);
    return found.empty() ? nullptr : found.front();
}

} // namespace zr::test
