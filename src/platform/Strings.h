#pragma once
// The 8-bit string list: one byte per character, lines without their line breaks.
#include "Types.h"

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

  TNotifyEvent OnChange;

private:
  void Changed();
  void CheckIndex(int Index, int Limit) const;

  std::vector<std::string> FItems;
  int FUpdateCount = 0;
  bool FChangedWhileUpdating = false;
};

using TStringList = TStrings;
