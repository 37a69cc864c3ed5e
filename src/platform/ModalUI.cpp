#include "ModalUI.h"

#include "CodePages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QWindow>

#include <algorithm>

#include <cmath>

// The filter "Text|*.txt;*.doc|All|*.*" in Qt's form: "Text (*.txt *.doc)", "All (*)".
QStringList QtNameFilters(const std::string& Filter) {
  const QStringList parts = AnsiToQString(Filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      // Qt's "*.*" would skip the files without an extension.
      if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    }
    QString display = parts[i].trimmed();
    // A display text that already shows its patterns ("Text (*.txt)") gets them only once.
    const QString shown = QStringLiteral("(") + parts[i + 1].trimmed() + QStringLiteral(")");
    if (display.endsWith(shown))
      display.chop(shown.size());
    filters << display.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QStringLiteral(")");
  }
  return filters;
}

void SetDialogBorder(QWidget* Dialog) {
  Dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

namespace {

// A modal window is taken into the stay-on-top layer just before it is mapped, whoever shows
// it (the dialogs of this service, the toolkit's own boxes, progress dialogs), and leaves it
// when it is hidden, so that a window kept for later goes back to its own flags.
class TModalAbove : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* window = qobject_cast<QWidget*>(Watched);
    if (!window || !window->isWindow())
      return false;
    if (Event->type() == QEvent::Show && window->isModal() &&
        !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      window->setProperty(RaisedProperty, true);
      SetAbove(window, true);
    } else if (Event->type() == QEvent::Hide && window->property(RaisedProperty).toBool()) {
      window->setProperty(RaisedProperty, QVariant());
      SetAbove(window, false);
    }
    return false;
  }

private:
  static constexpr const char* RaisedProperty = "tumbelModalAbove";

  // The widget is already being shown: its flags change without recreating its native window,
  // which the window manager reads when the window is mapped.
  static void SetAbove(QWidget* Window, bool Above) {
    Window->overrideWindowFlags(Window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, Above));
    if (QWindow* native = Window->windowHandle())
      native->setFlags(Window->windowFlags());
  }
};

} // namespace

void KeepModalWindowsAbove() {
  static QPointer<TModalAbove> filter;
  if (filter || !QCoreApplication::instance())
    return;
  filter = new TModalAbove(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

namespace {

// The error and information boxes copy their message with Ctrl+C, as the desktop's message
// boxes do, so a user can paste an error into a report.
class TErrorMessageBox : public QMessageBox {
public:
  TErrorMessageBox(const QString& Title, const QString& Text, QWidget* Parent,
                   QMessageBox::Icon Kind = QMessageBox::Critical)
      : QMessageBox(Kind, Title, Text, QMessageBox::Ok, Parent) {
    SetDialogBorder(this);
  }

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(text());
      return;
    }
    QMessageBox::keyPressEvent(Event);
  }
};

// The file list's sizes and dates in the interface's language: the toolkit's own list formats
// them in the system's, whatever language its other texts speak.
class TFileListInOurLanguage : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& Index, int Role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (Role != Qt::DisplayRole || !files ||
        (Index.column() != SizeColumn && Index.column() != DateColumn))
      return QIdentityProxyModel::data(Index, Role);
    const QFileInfo info = files->fileInfo(mapToSource(Index));
    if (Index.column() == DateColumn)
      return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    if (!info.isFile())
      return QIdentityProxyModel::data(Index, Role);
    return QLocale().formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat);
  }

private:
  static constexpr int SizeColumn = 1;
  static constexpr int DateColumn = 3;
};

// The file list's size, type and date columns as wide as their contents, the name taking the
// rest, and the dialog wide enough for a name of some length beside them.
void ShowAllColumns(QFileDialog& Dialog) {
  auto* list = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list)
    return;
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  const QFontMetrics metrics(Dialog.font());
  const QString sample =
      QLocale().toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59)), QLocale::ShortFormat);
  const int width = metrics.horizontalAdvance(QString(40, QLatin1Char('x'))) + // name
                    metrics.horizontalAdvance(QString(10, QLatin1Char('0'))) + // size
                    metrics.horizontalAdvance(QString(24, QLatin1Char('x'))) + // type
                    metrics.horizontalAdvance(sample) + metrics.averageCharWidth() * 40;
  QSize size(std::max(Dialog.width(), width),
             std::max(Dialog.height(), metrics.lineSpacing() * 28));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableSize());
  Dialog.resize(size);
}

