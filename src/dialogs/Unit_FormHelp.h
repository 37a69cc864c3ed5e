#pragma once
// The help window: the user manual's HTML pages in a text browser, with its contents page,
// back and forward through the pages seen, and a search in the page shown.
#include <QMainWindow>
#include <QStringList>

#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolBar;

// The contents pages of the manual the help window may show, best first: the language's
// (manual/<Locale>/index.html, then its language part alone), then the built-in Russian one.
QStringList ManualCandidates(const std::string& ExeDir, const std::string& Locale);

class TFormHelp : public QMainWindow {
  Q_OBJECT
public:
  // Restores its placement from section FormHelp; its texts come from that section of the
  // language file.
  explicit TFormHelp(QWidget* Parent = nullptr);
  // Stores the placement back; run once at exit.
  void FormDestroy();
  void InitLanguage(const std::string& FileName);

  // Shows the window on the contents page at ContentsFile, a fresh history behind it.
  void ShowContents(const QString& ContentsFile);
  // Selects the next (or previous) place of the search text in the page, going round at its
  // end; false when the page does not hold it.
  bool FindInPage(bool Backward = false);

  QTextBrowser* Browser = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* ActionContents = nullptr;
  QAction* ActionBack = nullptr;
  QAction* ActionForward = nullptr;
  QLabel* LabelFind = nullptr;
  QLineEdit* EditFind = nullptr;
  QAction* ActionFindNext = nullptr;
  QAction* ActionFindPrevious = nullptr;

private:
  void UpdateCaption();
  void MarkFound(bool Found);
  QString FCaption;
};
