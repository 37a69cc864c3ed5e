/*
 * Builds and fills the modeless progress window. The constructor loads the texts, creates the
 * widgets from them, then reads the store once and hands each set of records to its own Show
 * method, which shapes it through the chart functions and puts it in a chart, the grid or the
 * list. The texts stay in ANSI in a map and become QString only on their way to a widget. The
 * three save buttons share one routine that asks for a path, obtains the bytes and writes them;
 * the CSV buttons go back to the store for their data, while the picture is taken from the charts
 * on screen.
 */
#include "Unit_FormProgress.h"

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "Errors.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "ProgressCharts.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The section of the language file that holds the keys below.
const char* const Section = "Progress";

// The window's texts with their built-in defaults.
const std::vector<std::pair<const char*, const char*>>& TextDefaults() {
  // Built once, at the first call. An ampersand marks the mnemonic letter, and the names between
  // per cent signs are filled in later, so a translation has to keep them spelled the same.
  static const std::vector<std::pair<const char*, const char*>> texts = {
      {"Caption", "Успехи: %name%"},
      {"ChartAccuracy", "Точность по попыткам"},
      {"AxisRound", "Попытка"},
      {"AxisAccuracy", "Точность, %"},
      {"AxisLesson", "Урок"},
      {"SeriesAccuracy", "Точность"},
      {"SeriesTests", "Зачётная попытка"},
      {"SeriesPassMark", "Зачёт: %mark% %"},
      {"SeriesLesson", "Урок"},
      {"ChartDays", "Урок и скорость по дням"},
      {"AxisDay", "День"},
      {"AxisSpeed", "Скорость, зн/мин"},
      {"SeriesCharSpeed", "Скорость знаков"},
      {"SeriesOverallSpeed", "Общая скорость"},
      {"LabelSigns", "Ошибки по &знакам:"},
      {"SignTried", "%sign%: ошибок %wrong% из %count% (%rate% %)"},
      {"SignUntried", "%sign%: ещё не передавался"},
      {"LabelConfusions", "&Частые путаницы:"},
      {"Confusion", "%sign% принят как %taken%: %count%"},
      {"NoConfusions", "Путаниц нет"},
      {"ButtonHistoryCsv", "&История в CSV..."},
      {"ButtonSignCountsCsv", "&Счёт знаков в CSV..."},
      {"ButtonChartsPng", "&Графики в PNG..."},
      {"ButtonClose", "За&крыть"},
      {"HistoryTitle", "Сохранить историю попыток"},
      {"SignCountsTitle", "Сохранить счёт по знакам"},
      {"CsvFilter", "Таблица CSV (UTF-8)|*.csv"},
      {"ChartsTitle", "Сохранить графики"},
      {"PngFilter", "Рисунок PNG|*.png"},
  };
  return texts;
}

// A caption's text as a screen reader names its control: no mnemonic's mark, no trailing colon.
QString AccessibleOf(QString Caption) {
  // "Ошибки по &знакам:" becomes "Ошибки по знакам".
  Caption.remove(QChar('&'));
  if (Caption.endsWith(QChar(':')))
    Caption.chop(1);
  return Caption;
}

// Signs per row of the grid.
constexpr int GridColumns = 10;
constexpr int CellSize = 34;

void SetPoints(QXYSeries* Series, const std::vector<TChartPoint>& Points) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(Points.size()));
  for (const TChartPoint& p : Points)
    points.append(QPointF(p.X, p.Y));
  // Replaces the whole list in one go, so a series already on a chart is told of one change and
  // not of one for each point.
  Series->replace(points);
}

QChartView* NewChartView(QWidget* Parent) {
  // Has no parent here because the view below takes ownership of it.
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  auto* view = new QChartView(chart, Parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(360, 280);
  // Nothing to do on a chart with the keyboard: tabbing passes it by.
  view->setFocusPolicy(Qt::NoFocus);
  return view;
}

QValueAxis* NewValueAxis(const QString& Title, double Min, double Max) {
  // Has no parent: the chart that the axis is added to becomes its owner.
  auto* axis = new QValueAxis;
  axis->setTitleText(Title);
  axis->setRange(Min, Max);
  return axis;
}

// Whole numbers on an axis of lessons or speeds.
void UseWholeNumbers(QValueAxis* Axis) {
  Axis->setLabelFormat(QStringLiteral("%d"));
  // Works from the range the axis has now and may widen it, so the range has to be set before this
  // call.
  Axis->applyNiceNumbers();
}

} // namespace

