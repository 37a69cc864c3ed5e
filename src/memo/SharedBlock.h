#pragma once
// A shared pointer to a block of lines or rows, for the one thread the memo lives in. Layouts and
// copies of the text hold a pointer per block and copy them all at every keystroke: a plain count
// costs a fraction of the atomic one of std::shared_ptr.
#include <utility>

template <class T> class TSharedBlock {
public:
  TSharedBlock() = default;
  template <class... TArgs> static TSharedBlock Make(TArgs&&... Args) {
    TSharedBlock block;
    block.FNode = new TNode{1, T{std::forward<TArgs>(Args)...}};
    return block;
  }
  TSharedBlock(const TSharedBlock& Other) noexcept : FNode(Other.FNode) {
    if (FNode != nullptr)
      ++FNode->Count;
  }
  TSharedBlock(TSharedBlock&& Other) noexcept : FNode(std::exchange(Other.FNode, nullptr)) {}
  TSharedBlock& operator=(TSharedBlock Other) noexcept {
    std::swap(FNode, Other.FNode);
    return *this;
  }
  ~TSharedBlock() {
    if (FNode != nullptr && --FNode->Count == 0)
      delete FNode;
  }

  T& operator*() const { return FNode->Value; }
  T* operator->() const { return &FNode->Value; }
  // Whether another pointer holds the block too.
  bool Shared() const { return FNode != nullptr && FNode->Count > 1; }
  bool operator==(const TSharedBlock& Other) const { return FNode == Other.FNode; }
  bool operator!=(const TSharedBlock& Other) const { return FNode != Other.FNode; }

private:
  struct TNode {
    long Count;
    T Value;
  };
  TNode* FNode = nullptr;
};
