#pragma once
// The text analyser: the symbol statistics of a selection and the report written from them.
// Plain functions; the window feeds them the selection and the language texts.
#include "GenerateAnalizeData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the active document window's memo holds selected.
struct TSelection {
  std::string Text; // lines joined by CR LF
  int32_t Length = 0;
};

// Fills Data from the selection; no selection (no document window) leaves it cleared. LF and
// CR are always dividers besides the characters of DevideSymbols.
void CollectStatistics(TGenerateAnalizeData& Data, const std::optional<TSelection>& Selection,
                       const std::string& DevideSymbols);

enum class TAlignMode { Left, Right, Centre };

// Exactly Width characters: Text placed on Width copies of Fill (cut where it is longer); in the
// centre an odd spare character goes to the right.
std::string AlignText(int Width, const std::string& Text, TAlignMode Mode, char Fill);

// The language text of a key of section Other ("007" .. "016"), in the OEM code page.
using TReportText = std::function<std::string(const std::string& Key)>;

// The lines of the statistics window for an analysis; without a selection the one line
// asking for one.
std::vector<std::string> AnalysisReport(const TGenerateAnalizeData& Data, const TReportText& Text);
