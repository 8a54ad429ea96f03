#pragma once
// Node family of the recent-chat list: the root and its entries.

class LatelyListBase {
public:
    explicit LatelyListBase(bool root) : isRoot(root) {}
    virtual ~LatelyListBase() = default;

    const bool isRoot;
};
