#pragma once
// The 8-bit plain-text clipboard. Bytes cross to and from the system's Unicode clipboard as the
// ANSI code page. While the program is active the text it puts there is OEM: other programs are
// then offered it as ANSI, as the conversion on leaving the program will make it, and the program
// gets back the bytes it put there.
#include <memory>
#include <string>

class TClipboard {
public:
  virtual ~TClipboard() = default;
  // Whether the clipboard offers text (an empty text counts as text).
  virtual bool HasText() const = 0;
  // Whether that text is not empty; known without reading the clipboard again.
  virtual bool TextIsNotEmpty() const = 0;
  // The text as ANSI bytes; empty when there is none. Raises EClipboardException when the
  // clipboard cannot be opened.
  virtual std::string GetAsText() = 0;
  // Replaces the whole content (all other formats are gone) by the text.
  virtual void SetAsText(const std::string& Text) = 0;

  // Whether the text the program puts on the clipboard from now on is in the OEM code page.
  void SetHoldsOem(bool Oem) { FHoldsOem = Oem; }
  bool HoldsOem() const { return FHoldsOem; }

private:
  bool FHoldsOem = false;
};

// The clipboard the program uses: the system's, unless a test put another in its place.
TClipboard& Clipboard();
// Replaces the clipboard for tests; nullptr restores the system clipboard. Not owned.
void SetClipboard(TClipboard* Replacement);

// A clipboard in memory for unit tests.
class TMemoryClipboard : public TClipboard {
public:
  bool HasText() const override { return FHasText; }
  bool TextIsNotEmpty() const override { return FHasText && !FText.empty(); }
  std::string GetAsText() override;
  void SetAsText(const std::string& Text) override;
  // Puts something that is not text (a picture) on the clipboard.
  void SetNonText();
  // Makes the next operations fail as a clipboard held open by another program.
  bool FailOpen = false;
  int WriteCount = 0;

private:
  bool FHasText = false;
  std::string FText;
};
