#include "Clipboard.h"

#include "CodePages.h"
#include "Errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* SystemClipboard() {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (!clipboard)
    throw EClipboardException();
  return clipboard;
}

// The system's clipboard. Whether it holds text is remembered from its change notices: asking
// the X11 clipboard is a round trip to the program that owns it, too slow for every idle pass.
class TQtClipboard : public TClipboard {
public:
  TQtClipboard() {
    QClipboard* clipboard = SystemClipboard();
    Remember(clipboard);
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                     [this, clipboard] { Remember(clipboard); });
  }

  bool HasText() const override { return FHasText; }
  bool TextIsNotEmpty() const override { return FTextIsNotEmpty; }

  std::string GetAsText() override { return QStringToAnsi(SystemClipboard()->text()); }

  void SetAsText(const std::string& Text) override {
    auto* data = new QMimeData;
    data->setText(AnsiToQString(Text));
    SystemClipboard()->setMimeData(data);
    FHasText = true;
    FTextIsNotEmpty = !Text.empty();
  }

private:
  static bool OffersText(const QClipboard* Clipboard) {
    const QMimeData* data = Clipboard->mimeData();
    return data && data->hasText();
  }

  void Remember(const QClipboard* Clipboard) {
    FHasText = OffersText(Clipboard);
    FTextIsNotEmpty = FHasText && !Clipboard->text().isEmpty();
  }

  bool FHasText = false;
  bool FTextIsNotEmpty = false;
};

TClipboard* gReplacement = nullptr;

} // namespace

TClipboard& Clipboard() {
  if (gReplacement)
    return *gReplacement;
  static TQtClipboard system;
  return system;
}

void SetClipboard(TClipboard* Replacement) {
  gReplacement = Replacement;
}

std::string TMemoryClipboard::GetAsText() {
  if (FailOpen)
    throw EClipboardException();
  return FHasText ? FText : std::string();
}

void TMemoryClipboard::SetAsText(const std::string& Text) {
  if (FailOpen)
    throw EClipboardException();
  FText = Text;
  FHasText = true;
  ++WriteCount;
}

void TMemoryClipboard::SetNonText() {
  FText.clear();
  FHasText = false;
}
