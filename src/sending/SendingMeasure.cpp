#include "SendingMeasure.h"

TSendingMeasure MeasureSending(const std::deque<TSentSign>&, const std::vector<std::string>&,
                               const TSendingMeasureOptions&) {
  return {};
}
const std::vector<TSendingReportText>& SendingReportTextDefaults() {
  static const std::vector<TSendingReportText> texts;
  return texts;
}
TSendingReportTexts DefaultSendingReportTexts() {
  return {};
}
std::vector<std::string> SendingReportLines(const TSendingMeasure&, const TSendingReportTexts&,
                                            const TCopyReportTexts&, const std::string&, char) {
  return {};
}
