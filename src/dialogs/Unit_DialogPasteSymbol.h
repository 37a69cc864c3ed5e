#pragma once
// The paste-symbol window: every character of codes 32..255 in the radiogram font, inserted by
// its code into the control that last had the focus in the window activated last.
#include <QDialog>
#include <QListWidget>

#include <string>

class QAction;
class QLabel;
class QPushButton;
class QWidget;

// The list of symbols, in columns that are filled from top to bottom; Columns of them share
// the list's width.
class TSymbolListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TSymbolListBox(QWidget* Parent);
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  // The index of the item at a point of the list's client area, or -1 when none lies there.
  int ItemAtPos(const QPoint& Pos) const;

protected:
  void resizeEvent(QResizeEvent* Event) override;
  // A click on no item, or with Ctrl on the chosen one, keeps the choice.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                       const QEvent* Event) const override;

private:
  void UpdateGrid();
  int FColumns = 1;
};

class TDialogPasteSymbol : public QDialog {
  Q_OBJECT
public:
  // Creation runs FormCreate: placement, texts, the list and its font.
  explicit TDialogPasteSymbol(QWidget* Parent = nullptr);
  // Runs FormDestroy: the placement goes to the settings file.
  ~TDialogPasteSymbol() override;

  void InitLanguage(const std::string& FileName);
  // The list takes the name and size of the settings dialog's radiogram font.
  void UpdateFonts();

  void FormResize();
  void ListBoxOfSymbolsClick();
  void ListBoxOfSymbolsMouseUp(int X, int Y);
  void ListBoxOfSymbolsDblClick();
  void ButtonPasteClick();
  void ButtonCloseClick();
  void CloseWindowExecute();

  TSymbolListBox* ListBoxOfSymbols = nullptr;
  QLabel* LabelSymbolIndex = nullptr;
  QPushButton* ButtonPaste = nullptr;
  QPushButton* ButtonClose = nullptr;
  QAction* CloseWindow = nullptr;
  int MouseUpItem = 0;

  bool eventFilter(QObject* Watched, QEvent* Event) override;

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void FormCreate();
  void FormDestroy();
  void CreateComponents();
  void FillSymbols();
};

// Puts one character into a control as typed there: a single-line or plain multi-line edit gets
// its selection replaced, a colour memo inserts it; any other control is left alone. The byte
// goes in unchanged; an edit shows it as the radiogram font does. False when nothing was done.
bool PasteSymbolInto(QWidget* Control, unsigned char Code);

// The paste-symbol window of the running program; none before it is created.
TDialogPasteSymbol* DialogPasteSymbol();
