#pragma once
// The progress window of one trainee: the accuracy of every round against the pass mark with
// the lessons marked, the lesson and the speeds over the days, the order's signs coloured by
// their error rates, the most frequent confusions; the history and the per-sign counts saved as
// CSV and the charts as a picture.
#include "CourseStore.h"

#include <QDialog>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QChartView;
class QLineSeries;
class QScatterSeries;

struct TProgressOptions {
  std::string OrderSigns;   // the order's signs for the grid (OEM)
  double PassMark = 90;     // per cent
  std::string LanguageFile; // ANSI; empty keeps the built-in texts
};

class TFormProgress : public QDialog {
  Q_OBJECT
public:
  // Reads the trainee's records from the store, which must outlive the window. A store that
  // cannot be read is told of in the error box and leaves the charts empty.
  TFormProgress(TCourseStore& Store, TRecordId TraineeId, const TProgressOptions& Options = {},
                QWidget* Parent = nullptr);

  void ButtonHistoryCsvClick();
  void ButtonSignCountsCsvClick();
  void ButtonChartsPngClick();

  QWidget* PanelCharts = nullptr; // both charts; what the picture shows
  QChartView* ChartAccuracy = nullptr;
  QChartView* ChartDays = nullptr;
  QLabel* LabelSigns = nullptr;
  QTableWidget* GridSigns = nullptr;
  QLabel* LabelConfusions = nullptr;
  QListWidget* ListConfusions = nullptr;
  QPushButton* ButtonHistoryCsv = nullptr;
  QPushButton* ButtonSignCountsCsv = nullptr;
  QPushButton* ButtonChartsPng = nullptr;
  QPushButton* ButtonClose = nullptr;

  QLineSeries* SeriesAccuracy = nullptr;
  QScatterSeries* SeriesTests = nullptr;
  QLineSeries* SeriesPassMark = nullptr;
  QLineSeries* SeriesLesson = nullptr;
  QLineSeries* SeriesDayLesson = nullptr;
  QLineSeries* SeriesCharSpeed = nullptr;
  QLineSeries* SeriesOverallSpeed = nullptr;

private:
  void ReadTexts(const std::string& LanguageFile);
  void CreateComponents();
  void ShowRecords();
  void ShowAccuracy(const std::vector<TAccuracyPoint>& History);
  void ShowDays(const std::vector<TDayProgress>& Days);
  void ShowSigns(const std::vector<TSignErrorRate>& Rates);
  void ShowConfusions(const std::vector<TConfusion>& Confusions);
  // Asks where to save (the dialog's texts under TitleKey and FilterKey of the language) and
  // writes what Content gives there; an error is shown and nothing written.
  void SaveFile(const char* TitleKey, const char* FilterKey, const char* Extension,
                const std::function<QByteArray()>& Content);
  void ShowStoreError(const EStoreError& Error);
  std::string Text(const std::string& Key) const;
  QString QText(const std::string& Key) const;

  TCourseStore& FStore;
  TRecordId FTraineeId;
  TProgressOptions FOptions;
  std::map<std::string, std::string> FTexts; // ANSI
  TStoreTexts FStoreTexts;
};
