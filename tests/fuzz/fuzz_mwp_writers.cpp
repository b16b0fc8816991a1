// The document's Rich Text, HTML and plain-text writers on arbitrary
// documents: texts with braces, backslashes, control characters, invalid
// UTF-8 and very long runs, in any font, size, colour and tab layout, with
// any header and footer. Every output must stay well-formed: Rich Text is
// 7-bit with balanced groups, HTML valid UTF-8 with balanced elements and
// no markup from the text, plain text valid UTF-8 holding every paragraph.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mwp/internal.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool ValidUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUtf8() ==
         QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

void CheckRtf(const std::string& rtf) {
  fuzz::Check(rtf.rfind("{\\rtf1", 0) == 0, "RTF does not start with its header");
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const auto c = static_cast<unsigned char>(rtf[i]);
    fuzz::Check(c < 0x80 && (c >= 0x20 || c == '\n'), "RTF holds a byte that is not printable 7-bit text");
    if (c == '\\') {
      fuzz::Check(i + 1 < rtf.size(), "RTF ends in a backslash");
      const char n = rtf[i + 1];
      if (n == '\\' || n == '{' || n == '}') {
        ++i;
      } else if (n == 'u' && i + 2 < rtf.size() && (rtf[i + 2] == '-' || (rtf[i + 2] >= '0' && rtf[i + 2] <= '9'))) {
        // \uN? : a signed 16-bit number and the one-character fallback
        size_t j = i + 2 + (rtf[i + 2] == '-');
        const size_t digits = j;
        while (j < rtf.size() && rtf[j] >= '0' && rtf[j] <= '9') ++j;
        fuzz::Check(j > digits && j - digits <= 5, "RTF \\u without a proper number");
        fuzz::Check(j < rtf.size() && rtf[j] == '?', "RTF \\u without its fallback character");
        i = j;
      } else {
        fuzz::Check((n >= 'a' && n <= 'z') || n == '*', "RTF control symbol of an unknown kind");
      }
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      fuzz::Check(--depth >= 0, "RTF closes a group it never opened");
      fuzz::Check(depth > 0 || rtf.compare(i, std::string::npos, "}\n") == 0, "RTF continues after its end");
    }
  }
  fuzz::Check(depth == 0, "RTF groups do not balance");
  // Font table entries are "{\fN\fnil NAME;}": a name holds no ';'.
  const size_t table = rtf.find("{\\fonttbl");
  fuzz::Check(table != std::string::npos, "RTF without a font table");
  for (size_t at = rtf.find("\\fnil ", table); at != std::string::npos && at < rtf.find("{\\colortbl");
       at = rtf.find("\\fnil ", at + 1)) {
    const size_t end = rtf.find(";}", at);
    fuzz::Check(end != std::string::npos && rtf.find(';', at) == end, "RTF font name holds a ';'");
  }
}

void CheckHtml(const std::string& html) {
  fuzz::Check(ValidUtf8(html), "HTML is not valid UTF-8");
  const std::vector<std::string> known = {"!DOCTYPE", "html", "head", "meta", "title", "style",
                                          "body",     "p",    "span", "br",   "footer"};
  std::vector<std::string> open;
  for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const size_t end = html.find('>', at);
    fuzz::Check(end != std::string::npos, "HTML tag without its end");
    std::string tag = html.substr(at + 1, end - at - 1);
    const bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.erase(0, 1);
    const std::string name = tag.substr(0, tag.find(' '));
    bool isKnown = false;
    for (const std::string& k : known) isKnown = isKnown || k == name;
    fuzz::Check(isKnown, "HTML holds an element the writer never writes: markup from the text");
    if (name == "!DOCTYPE" || name == "meta" || name == "br") continue;
    if (closing) {
      fuzz::Check(!open.empty() && open.back() == name, "HTML elements do not nest");
      open.pop_back();
    } else {
      open.push_back(name);
    }
    // An attribute value ends only at its closing quote.
    const size_t quote = tag.find('"');
    if (quote != std::string::npos) fuzz::Check(tag.find('"', quote + 1) == tag.size() - 1, "HTML attribute breaks out");
  }
  fuzz::Check(open.empty(), "HTML elements left open");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  mwp::TUdcMWPStandard doc{nullptr};
  size_t inserted = 0;
  // Qt lays out an unbreakable line in time that grows fast with its
  // length: runs stay long enough to matter and short enough to fuzz.
  constexpr size_t kMaxText = 40000;
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    try {
      switch (in.Byte() % 12) {
        case 0: {
          std::string t = in.Text(400);
          inserted += t.size();
          if (inserted < kMaxText) doc.InsertText(t);
          break;
        }
        case 1: {  // a very long run of one character
          const char c = static_cast<char>(in.Byte());
          const size_t n = in.U16() % 8000 + 1;
          inserted += n;
          if (inserted < kMaxText) doc.InsertText(std::string(n, c));
          break;
        }
        case 2: doc.InsertTab(); break;
        case 3: doc.NewParagraph(); break;
        case 4: doc.SetCurrentFontStyle(in.Byte()); break;
        case 5: doc.SetCurrentFontName(in.Text(40)); break;
        case 6: doc.SetCurrentFontSize(in.Index()); break;
        case 7: doc.SetCurrentTextColor(static_cast<vcl::TColor>(in.Int32())); break;
        case 8: doc.AddTabStop(static_cast<mwp::TTabType>(in.Byte() % 4), static_cast<float>(in.Int32() % 30000) / 1000.0f); break;
        case 9:
          if (in.Byte() & 1)
            doc.SetFooter(in.Text(200));
          else
            doc.SetHeader(in.Text(200));
          break;
        case 10: {
          const uint8_t b = in.Byte();
          doc.SetPageNumbering(b & 1);
          doc.SetFooterOnFirst(b & 2);
          doc.SetHeaderOnFirst(b & 4);
          doc.PrintingInfo().UseHeader = b & 8;
          doc.PrintingInfo().UseFooter = b & 16;
          if (b & 32) doc.SetOrientation(mwp::poPortrait);
          break;
        }
        case 11:
          switch (in.Byte() % 3) {
            case 0: doc.ClearAllTabs(); break;
            case 1: doc.ClearParagraphTabs(); break;
            default: doc.SetCaretPosition(in.Index()); break;
          }
          break;
      }
    } catch (const mwp::EMwpError&) {
      // refused with a message, as the document control does
    }
  }

  CheckRtf(mwp::WriteRtf(doc));
  CheckHtml(mwp::WriteHtml(doc));
  const std::string text = mwp::WritePlainText(doc);
  fuzz::Check(ValidUtf8(text), "plain text is not valid UTF-8");
  const std::string plain = doc.PlainText();
  fuzz::Check(text == plain || text == plain + "\n", "plain text differs from the document's text");
  return 0;
}
