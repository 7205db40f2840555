/*
 * Thin wrappers over libxml2 that let tests parse a written intermediate file and walk its
 * elements by name. They turn libxml's xmlChar strings into std::string and free what libxml
 * allocates.
 */
#include "XmlTree.h"

#include "export/Cp932XmlEncoding.h"

#include <libxml/parser.h>

namespace zr::test {

XmlDoc ParseIntermediateFile(const std::string& bytes) {
    // The encoding is registered before every parse so libxml can decode the declared encoding;
    // XML_PARSE_NONET keeps the parser off the network.
    RegisterCp932XmlEncoding();
    return XmlDoc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET));
}

std::string Name(xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

std::string Attr(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy the caller frees, or null when the attribute is missing, which
    // becomes "".
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string Content(xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::vector<xmlNode*> Children(xmlNode* node, const std::string& name) {
    std::vector<xmlNode*> children;
    if (node == nullptr) {
        return children;
    }
    // The element-only iteration skips text and comment nodes; an empty name accepts every
    // element.
    for (xmlNode* child = xmlFirstElementChild(node); child != nullptr;
         child = xmlNextElementSibling(child)) {
        if (name.empty() || Name(child) == name) {
            children.push_back(child);
        }
    }
    return children;
}

xmlNode* Child(xmlNode* node, const std::string& name) {
    const auto found = Children(node, name);
    return found.empty() ? nullptr : found.front();
}

} // namespace zr::test
