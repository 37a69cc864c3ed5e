#pragma once
// The report of a copy check as lines of radiogram text (code page 866): the figures, then the
// table of every symbol sent, those copied wrong most often first, with what each was taken for.
// Lines are what the report window shows, copies and saves.
#include "CopyCheck.h"

#include <map>
#include <string>
#include <vector>

struct TCopyReportText {
  const char* Key;
  const char* Utf8Default;
};
// The report's texts of the language file's section FormCopyCheck, with their built-in defaults.
const std::vector<TCopyReportText>& CopyReportTextDefaults();

// Report texts by key, in the OEM code page.
using TCopyReportTexts = std::map<std::string, std::string>;
TCopyReportTexts DefaultCopyReportTexts();

// ReceivedName and SentName say which radiograms were compared (OEM); shares are written with
// the language's decimal point.
std::vector<std::string> CopyReportLines(const TCopyCheckResult& Result,
                                         const TCopyReportTexts& Texts,
                                         const std::string& ReceivedName,
                                         const std::string& SentName, char DecimalPoint = ',');

// A share in percent with one decimal ("7,5").
std::string PercentText(double Percent, char DecimalPoint = ',');
