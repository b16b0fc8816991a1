// Hooks for tests and for other platform code: where printed pages go, the
// save dialog and the abort dialog. Not for the program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace mwp {

// Makes the printer PrintDocument prints on. Without a factory the system's
// default printer is used (an error when none is installed).
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
void SetPrinterFactory(PrinterFactory f);

// Called after each PrintDocument with the pages printed (1-based, in order,
// repeated per copy).
using PrintObserver = std::function<void(const std::vector<int>& pages)>;
void SetPrintObserver(PrintObserver o);

// Whether PrintDocument shows its abort dialog when PrintingInfo asks for it
// (tests switch it off).
void SetAbortDialogAllowed(bool allowed);

// Tests: stands in for the abort dialog. Called before each page with the
// pages done and the total; returning true cancels the printing.
using AbortQuery = std::function<bool(int done, int total)>;
void SetAbortQuery(AbortQuery q);

// The save dialog's request and answer. The hook returns false for Cancel,
// else sets fileName and filterIndex (0-based entry of the filter).
struct SaveDialogRequest {
  std::vector<std::string> FilterNames;     // "Rich Text Format (*.rtf)", ...
  std::vector<std::string> FilterPatterns;  // "*.rtf", ...
  int FilterIndex = 0;                      // the entry it opens on
};
using SaveDialogHook = std::function<bool(const SaveDialogRequest&, std::string& fileName, int& filterIndex)>;
void SetSaveDialogHook(SaveDialogHook hook);

}  // namespace mwp
