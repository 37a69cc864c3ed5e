#include "Strings.h"

#include "Errors.h"

const std::string& TStrings::Get(int Index) const {
  CheckIndex(Index, Count() - 1);
  return FItems[static_cast<size_t>(Index)];
}

void TStrings::Put(int Index, const std::string& S) {
  CheckIndex(Index, Count() - 1);
  FItems[static_cast<size_t>(Index)] = S;
  Changed();
}

void TStrings::Insert(int Index, const std::string& S) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, S);
  Changed();
}

void TStrings::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
  Changed();
}

int TStrings::Add(const std::string& S) {
  FItems.push_back(S);
  Changed();
  return Count() - 1;
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this)
    return;
  FItems = Source.FItems;
  Changed();
}

void TStrings::Clear() {
  if (FItems.empty())
    return;
  FItems.clear();
  Changed();
}

std::string TStrings::GetText() const {
  size_t size = 0;
  for (const auto& s : FItems)
    size += s.size() + 2;
  std::string result;
  result.reserve(size);
  for (const auto& s : FItems) {
    result += s;
    result += "\r\n";
  }
  return result;
}

void TStrings::SetText(const std::string& Value) {
  std::vector<std::string> items;
  size_t start = 0;
  const size_t n = Value.size();
  while (start < n) {
    size_t end = start;
    while (end < n && Value[end] != '\r' && Value[end] != '\n')
      ++end;
    items.emplace_back(Value, start, end - start);
    if (end < n && Value[end] == '\r') {
      ++end;
      if (end < n && Value[end] == '\n')
        ++end;
    } else if (end < n) {
      ++end;
    }
    start = end;
  }
  FItems.swap(items);
  Changed();
}

void TStrings::BeginUpdate() { ++FUpdateCount; }

void TStrings::EndUpdate() {
  if (FUpdateCount == 0)
    return;
  if (--FUpdateCount == 0 && FChangedWhileUpdating) {
    FChangedWhileUpdating = false;
    Changed();
  }
}

void TStrings::Changed() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  if (OnChange)
    OnChange(this);
}

void TStrings::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index > Limit)
    throw EListError(Index);
}