// The order of the calls matters: the widgets take their captions from the texts, and the records
// are shown in the widgets. The options are copied, but the store is kept by reference, as the CSV
// buttons read it again later.
TFormProgress::TFormProgress(TCourseStore& Store, TRecordId TraineeId,
                             const TProgressOptions& Options, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      FStore(Store), FTraineeId(TraineeId), FOptions(Options) {
  setObjectName(QString::fromLatin1("FormProgress"));
  setModal(false);
  ReadTexts(Options.LanguageFile);
  CreateComponents();
  resize(900, 680);
  ShowRecords();
}

void TFormProgress::ReadTexts(const std::string& LanguageFile) {
  // The built-in texts go in first, so that every key exists before the language file is looked
  // at.
  for (const auto& [key, utf8] : TextDefaults())
    FTexts[key] = AnsiText(utf8);
  if (LanguageFile.empty())
    return;
  const TIniFile language(LanguageFile);
  // The present text is passed as the fallback, so a key the file lacks keeps its built-in
  // wording.
  for (auto& [key, text] : FTexts)
    text = language.ReadString(Section, key, text);
  FStoreTexts.Read(LanguageFile);
}

std::string TFormProgress::Text(const std::string& Key) const {
  // Looked up with find, as the method is const and operator[] would add an empty entry for an
  // unknown key. Such a key gives an empty string.
  const auto it = FTexts.find(Key);
  return it != FTexts.end() ? it->second : std::string();
}

QString TFormProgress::QText(const std::string& Key) const {
  return AnsiToQString(Text(Key));
}

void TFormProgress::CreateComponents() {
  // Both views sit on a panel of their own, so that one grab of the panel takes in both charts.
  PanelCharts = new QWidget(this);
  ChartAccuracy = NewChartView(PanelCharts);
  ChartDays = NewChartView(PanelCharts);
  auto* charts = new QHBoxLayout(PanelCharts);
  charts->setContentsMargins(0, 0, 0, 0);
  charts->addWidget(ChartAccuracy);
  charts->addWidget(ChartDays);

  LabelSigns = new QLabel(QText("LabelSigns"), this);
  GridSigns = new QTableWidget(this);
  GridSigns->setColumnCount(GridColumns);
  GridSigns->horizontalHeader()->hide();
  GridSigns->verticalHeader()->hide();
  GridSigns->horizontalHeader()->setDefaultSectionSize(CellSize);
  GridSigns->verticalHeader()->setDefaultSectionSize(CellSize);
  GridSigns->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridSigns->setSelectionMode(QAbstractItemView::SingleSelection);
  // The arrows move between the signs; Tab leaves the grid.
  GridSigns->setTabKeyNavigation(false);
  // Ten columns of 34 pixels make 340, so the grid stays between 344 and 364 pixels wide however
  // far the window is stretched.
  GridSigns->setMinimumWidth(GridColumns * CellSize + 4);
  GridSigns->setMaximumWidth(GridColumns * CellSize + 24);
  // The label's mnemonic moves the focus to its buddy, since a label takes none itself.
  LabelSigns->setBuddy(GridSigns);
  GridSigns->setAccessibleName(AccessibleOf(QText("LabelSigns")));

  LabelConfusions = new QLabel(QText("LabelConfusions"), this);
  ListConfusions = new QListWidget(this);
  LabelConfusions->setBuddy(ListConfusions);
  ListConfusions->setAccessibleName(AccessibleOf(QText("LabelConfusions")));

  ButtonHistoryCsv = new QPushButton(QText("ButtonHistoryCsv"), this);
  ButtonSignCountsCsv = new QPushButton(QText("ButtonSignCountsCsv"), this);
  ButtonChartsPng = new QPushButton(QText("ButtonChartsPng"), this);
  ButtonClose = new QPushButton(QText("ButtonClose"), this);
  for (QPushButton* button :
       {ButtonHistoryCsv, ButtonSignCountsCsv, ButtonChartsPng, ButtonClose}) {
    // Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in the grid or
    // the list would then click one of them.
    button->setAutoDefault(false);
    button->setAccessibleName(button->text().remove('&'));
  }
  connect(ButtonHistoryCsv, &QPushButton::clicked, this, [this] { ButtonHistoryCsvClick(); });
  connect(ButtonSignCountsCsv, &QPushButton::clicked, this, [this] { ButtonSignCountsCsvClick(); });
  connect(ButtonChartsPng, &QPushButton::clicked, this, [this] { ButtonChartsPngClick(); });
  // Closes the window the same way as Esc does.
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);

  ChartAccuracy->setAccessibleName(QText("ChartAccuracy"));
  ChartDays->setAccessibleName(QText("ChartDays"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(PanelCharts, 0, 0, 1, 2);
  layout->addWidget(LabelSigns, 1, 0);
  layout->addWidget(LabelConfusions, 1, 1);
  layout->addWidget(GridSigns, 2, 0);
  layout->addWidget(ListConfusions, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonHistoryCsv);
  buttons->addWidget(ButtonSignCountsCsv);
  buttons->addWidget(ButtonChartsPng);
  buttons->addStretch(1);
  buttons->addWidget(ButtonClose);
  layout->addLayout(buttons, 3, 0, 1, 2);
  // Spare height is shared three to one between the charts and the row with the grid and the list;
  // the labels and the buttons keep their own height.
  layout->setRowStretch(0, 3);
  layout->setRowStretch(2, 1);

  // Each call places the second widget right after the first, so the pairs must run from the start
  // of the chain to its end. A new control needs its pair put in at its place.
  setTabOrder(GridSigns, ListConfusions);
  setTabOrder(ListConfusions, ButtonHistoryCsv);
  setTabOrder(ButtonHistoryCsv, ButtonSignCountsCsv);
  setTabOrder(ButtonSignCountsCsv, ButtonChartsPng);
  setTabOrder(ButtonChartsPng, ButtonClose);
}

// Meant to run once for a window: ShowAccuracy and ShowDays add axes and series without removing
// earlier ones, so a second call would stack them on the same charts.
void TFormProgress::ShowRecords() {
  std::string name;
  std::vector<TAccuracyPoint> history;
  std::vector<TDayProgress> days;
  std::vector<TSignErrorRate> rates;
  std::vector<TConfusion> confusions;
  // The first read that fails skips the rest. What was read before it is still shown and the
  // others stay empty, which the Show methods accept: the signs appear as untried and the list
  // says there are no confusions.
  try {
    name = FStore.Trainee(FTraineeId).Name;
    history = FStore.AccuracyHistory(FTraineeId);
    days = FStore.DailyProgress(FTraineeId);
    rates = FStore.SignErrorRates(FTraineeId, 200);
    confusions = FStore.TopConfusions(FTraineeId, 10);
  } catch (const EStoreError& e) {
    ShowStoreError(e);
  }
  setWindowTitle(QText("Caption").replace(QStringLiteral("%name%"), AnsiToQString(name)));
  ShowAccuracy(history);
  ShowDays(days);
  ShowSigns(rates);
  ShowConfusions(confusions);
}

void TFormProgress::ShowAccuracy(const std::vector<TAccuracyPoint>& History) {
  const TAccuracyChartData data = AccuracyChart(History);
  QChart* chart = ChartAccuracy->chart();
  chart->setTitle(QText("ChartAccuracy"));
  // At least 1, so that an empty history still gives an axis from 0.5 to 1.5 and a pass mark line
  // of some length.
  const double lastRound = std::max<double>(1, static_cast<double>(History.size()));
  auto* axisX = NewValueAxis(QText("AxisRound"), 0.5, lastRound + 0.5);
  auto* axisY = NewValueAxis(QText("AxisAccuracy"), 0, 100);
  // One lesson of room above the highest, so that the staircase does not run along the top edge.
  auto* axisLesson = NewValueAxis(QText("AxisLesson"), 0, data.MaxLesson + 1);
  // Six ticks over 0 to 100 fall on every 20 per cent.
  axisY->setTickCount(6);
  axisY->setLabelFormat(QStringLiteral("%d"));
  UseWholeNumbers(axisLesson);
  // The chart owns the axes from here on. An axis has to be on the chart before a series can be
  // attached to it.
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  chart->addAxis(axisLesson, Qt::AlignRight);
  axisX->setLabelFormat(QStringLiteral("%d"));
  // Ticks on whole rounds, under the points.
  axisX->setTickType(QValueAxis::TicksDynamic);
  // Ticks are counted from round 1 and not from the axis's start at 0.5: with 60 rounds and a step
  // of 10 they stand at 1, 11, 21 and so on to 51.
  axisX->setTickAnchor(1);
  axisX->setTickInterval(data.RoundTickStep);

  SeriesAccuracy = new QLineSeries;
  SeriesAccuracy->setName(QText("SeriesAccuracy"));
  SetPoints(SeriesAccuracy, data.Accuracy);
  // From 60 rounds on only the line is drawn, as the dots would run together.
  SeriesAccuracy->setPointsVisible(History.size() < 60);

  SeriesTests = new QScatterSeries;
  SeriesTests->setName(QText("SeriesTests"));
  SeriesTests->setMarkerSize(8);
  SetPoints(SeriesTests, data.Tests);

  SeriesPassMark = new QLineSeries;
  SeriesPassMark->setName(
      QText("SeriesPassMark")
          .replace(QStringLiteral("%mark%"), QString::number(FOptions.PassMark)));
  // Two points are enough for a level line, and they reach both ends of the axis.
  SeriesPassMark->append(0.5, FOptions.PassMark);
  SeriesPassMark->append(lastRound + 0.5, FOptions.PassMark);
  QPen passPen(QColor(200, 40, 40));
  passPen.setStyle(Qt::DashLine);
  passPen.setWidth(2);
  SeriesPassMark->setPen(passPen);

  SeriesLesson = new QLineSeries;
  SeriesLesson->setName(QText("SeriesLesson"));
  SetPoints(SeriesLesson, data.LessonSteps);
  QPen lessonPen(QColor(110, 110, 110));
  lessonPen.setWidth(2);
  SeriesLesson->setPen(lessonPen);

  // These three share the per cent axis on the left; the lesson is added apart, as it is measured
  // on the right one. A series must be on the chart before it is attached, and without attaching
  // it would not follow the axes.
  for (QXYSeries* series :
       {static_cast<QXYSeries*>(SeriesAccuracy), static_cast<QXYSeries*>(SeriesTests),
        static_cast<QXYSeries*>(SeriesPassMark)}) {
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
  }
  chart->addSeries(SeriesLesson);
  SeriesLesson->attachAxis(axisX);
  SeriesLesson->attachAxis(axisLesson);
  // The numbers of the whole chart for a screen reader.
  ChartAccuracy->setAccessibleDescription(QStringLiteral("%1: %2; %3: %4; %5")
                                              .arg(QText("AxisRound"))
                                              .arg(History.size())
                                              .arg(QText("AxisLesson"))
                                              .arg(History.empty() ? 0 : History.back().Lesson)
                                              .arg(SeriesPassMark->name()));
}

void TFormProgress::ShowDays(const std::vector<TDayProgress>& Days) {
  const TDayChartData data = DayChart(Days);
  QChart* chart = ChartDays->chart();
  chart->setTitle(QText("ChartDays"));
  auto* axisX = new QDateTimeAxis;
  axisX->setTitleText(QText("AxisDay"));
  axisX->setFormat(QStringLiteral("dd.MM"));
  // Milliseconds since 1970 are far below the limit of whole numbers a double holds exactly, so
  // the casts lose nothing.
  axisX->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(data.FirstX)),
                  QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(data.LastX)));
  axisX->setTickCount(data.TickCount);
  auto* axisLesson = NewValueAxis(QText("AxisLesson"), 0, data.MaxLesson + 1);
  UseWholeNumbers(axisLesson);
  // Leaves 10 above the fastest speed: 45 gives 55 before the rounding to nice numbers. With no
  // days the axis still runs to 10.
  auto* axisSpeed = NewValueAxis(QText("AxisSpeed"), 0, std::max(10, data.MaxSpeed + 10));
  UseWholeNumbers(axisSpeed);
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisLesson, Qt::AlignLeft);
  chart->addAxis(axisSpeed, Qt::AlignRight);

  SeriesDayLesson = new QLineSeries;
  SeriesDayLesson->setName(QText("SeriesLesson"));
  SetPoints(SeriesDayLesson, data.Lesson);
  SeriesCharSpeed = new QLineSeries;
  SeriesCharSpeed->setName(QText("SeriesCharSpeed"));
  SetPoints(SeriesCharSpeed, data.CharSpeed);
  SeriesOverallSpeed = new QLineSeries;
  SeriesOverallSpeed->setName(QText("SeriesOverallSpeed"));
  SetPoints(SeriesOverallSpeed, data.OverallSpeed);
  for (QLineSeries* series : {SeriesDayLesson, SeriesCharSpeed, SeriesOverallSpeed}) {
    // A single day makes no line, so its dot is all there is to see.
    series->setPointsVisible(true);
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(series == SeriesDayLesson ? axisLesson : axisSpeed);
  }
  ChartDays->setAccessibleDescription(
      QStringLiteral("%1: %2").arg(QText("AxisDay")).arg(Days.size()));
}

