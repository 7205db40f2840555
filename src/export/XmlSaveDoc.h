#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace zr {

struct TXmlNodeAttr {
    std::string Name; // an attribute with an empty name is not written
    std::string Value;
};
using TXmlNodeAttrs = std::vector<TXmlNodeAttr>;

// A node of the document being written; nullptr stands for "no parent" where one may be omitted.
using XmlNode = _xmlNode*;

// Builds the intermediate file in memory and saves it. Every string is UTF-8 and is escaped
// once here (& < > " ') before the serializer escapes it again by the XML rules, which is how
// the filing application expects labels: "&" is stored as "&amp;amp;". With encoding
// "Shift_JIS" the file is written in CP932. Elements are written without whitespace between
// them and an element without content as <X/>.
class TXmlSaveDoc {
public:
    // standalone ("yes"/"no") is declared only when not empty.
    TXmlSaveDoc(std::string_view version, std::string_view encoding,
                std::string_view standalone = {});
    ~TXmlSaveDoc();
    TXmlSaveDoc(const TXmlSaveDoc&) = delete;
    TXmlSaveDoc& operator=(const TXmlSaveDoc&) = delete;

    XmlNode CreateRootNode(std::string_view name, std::string_view namespaceUri = {});

    // Appends to parent, or to the document element when parent is nullptr. The attribute is
    // set only when its name is not empty.
    XmlNode AddNode(XmlNode parent, std::string_view name, std::string_view attrName = {},
                    std::string_view attrValue = {});
    XmlNode AddNode(XmlNode parent, std::string_view name, const TXmlNodeAttrs& attrs);

    // An element with text under parent (required); an empty text leaves the element empty.
    void AddTextNode(XmlNode parent, std::string_view name, std::string_view text,
                     std::string_view attrName = {}, std::string_view attrValue = {});
    void AddTextNode(XmlNode parent, std::string_view name, std::string_view text,
                     const TXmlNodeAttrs& attrs);

    // Replaces path as a whole: the document goes to a temporary file in the same folder that
    // is then renamed over path, so a failed save leaves an older file as it was. Throws
    // std::filesystem::filesystem_error naming path.
    void SaveToFile(const std::filesystem::path& path) const;

private:
    XmlNode NewElement(XmlNode parent, std::string_view name);
    static void SetAttribute(XmlNode node, std::string_view name, std::string_view value);

    _xmlDoc* doc_;
};

} // namespace zr
