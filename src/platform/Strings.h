#pragma once
// The 8-bit string list: one byte per character, lines without their line breaks.
#include "Types.h"

#include <cstdint>
#include <string>
#include <vector>

class TStrings : public TObject {
public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Index is 0-based; an index out of range raises EListError.
  const std::string& Get(int Index) const;
  const std::string& operator[](int Index) const { return Get(Index); }
  void Put(int Index, const std::string& S);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  // Deletes Count lines from Index on, as one change.
  void DeleteRange(int Index, int Count);
  // Inserts the lines of Items before Index, as one change.
  void InsertRange(int Index, const std::vector<std::string>& Items);
  int Add(const std::string& S);
  void Assign(const TStrings& Source);
  void Clear();

  // Every line followed by CR LF.
  std::string GetText() const;
  // Splits at CR LF, CR or LF; a final line break adds no empty line.
  void SetText(const std::string& Value);

  // Changes between the brackets notify once, at the closing EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  // Counts every change of the lines, also those made between the update brackets.
  uint64_t ChangeCount() const { return FChangeCount; }
  // Which lines the changes since ChangeCount was Since left alone: the first Head lines and
  // the last Tail lines are the very lines there were then. False when that is not known (too
  // many changes since, or the whole list replaced); a list compared line by line then.
  bool UnchangedSince(uint64_t Since, int& Head, int& Tail) const;

  TNotifyEvent OnChange;

private:
  // One change: the lines before Index and the last Tail lines were not touched by it.
  struct TChange {
    int Index;
    int Tail;
  };
  void Changed();
  // Index and Tail of the change just made; Whole for a change of every line.
  void Record(int Index, int Tail);
  void RecordWhole();
  void CheckIndex(int Index, int Limit) const;

  std::vector<std::string> FItems;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
  uint64_t FChangeCount = 0;
  // The latest changes, oldest first; FJournalStart is the change count before the first.
  std::vector<TChange> FJournal;
  uint64_t FJournalStart = 0;
};

using TStringList = TStrings;