void TFormProgress::ShowSigns(const std::vector<TSignErrorRate>& Rates) {
  const std::vector<TSignCell> cells = SignGrid(FOptions.OrderSigns, Rates);
  const int count = static_cast<int>(cells.size());
  // Rounds up to whole rows: 41 signs need 5 and none need 0. It has to come before setItem, which
  // needs the cell to exist.
  GridSigns->setRowCount((count + GridColumns - 1) / GridColumns);
  QFont font = GridSigns->font();
  font.setPointSize(font.pointSize() + 3);
  font.setBold(true);
  for (int k = 0; k < count; ++k) {
    const TSignCell& cell = cells[k];
    auto* item = new QTableWidgetItem(OemToDisplayQString(std::string(1, char(cell.Sign))));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(font);
    item->setBackground(ToQColor(ErrorBandColor(cell.Band)));
    // Fixed to black because the band colours are fixed too; a dark theme's light text would be
    // hard to read on them.
    item->setForeground(QColor(Qt::black));
    // The templates go in as ANSI through Text, since SignCellHint does the conversion itself.
    const QString hint = SignCellHint(cell, Text("SignTried"), Text("SignUntried"));
    item->setToolTip(hint);
    // What the mouse shows on hover, a screen reader reads for the focused cell.
    item->setData(Qt::AccessibleTextRole, hint);
    // Fills row by row: the sign at index 23 goes to row 2, column 3. The table owns the item from
    // here.
    GridSigns->setItem(k / GridColumns, k % GridColumns, item);
  }
  // The free cells of the last row take no focus.
  for (int k = count; k < GridSigns->rowCount() * GridColumns; ++k) {
    auto* item = new QTableWidgetItem;
    // Without flags a cell can be neither selected nor reached with the arrows.
    item->setFlags(Qt::NoItemFlags);
    GridSigns->setItem(k / GridColumns, k % GridColumns, item);
  }
}

