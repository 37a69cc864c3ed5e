/*
 * Converts texts between the code pages and holds the state shared through FormMain(). A text is
 * looked up first among those SetOtherText stored, then in the built-in table, whose UTF-8
 * defaults become ANSI and, where marked, OEM. FormMain() gives the registered frame or else a
 * fallback object, so its callers need no null check.
 */
#include "FormMainShared.h"

#include "AnsiText.h"
#include "CodePages.h"

std::string ConvertToOem(const std::string& Text) { return AnsiToOem(Text); }
std::string ConvertToAnsi(const std::string& Text) { return OemToAnsi(Text); }
char ConvertCharToOem(char Ch) {
  return static_cast<char>(AnsiToOemChar(static_cast<unsigned char>(Ch)));
}

const std::vector<TOtherTextDefault>& OtherTextDefaults() {
  static const std::vector<TOtherTextDefault> defaults = {
      {"ButtonYes", "&Да", false},
      {"ButtonNo", "&Нет", false},
      {"ButtonOk", "&Готово", false},
      {"ButtonCancel", "О&тмена", false},
      {"ButtonHelp", "&Справка", false},
      {"ButtonAply", "&Применить", false},
      {"ButtonPaste", "&Вставить", false},
      {"ButtonClose", "&Закрыть", false},
      {"WarningCaption", "Внимание", false},
      {"000", "Новая радиограмма №", false},
      {"001", "<-файл неопределен->", false},
      {"002", "Открыть радиограмму", false},
      {"003", "Сохранить новую радиограмму в файл", false},
      {"004", "Сохранить радиограмму в файл", false},
      {"005", "Текст радиограммы был изменен. Сохранить изменения?", false},
      {"006", "есть изменения", false},
      {"007", "знаков в тексте:", true},
      {"008", "без разделителей:", true},
      {"009", "или в группах:", true},
      {"010", "групп в строке:", true},
      {"011", "СООТНОШЕНИЕ СИМВОЛОВ", true},
      {"012", "Выделите текст для анализа!", true},
      {"013", "№", true},
      {"014", "знак", true},
      {"015", "количество", true},
      {"016", "вес (%)", true},
      {"017", "больше на ", false},
  };
  return defaults;
}

TFormMainShared::TFormMainShared()
    : RadiogramFileFilter(AnsiText("Текстовые документы (*.txt)|*.txt")) {}

std::string TFormMainShared::OtherText(const std::string& Key) const {
  const auto found = FOtherTexts.find(Key);
  // A stored text wins even when it is empty; a key in neither place gives an empty string.
  if (found != FOtherTexts.end())
    return found->second;
  for (const auto& d : OtherTextDefaults())
    if (Key == d.Key)
      return d.Oem ? ConvertToOem(AnsiText(d.Utf8Default)) : AnsiText(d.Utf8Default);
  return std::string();
}

// OtherText returns the value unchanged, so it must already be in the code page its key calls for.
void TFormMainShared::SetOtherText(const std::string& Key, const std::string& Value) {
  FOtherTexts[Key] = Value;
}

void TFormMainShared::OemKeyPress(TObject* /*Sender*/, char& Key) {
  Key = ConvertCharToOem(Key);
}

namespace {
TFormMainShared* GFormMain = nullptr;
}

TFormMainShared* FormMain() {
  static TFormMainShared fallback;
  return GFormMain ? GFormMain : &fallback;
}

// Takes no ownership: a frame must be unregistered with nullptr before it is destroyed, or
// FormMain() would return a dangling pointer.
void SetFormMain(TFormMainShared* Frame) { GFormMain = Frame; }
