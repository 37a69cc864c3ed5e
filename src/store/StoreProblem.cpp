/*
 * Turns a store problem into one sentence for the user. The problem's kind picks a template and
 * its reason a phrase to put in it, both looked up by key in one map of texts; the file, names and
 * versions are then filled in. The map starts with the built-in table and can be reloaded from a
 * language file, which is asked for the same keys.
 */
#include "StoreProblem.h"

#include "AnsiText.h"
#include "IniFile.h"

#include <algorithm>

namespace {

struct TStoreTextDefault {
  const char* Key;
  const char* Utf8Default;
};

// The keys must match what KindKey and ReasonKey return, since a key missing here is never loaded
// and its text comes out empty.
constexpr TStoreTextDefault StoreTextDefaults[] = {
    {"CannotOpen", "Базу данных %file% открыть нельзя: %reason%."},
    {"NotStored", "Не сохранено в базе данных %file%: %reason%."},
    {"NotRead", "Записи базы данных %file% прочитать нельзя: %reason%."},
    {"PutAside", "Файл базы данных %file% не читается или повреждён. Он переименован в %aside%, "
                 "начата новая база данных."},
    {"TooNew", "База данных %file% записана более новой версией программы (версия %version%, "
               "эта программа знает версии до %known%). В неё ничего не записано."},
    {"NameEmpty", "У обучаемого должно быть имя."},
    {"NameTaken", "Обучаемый с именем «%name%» уже есть."},
    {"NoSuchTrainee", "Обучаемого нет в базе данных %file%."},
    {"ReasonReadOnly", "папка или файл базы данных закрыты для записи"},
    {"ReasonDiskFull", "на диске нет места"},
    {"ReasonBusy", "база данных занята другой копией программы"},
    {"ReasonCorrupt", "файл базы данных повреждён"},
};

const char* KindKey(TStoreProblemKind Kind) {
  switch (Kind) {
  case TStoreProblemKind::CannotOpen:
    return "CannotOpen";
  case TStoreProblemKind::NotStored:
    return "NotStored";
  case TStoreProblemKind::NotRead:
    return "NotRead";
  case TStoreProblemKind::PutAside:
    return "PutAside";
  case TStoreProblemKind::TooNew:
    return "TooNew";
  case TStoreProblemKind::NameEmpty:
    return "NameEmpty";
  case TStoreProblemKind::NameTaken:
    return "NameTaken";
  case TStoreProblemKind::NoSuchTrainee:
    return "NoSuchTrainee";
  }
  // Reached only by a value outside the enumeration; the empty key then finds no text and the
  // message is empty.
  return "";
}

// Null means there is no fixed phrase, and Message puts the problem's Detail in place of the
// reason.
const char* ReasonKey(TStoreReason Reason) {
  switch (Reason) {
  case TStoreReason::ReadOnly:
    return "ReasonReadOnly";
  case TStoreReason::DiskFull:
    return "ReasonDiskFull";
  case TStoreReason::Busy:
    return "ReasonBusy";
  case TStoreReason::Corrupt:
    return "ReasonCorrupt";
  case TStoreReason::None:
  case TStoreReason::Other:
    break;
  }
  return nullptr;
}

// One pass over the text, so that a placeholder inside a value (a file name with "%file%" in it)
// stays as it is.
std::string Filled(const std::string& Text, const std::map<std::string, std::string>& Values) {
  std::string result;
  size_t at = 0;
  while (at < Text.size()) {
    const size_t open = Text.find('%', at);
    const size_t close = open == std::string::npos ? open : Text.find('%', open + 1);
    if (close == std::string::npos)
      break;
    const auto value = Values.find(Text.substr(open + 1, close - open - 1));
    result += Text.substr(at, open - at);
    // An unknown name keeps only its opening percent sign, and the search resumes right after it,
    // because the closing one may open a real placeholder. In "100% of %file%" the first pair
    // encloses " of "; the sign is copied, and the next pass finds "file".
    if (value == Values.end()) {
      result += '%';
      at = open + 1;
    } else {
      result += value->second;
      at = close + 1;
    }
  }
  // Adds the tail after the last placeholder, a lone percent sign included.
  return result + Text.substr(std::min(at, Text.size()));
}

} // namespace

TStoreTexts::TStoreTexts() {
  for (const TStoreTextDefault& d : StoreTextDefaults)
    FTexts[d.Key] = AnsiText(d.Utf8Default);
}

// Each text is assigned anew with the built-in one as the default, not the one held now, so a
// second language file does not fall back on the first.
void TStoreTexts::Read(const std::string& LanguageFile) {
  const TIniFile language(LanguageFile);
  for (const TStoreTextDefault& d : StoreTextDefaults)
    FTexts[d.Key] = language.ReadString("Store", d.Key, AnsiText(d.Utf8Default));
}

std::string TStoreTexts::Text(const std::string& Key) const {
  const auto found = FTexts.find(Key);
  return found == FTexts.end() ? std::string() : found->second;
}

std::string TStoreTexts::Message(const TStoreProblem& Problem) const {
  const char* reasonKey = ReasonKey(Problem.Reason);
  const std::string reason = reasonKey ? Text(reasonKey) : Problem.Detail;
  return Filled(Text(KindKey(Problem.Kind)), {{"file", Problem.File},
                                              {"aside", Problem.Aside},
                                              {"name", Problem.Name},
                                              {"reason", reason},
                                              {"version", std::to_string(Problem.Version)},
                                              {"known", std::to_string(Problem.KnownVersion)}});
}

// The message is made here from fresh built-in texts; a caller that has read a language file gets
// its wording by passing Problem() to its own TStoreTexts.
EStoreError::EStoreError(const TStoreProblem& Problem)
    : std::runtime_error(TStoreTexts().Message(Problem)), FProblem(Problem) {}
