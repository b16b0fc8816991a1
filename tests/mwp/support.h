// Helpers shared by the pack's tests.
#pragma once

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/mwp/hooks.h"
#include "platform/mwp/mwp.h"
#include "platform/vcl/dialogs.h"

namespace mwptest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// Runs a command and returns its standard output.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Pages of a PDF as text, split at form feeds.
inline std::vector<std::string> PdfPages(const std::string& pdf) {
  const std::string text = RunCommand("pdftotext -layout " + Quote(pdf) + " -");
  std::vector<std::string> pages;
  std::string cur;
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty() && cur.find_first_not_of(" \n") != std::string::npos) pages.push_back(cur);
  return pages;
}

// The last non-blank line of a text.
inline std::string LastLine(const std::string& text) {
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(' ') != std::string::npos) last = line;
  return last;
}

// A document laid out like the compiled report: a row of seven cells.
inline void AddRow(mwp::TUdcMWPStandard& d, int i) {
  d.SetCurrentFontStyle(0);
  d.SetCurrentFontName("Arial");
  d.SetCurrentFontSize(10);
  for (int c = 0; c < 7; ++c) {
    d.InsertText("cell" + std::to_string(i) + "_" + std::to_string(c));
    if (c < 6) d.InsertTab();
  }
  d.NewParagraph();
}

// PrintDocument prints into a PDF file from now on.
inline void PrintIntoPdf(const std::string& pdf) {
  mwp::SetPrinterFactory([pdf] {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QString::fromStdString(pdf));
    return p;
  });
}

// Resets every hook of the pack when a test ends.
struct HookGuard {
  HookGuard() { mwp::SetAbortDialogAllowed(false); }
  ~HookGuard() {
    mwp::SetPrinterFactory({});
    mwp::SetPrintObserver({});
    mwp::SetSaveDialogHook({});
    mwp::SetPrintDialogHook({});
    vcl::SetMessageHook({});
    mwp::SetAbortDialogAllowed(true);
    mwp::SetAbortQuery({});
  }
};

}  // namespace mwptest
