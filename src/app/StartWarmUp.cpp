#include "StartWarmUp.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>

#include <dlfcn.h>

namespace {

// The toolkit reads the fonts through fontconfig, which reads its configuration and its caches
// the first time it is asked; asked first here, it has them when the toolkit asks. Found by name
// in what the program has loaded already, so that a toolkit built without it is left alone.
void LoadFontConfiguration() {
  using TFcInit = int (*)();
  if (auto init = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit")))
    init();
}

// A picture whose format must be told from its contents is shown to every image format plug-in
// in turn, which loads them all; the toolkit reads its own icons so, the toolbars' extension
// button's among them.
void LoadImagePlugins() {
  QFile file(QStringLiteral(":/images/tumbel-16.png"));
  if (!file.open(QIODevice::ReadOnly))
    return;
  QBuffer contents;
  contents.setData(file.readAll());
  QImageReader(&contents).format();
}

// The first text measured reads every installed font and looks up the faces that stand in for
// the interface font's missing letters, Cyrillic ones included; both are kept for every thread.
void LoadFonts() {
  QFontDatabase::families();
  QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("Aa\u0410\u044f"));
}

} // namespace

TStartWarmUp::TStartWarmUp() : FThread(LoadFontConfiguration) {}

void TStartWarmUp::ApplicationMade() {
  FThread = std::thread([configuration = std::move(FThread)]() mutable {
    LoadImagePlugins();
    configuration.join();
    LoadFonts();
  });
}

void TStartWarmUp::Wait() {
  if (FThread.joinable())
    FThread.join();
}
