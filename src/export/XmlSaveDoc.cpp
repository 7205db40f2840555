/*
 * Wraps a libxml2 document. The constructor registers the CP932 handler and stores the declared
 * encoding, the Add methods build elements under a parent or the document element, and SaveToFile
 * serializes in that encoding and hands the bytes to ReplaceFileContents. Every name, attribute
 * value and text passes through EscapeXmlText before libxml2 sees it, and Checked turns each
 * allocation that returns nullptr into std::bad_alloc.
 */
#include "export/XmlSaveDoc.h"

#include "export/Cp932XmlEncoding.h"
#include "export/TextHelpers.h"
#include "platform/FileReplace.h"

#include <cerrno>
#include <libxml/tree.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace zr {
namespace {

namespace fs = std::filesystem;

const xmlChar* Xml(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// libxml2 reports a failed allocation by returning nullptr; throwing here keeps callers from
// working on a null node.
template <typename T> T* Checked(T* created) {
    if (created == nullptr) {
        throw std::bad_alloc();
    }
    return created;
}

struct XmlFree {
    void operator()(xmlChar* p) const { xmlFree(p); }
};

// Creates a fresh file beside target that nobody else has opened.
constexpr const char* kSaveError = "cannot save the XML document";

// The error carries path and an errno value in the generic category, as SaveToFile's
// filesystem_error needs.
[[noreturn]] void ThrowSaveError(const fs::path& path, int error) {
    throw fs::filesystem_error(kSaveError, path, std::error_code(error, std::generic_category()));
}

} // namespace

TXmlSaveDoc::TXmlSaveDoc(std::string_view version, std::string_view encoding,
                         std::string_view standalone) {
    // Registering first puts the Shift_JIS handler in place before any save looks the encoding up;
    // later calls return at once through the once flag.
    RegisterCp932XmlEncoding();
    doc_ = Checked(xmlNewDoc(Xml(std::string(version))));
    // The copy belongs to the document, so xmlFreeDoc in the destructor frees it.
    doc_->encoding = Checked(xmlStrdup(Xml(std::string(encoding))));
    if (!standalone.empty()) {
        // Any value other than "yes", such as "no", declares standalone="no".
        doc_->standalone = standalone == "yes" ? 1 : 0;
    }
}

TXmlSaveDoc::~TXmlSaveDoc() {
    xmlFreeDoc(doc_);
}

XmlNode TXmlSaveDoc::CreateRootNode(std::string_view name, std::string_view namespaceUri) {
    XmlNode root = Checked(xmlNewDocNode(doc_, nullptr, Xml(EscapeXmlText(name)), nullptr));
    if (!namespaceUri.empty()) {
        xmlSetNs(root, Checked(xmlNewNs(root, Xml(EscapeXmlText(namespaceUri)), nullptr)));
    }
    // Setting the root returns the element it replaces, or nullptr the first time; freeing it
    // means a second call discards the earlier tree.
    xmlFreeNode(xmlDocSetRootElement(doc_, root));
    return root;
}

XmlNode TXmlSaveDoc::NewElement(XmlNode parent, std::string_view name) {
    if (parent == nullptr) {
        parent = xmlDocGetRootElement(doc_);
        if (parent == nullptr) {
            throw std::logic_error("XML element " + std::string(name) +
                                   " added before the document element");
        }
    }
    // xmlNewTextChild stores content as is; with no content the element has no children and
    // is written as <X/>.
    return Checked(xmlNewTextChild(parent, nullptr, Xml(EscapeXmlText(name)), nullptr));
}

void TXmlSaveDoc::SetAttribute(XmlNode node, std::string_view name, std::string_view value) {
    if (name.empty()) {
        // AddNode's default empty attribute name lands here and is skipped.
        return;
    }
    // xmlSetProp keeps the value as text (no entity parsing), so the serializer escapes it.
    Checked(xmlSetProp(node, Xml(EscapeXmlText(name)), Xml(EscapeXmlText(value))));
}

XmlNode TXmlSaveDoc::AddNode(XmlNode parent, std::string_view name, std::string_view attrName,
                             std::string_view attrValue) {
    XmlNode node = NewElement(parent, name);
    SetAttribute(node, attrName, attrValue);
    return node;
}

XmlNode TXmlSaveDoc::AddNode(XmlNode parent, std::string_view name, const TXmlNodeAttrs& attrs) {
    XmlNode node = NewElement(parent, name);
    for (const auto& attr : attrs) {
        SetAttribute(node, attr.Name, attr.Value);
    }
    return node;
}

void TXmlSaveDoc::AddTextNode(XmlNode parent, std::string_view name, std::string_view text,
                              std::string_view attrName, std::string_view attrValue) {
    AddTextNode(parent, name, text, TXmlNodeAttrs{{std::string(attrName), std::string(attrValue)}});
}

void TXmlSaveDoc::AddTextNode(XmlNode parent, std::string_view name, std::string_view text,
                              const TXmlNodeAttrs& attrs) {
    if (parent == nullptr) {
        throw std::logic_error("XML text element " + std::string(name) + " without a parent");
    }
    XmlNode node = AddNode(parent, name, attrs);
    if (!text.empty()) {
        // The text node holds the already escaped string, which the serializer escapes again:
        // "a&b" is stored as "a&amp;b" and written as "a&amp;amp;b".
        xmlAddChild(node, Checked(xmlNewDocText(doc_, Xml(EscapeXmlText(text)))));
    }
}

void TXmlSaveDoc::SaveToFile(const fs::path& path) const {
    xmlChar* raw = nullptr;
    int size = 0;
    // The encoding name stored by the constructor picks the output handler, so "Shift_JIS" reaches
    // the CP932 converter registered at construction.
    xmlDocDumpMemoryEnc(doc_, &raw, &size, reinterpret_cast<const char*>(doc_->encoding));
    const std::unique_ptr<xmlChar, XmlFree> content(raw);
    // A dump that produced nothing is reported as EINVAL against path.
    if (content == nullptr) {
        ThrowSaveError(path, EINVAL); // the document has no usable encoding
    }

    ReplaceFileContents(path,
                        std::string_view(reinterpret_cast<const char*>(content.get()),
                                         static_cast<std::size_t>(size)),
                        kSaveError);
}

} // namespace zr