void TFormProgress::ShowConfusions(const std::vector<TConfusion>& Confusions) {
  ListConfusions->clear();
  for (const TConfusion& confusion : Confusions)
    ListConfusions->addItem(ConfusionText(confusion, Text("Confusion")));
  // A line of text in place of an empty list, so that there is something to read there.
  if (Confusions.empty())
    ListConfusions->addItem(QText("NoConfusions"));
}

void TFormProgress::ShowStoreError(const EStoreError& Error) {
  ModalUI().ErrorBox(this, Application().Title, FStoreTexts.Message(Error.Problem()));
}

// Content runs only once a path has been chosen, so a cancelled dialog costs no reading. It also
// finishes before the file is touched, so a store error leaves an existing file as it was.
void TFormProgress::SaveFile(const char* TitleKey, const char* FilterKey, const char* Extension,
                             const std::function<QByteArray()>& Content) {
  TFileDialogOptions options;
  options.Title = Text(TitleKey);
  options.Filter = Text(FilterKey);
  std::string path;
  if (!ModalUI().SaveFileDialog(this, options, path))
    return;
  // Only the file's name is examined, so a dot in a folder's name does not count: "anna" becomes
  // "anna.csv", while "anna.txt" is left alone.
  if (!QFileInfo(AnsiToQString(path)).fileName().contains('.'))
    path += Extension;
  QByteArray bytes;
  try {
    bytes = Content();
  } catch (const EStoreError& e) {
    ShowStoreError(e);
    return;
  }
  // The exception object is made only for its message and is not thrown.
  if (!ReplaceFileContent(AnsiToQString(path), bytes))
    ModalUI().ErrorBox(this, Application().Title, EFCreateError(path).what());
}

// Asks the store anew at the click and does not use the records the charts were drawn from.
void TFormProgress::ButtonHistoryCsvClick() {
  SaveFile("HistoryTitle", "CsvFilter", ".csv",
           [this] { return QByteArray::fromStdString(FStore.HistoryCsv(FTraineeId)); });
}

void TFormProgress::ButtonSignCountsCsvClick() {
  SaveFile("SignCountsTitle", "CsvFilter", ".csv",
           [this] { return QByteArray::fromStdString(FStore.SignCountsCsv(FTraineeId)); });
}

// The panel is drawn as it stands, so the picture's size follows the window's. The buffer writes
// straight into the byte array that is returned.
void TFormProgress::ButtonChartsPngClick() {
  SaveFile("ChartsTitle", "PngFilter", ".png", [this] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PanelCharts->grab().save(&buffer, "PNG");
    return bytes;
  });
}
