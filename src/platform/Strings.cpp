/*
 * Keeps the lines in a vector and follows each edit with a journal entry and a notification.
 * Changed comes last, so a handler sees lines and journal already in step. UnchangedSince later
 * combines the entries to tell a caller which lines at both ends it need not look at again.
 */
#include "Strings.h"

#include "Errors.h"

#include <algorithm>

const std::string& TStrings::Get(int Index) const {
  CheckIndex(Index, Count() - 1);
  return FItems[static_cast<size_t>(Index)];
}

void TStrings::Put(int Index, const std::string& S) {
  CheckIndex(Index, Count() - 1);
  FItems[static_cast<size_t>(Index)] = S;
  Record(Index, Count() - 1 - Index);
  Changed();
}

void TStrings::Insert(int Index, const std::string& S) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, S);
  // Count already includes the new line: inserting at 3 into 10 lines records 11 - 1 - 3 = 7
  // untouched lines behind it.
  Record(Index, Count() - 1 - Index);
  Changed();
}

void TStrings::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
  Record(Index, Count() - Index);
  Changed();
}

void TStrings::DeleteRange(int Index, int Count) {
  if (Count <= 0)
    return;
  CheckIndex(Index, this->Count() - 1);
  CheckIndex(Index + Count - 1, this->Count() - 1);
  FItems.erase(FItems.begin() + Index, FItems.begin() + Index + Count);
  Record(Index, this->Count() - Index);
  Changed();
}

void TStrings::InsertRange(int Index, const std::vector<std::string>& Items) {
  if (Items.empty())
    return;
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, Items.begin(), Items.end());
  Record(Index, Count() - Index - static_cast<int>(Items.size()));
  Changed();
}

int TStrings::Add(const std::string& S) {
  FItems.push_back(S);
  Record(Count() - 1, 0);
  Changed();
  return Count() - 1;
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this)
    return;
  FItems = Source.FItems;
  RecordWhole();
  Changed();
}

void TStrings::Clear() {
  if (FItems.empty())
    return;
  FItems.clear();
  RecordWhole();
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
  // Built aside, so Value may even be one of this list's own lines. "a\r\n\r\nb\r" gives "a", ""
  // and "b"; empty text gives no lines.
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
  RecordWhole();
  Changed();
}

void TStrings::BeginUpdate() {
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0)
    return;
  if (--FUpdateCount == 0 && FChangedWhileUpdating) {
    // Cleared before notifying, since the handler may open and close an update of its own.
    FChangedWhileUpdating = false;
    Changed();
  }
}

// Enough for the edits of one keystroke or one undo many times over.
constexpr size_t JournalLength = 64;

void TStrings::Record(int Index, int Tail) {
  // Dropping the oldest entry moves the start along, so FJournalStart plus the journal's size
  // stays equal to FChangeCount.
  if (FJournal.size() == JournalLength) {
    FJournal.erase(FJournal.begin());
    ++FJournalStart;
  }
  FJournal.push_back(TChange{Index, Tail});
  ++FChangeCount;
}

void TStrings::RecordWhole() {
  FJournal.clear();
  ++FChangeCount;
  FJournalStart = FChangeCount;
}

bool TStrings::UnchangedSince(uint64_t Since, int& Head, int& Tail) const {
  Head = 0;
  Tail = 0;
  if (Since < FJournalStart || Since > FChangeCount)
    return false;
  Head = Count();
  Tail = Count();
  // The smallest values hold across all the changes: entries (3, 7) and (8, 2) give Head 3 and
  // Tail 2. With no change since, both stay at Count and overlap.
  for (size_t i = static_cast<size_t>(Since - FJournalStart); i < FJournal.size(); ++i) {
    Head = std::min(Head, FJournal[i].Index);
    Tail = std::min(Tail, FJournal[i].Tail);
  }
  return true;
}

void TStrings::Changed() {
  if (FUpdateCount > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  if (OnChange)
    OnChange(this);
}

// Limit is inclusive: Insert passes Count to allow appending, and an empty list's Limit of -1
// rejects every index.
void TStrings::CheckIndex(int Index, int Limit) const {
  if (Index < 0 || Index > Limit)
    throw EListError(Index);
}
