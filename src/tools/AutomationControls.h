#pragma once
// The controls of the generator/analyser window that Qt lacks in the form the window needs:
// edits that hold radiogram bytes (OEM) and show them as the documents do, a spin edit without
// limits whose value is the number in its text, the symbol grid with its header as row 0, and
// the hatched area behind the grid.
#include "Color.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// OEM bytes as the editor font shows them, and back.
QString OemDisplay(const std::string& Oem);
std::string DisplayToOem(const QString& Text);

// A typed character (ANSI, 13 for Enter) on its way into a control; set to 0 to discard it.
using TCharKeyEvent = std::function<void(QWidget* Sender, char& Key)>;

// A one-line edit of OEM bytes. Typed characters pass OnKeyPress before they are inserted; the
// clipboard's bytes go in and out unconverted, as the documents' memo does.
class TOemEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TOemEdit(QWidget* Parent);
  std::string OemText() const;
  void SetOemText(const std::string& Oem);
  TCharKeyEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

private:
  void CopyOem();
  void CutOem();
  void PasteOem();
};

// A multi-line edit of OEM bytes; its text has its lines joined by CR LF.
class TOemMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TOemMemo(QWidget* Parent);
  std::string OemText() const;
  void SetOemText(const std::string& Oem);
  void SetOemLines(const std::vector<std::string>& Lines);
  TCharKeyEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* Source) override;
};

// A spin edit without limits of its own: its value is the decimal number in its text, 0 for
// an empty text or one that is not a 32-bit number. The arrows step it, never below 0.
class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
public:
  explicit TSpinEdit(QWidget* Parent);
  int Value() const;
  void SetValue(int Value);
  QString Text() const;
  void SetText(const QString& Text);
  // The line edit inside, whose text is the spin edit's.
  QLineEdit* Edit() const { return lineEdit(); }
  void stepBy(int Steps) override;
  TCharKeyEvent OnKeyPress;
  std::function<void()> OnChange;

protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& Input, int& Pos) const override;
  void keyPressEvent(QKeyEvent* Event) override;
};

// A string grid of OEM cells whose row 0 is the fixed header; data rows count from 1.
class TStringGrid : public QTableWidget {
  Q_OBJECT
public:
  TStringGrid(QWidget* Parent, int ColCount);
  // Rows including the header row.
  int RowCount() const { return rowCount() + 1; }
  void SetRowCount(int Rows);
  std::string Cell(int Col, int Row) const;
  void SetCell(int Col, int Row, const std::string& Oem);
  // The selected row (0 when none); selecting a row fires OnSelectCell.
  int Row() const { return currentRow() + 1; }
  void SetRow(int Row);
  void SetRowHeight(int Height);
  std::function<void(int ACol, int ARow)> OnSelectCell;
};

// An area hatched with a diagonal cross in a colour.
class THatchShape : public QWidget {
  Q_OBJECT
public:
  THatchShape(QWidget* Parent, TColor Color);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TColor FColor;
};

// The ANSI byte of a typed character: 13 for Enter, 0 for a key that types no character.
char TypedAnsiChar(const QKeyEvent* Event);
