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

  // The program's own text comes back as the bytes it put there, whatever other programs are
  // offered.
  std::string GetAsText() override {
    const QClipboard* clipboard = SystemClipboard();
    if (const QMimeData* data = clipboard->mimeData()) {
      const QVariant own = data->property(kOwnBytes);
      if (own.isValid()) {
        const QByteArray bytes = own.toByteArray();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
      }
    }
    return QStringToAnsi(clipboard->text());
  }

  void SetAsText(const std::string& Text) override {
    auto* data = new QMimeData;
    data->setText(AnsiToQString(HoldsOem() ? OemToAnsi(Text) : Text));
    // A property of the object is seen only in this program, and goes with the object when
    // another program takes the clipboard.
    data->setProperty(kOwnBytes, QByteArray(Text.data(), static_cast<qsizetype>(Text.size())));
    SystemClipboard()->setMimeData(data);
    FHasText = true;
    FTextIsNotEmpty = !Text.empty();
  }

private:
  static constexpr const char* kOwnBytes = "TumbelBytes";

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
