#pragma once
// The About box: a modal box with a picture and a read-only text of credits.
#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormAbout : public QDialog {
  Q_OBJECT
public:
  // Restores its placement from section FormAbout of the settings file.
  explicit TFormAbout(QWidget* Parent = nullptr);
  // Stores the placement back; run once at exit.
  void FormDestroy();
  // Its texts come from section FormAbout of the language file.
  void InitLanguage(const std::string& FileName);

  QLabel* ImageAbout = nullptr;
  QLabel* LabelTitle = nullptr;
  QPlainTextEdit* MemoCredits = nullptr;
  QPushButton* ButtonOk = nullptr;
};
