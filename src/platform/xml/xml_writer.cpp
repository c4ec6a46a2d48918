/*
 * Turns a node and what lies below it into markup in one UTF-16 string. WriteSubtree walks in
 * document order along child, sibling and parent links; Open writes each node as it is reached,
 * and Close writes an element's end tag when the walk climbs back to it. Both append to the same
 * string, which Write moves out at the end, so a writer serves for one call.
 */
#include "platform/xml/xml_writer.h"

#include <cstring>

#include "platform/crt/utf8.h"

namespace {

class XmlWriter final {
 public:
  explicit XmlWriter(const XmlTree& tree) : tree_(tree) {}

  std::u16string Write(pugi::xml_node node) {
    if (node.type() != pugi::node_document) {
      WriteSubtree(node);
      return std::move(out_);
    }
    ForEachChild(tree_, node, [&](pugi::xml_node child) {
      WriteSubtree(child);
      return true;
    });
    return std::move(out_);
  }

 private:
  void WriteSubtree(pugi::xml_node root) {
    pugi::xml_node node = root;
    for (;;) {
      Open(node);
      if (pugi::xml_node child = node.first_child()) {
        node = child;
        continue;
      }
      // Climbing stops at a node with a next sibling, or at root, whose own siblings are not part
      // of the output. With root a holding b and c, the walk steps from b to c, then climbs to a
      // and closes it.
      while (node != root && !node.next_sibling()) {
        node = node.parent();
        Close(node);
      }
      if (node == root) return;
      node = node.next_sibling();
    }
  }

  // Writes the node, or an element's start tag when it has children (Close ends it).
  void Open(pugi::xml_node node) {
    switch (node.type()) {
      case pugi::node_element:
        out_ += u'<';
        Raw(node.name());
        for (pugi::xml_attribute attribute : node.attributes()) {
          out_ += u' ';
          Raw(attribute.name());
          out_ += u"=\"";
          Escaped(attribute.value(), "&<>\"\t\r\n");
          out_ += u'"';
        }
        // WriteSubtree descends on the same test, so exactly the elements left open here get an
        // end tag from Close.
        out_ += node.first_child() ? u">" : u"/>";
        break;
      case pugi::node_pcdata:
        Escaped(node.value(), "&<>");
        break;
      case pugi::node_cdata:
        out_ += u"<![CDATA[";
        Raw(node.value());
        out_ += u"]]>";
        break;
      case pugi::node_comment:
        out_ += u"<!--";
        Raw(node.value());
        out_ += u"-->";
        break;
      case pugi::node_pi:
        out_ += u"<?";
        Raw(node.name());
        if (*node.value()) {
          out_ += u' ';
          Raw(node.value());
        }
        out_ += u"?>";
        break;
      // Other node types, and a null node, add nothing.
      default:
        break;
    }
  }

  void Close(pugi::xml_node element) {
    out_ += u"</";
    Raw(element.name());
    out_ += u'>';
  }

  void Raw(const char* text) { AppendUtf8AsUtf16(out_, text); }

  // Copies text, writing each of the special characters as its reference.
  void Escaped(const char* text, const char* special) {
    for (;;) {
      // The run ends at a special character or at the terminating zero; the test of *text below
      // tells them apart.
      const size_t run = std::strcspn(text, special);
      AppendUtf8AsUtf16(out_, std::string_view(text, run));
      text += run;
      if (!*text) return;
      out_ += Reference(*text++);
    }
  }

  static const char16_t* Reference(char c) {
    switch (c) {
      case '&':
        return u"&amp;";
      case '<':
        return u"&lt;";
      case '>':
        return u"&gt;";
      case '"':
        return u"&quot;";
      case '\t':
        return u"&#9;";
      case '\r':
        return u"&#13;";
      default:
        return u"&#10;";
    }
  }

  const XmlTree& tree_;
  std::u16string out_;
};

}  // namespace

std::u16string WriteXml(const XmlTree& tree, pugi::xml_node node) { return XmlWriter(tree).Write(node); }