bool RunFileDialog(QWidget* Parent, const TFileDialogOptions& Options, bool Save,
                   std::string& FileName) {
  QFileDialog dialog(Parent, AnsiToQString(Options.Title), AnsiToQString(Options.InitialDir));
  SetDialogBorder(&dialog);
  // Qt's own dialog, so that its columns and size can be given and it speaks our language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new TFileListInOurLanguage(&dialog));
  ShowAllColumns(dialog);
  dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Any name may be typed, also in the open dialog: a file that cannot be opened is the
  // program's error to report.
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = QtNameFilters(Options.Filter);
  if (!filters.isEmpty())
    dialog.setNameFilters(filters);
  if (!Options.FileName.empty())
    dialog.selectFile(AnsiToQString(Options.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  FileName = QStringToAnsi(QDir::toNativeSeparators(dialog.selectedFiles().first()));
  if (Options.ChosenFilter)
    *Options.ChosenFilter =
        std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
  return true;
}

// Qt's font dialog takes the first style of a family whose regular style is not called
// "Normal" or "Regular" (DejaVu's "Book"): name the style, so that OK keeps the font as it was.
void NameStyle(QFont& Font) {
  const QString family = QFontInfo(Font).family();
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont candidate = QFontDatabase::font(family, style, 12);
    // Oblique counts as italic, as it does for TFont.
    if (candidate.bold() == Font.bold() &&
        (candidate.style() != QFont::StyleNormal) == Font.italic()) {
      Font.setFamily(family);
      Font.setStyleName(style);
      return;
    }
  }
}

QIcon Swatch(TColor Color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(ToQColor(Color));
  return QIcon(pixmap);
}

bool PickColor(QWidget* Parent, TColor& Color) {
  QColorDialog dialog(ToQColor(Color), Parent);
  SetDialogBorder(&dialog);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  Color = FromQColor(dialog.selectedColor());
  return true;
}

class TQtModalUI : public TModalUI {
public:
  bool OpenFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                      std::string& FileName) override {
    return RunFileDialog(Parent, Options, false, FileName);
  }

  bool SaveFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                      std::string& FileName) override {
    return RunFileDialog(Parent, Options, true, FileName);
  }

  bool FontDialog(QWidget* Parent, TFont& Font) override {
    QFont initial = Font.ToQFont();
    initial.setPointSize(Font.Size() > 0 ? Font.Size() : 1);
    NameStyle(initial);
    QFontDialog dialog(initial, Parent);
    SetDialogBorder(&dialog);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Qt's font dialog has no colour: the effects part gets a colour button of ours.
    TColor color = Font.Color();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      auto* colorButton = new QPushButton(Swatch(color), QStringLiteral("Цвет..."));
      buttons->addButton(colorButton, QDialogButtonBox::ActionRole);
      QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&color, &dialog, colorButton] {
        if (PickColor(&dialog, color))
          colorButton->setIcon(Swatch(color));
      });
    }
    if (dialog.exec() != QDialog::Accepted)
      return false;
    const QFont chosen = dialog.selectedFont();
    Font.SetName(QStringToAnsi(chosen.family()));
    Font.SetSize(static_cast<int>(std::lround(chosen.pointSizeF())));
    Font.SetStyle((chosen.bold() ? fsBold : 0u) | (chosen.italic() ? fsItalic : 0u) |
                  (chosen.underline() ? fsUnderline : 0u) |
                  (chosen.strikeOut() ? fsStrikeOut : 0u));
    Font.SetColor(color);
    return true;
  }

  bool ColorDialog(QWidget* Parent, TColor& Color) override { return PickColor(Parent, Color); }

  TMsgResult WarningYesNoCancel(QWidget* Parent, const std::string& Title, const std::string& Text,
                                const std::string& YesCaption, const std::string& NoCaption,
                                const std::string& CancelCaption) override {
    QMessageBox box(QMessageBox::Warning, AnsiToQString(Title), AnsiToQString(Text),
                    QMessageBox::NoButton, Parent);
    SetDialogBorder(&box);
    QPushButton* yes = box.addButton(AnsiToQString(YesCaption), QMessageBox::YesRole);
    QPushButton* no = box.addButton(AnsiToQString(NoCaption), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(AnsiToQString(CancelCaption), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      label->setAlignment(Qt::AlignCenter);
    box.exec();
    if (box.clickedButton() == yes)
      return TMsgResult::Yes;
    if (box.clickedButton() == no)
      return TMsgResult::No;
    return TMsgResult::Cancel;
  }

  void ErrorBox(QWidget* Parent, const std::string& Title, const std::string& Text) override {
    TErrorMessageBox box(AnsiToQString(Title), AnsiToQString(Text), Parent);
    box.exec();
  }

  void InfoBox(QWidget* Parent, const std::string& Title, const std::string& Text) override {
    TErrorMessageBox box(AnsiToQString(Title), AnsiToQString(Text), Parent,
                         QMessageBox::Information);
    box.exec();
  }

  bool PrintDialog(QWidget* Parent, QPrinter& Printer) override {
    QPrintDialog dialog(&Printer, Parent);
    SetDialogBorder(&dialog);
    return dialog.exec() == QDialog::Accepted;
  }

  void PrintPreview(QWidget* Parent, QPrinter& Printer,
                    const std::function<void(QPrinter&)>& Paint) override {
    QPrintPreviewDialog preview(&Printer, Parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&Paint](QPrinter* Target) { Paint(*Target); });
    preview.exec();
  }

  void ShowModal(QWidget* Window) override {
    if (auto* dialog = qobject_cast<QDialog*>(Window)) {
      dialog->exec();
      return;
    }
    // A plain window: modal for the whole application until it is hidden or destroyed.
    QPointer<QWidget> window(Window);
    const Qt::WindowModality modality = Window->windowModality();
    Window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    TModalCloseWatch watch(loop);
    Window->installEventFilter(&watch);
    QObject::connect(Window, &QObject::destroyed, &loop, &QEventLoop::quit);
    Window->show();
    loop.exec();
    if (window) {
      window->removeEventFilter(&watch);
      window->setWindowModality(modality);
    }
  }

  void Beep() override { QApplication::beep(); }

private:
  class TModalCloseWatch : public QObject {
  public:
    explicit TModalCloseWatch(QEventLoop& Loop) : FLoop(Loop) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
      if (Event->type() == QEvent::Hide)
        FLoop.quit();
      return QObject::eventFilter(Watched, Event);
    }

  private:
    QEventLoop& FLoop;
  };
};

TModalUI* gReplacement = nullptr;

} // namespace

TModalUI& ModalUI() {
  if (gReplacement)
    return *gReplacement;
  static TQtModalUI real;
  return real;
}

void SetModalUI(TModalUI* Replacement) {
  gReplacement = Replacement;
}
