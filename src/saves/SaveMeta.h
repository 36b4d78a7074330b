// An optional, comparable description of a save, used to choose between two saves.
#pragma once

#include <memory>

namespace Vorn::Saves {

class SaveMeta;

struct CompareResult {
    bool AreEqual = false;
    // The better of the two metas; null only when both were null.
    std::shared_ptr<const SaveMeta> BestOne;
};

class SaveMeta : public std::enable_shared_from_this<SaveMeta> {
public:
    virtual ~SaveMeta() = default;
    virtual bool IsEqualTo(const std::shared_ptr<const SaveMeta>& meta) const = 0;
    virtual CompareResult CompareTo(const std::shared_ptr<const SaveMeta>& meta) const = 0;
};

// A meta that compares only with metas of its own kind: any other meta (or none) is never
// equal to it, and it wins the comparison against them. Derived classes compare two values of
// their own kind.
template <class TSelf>
class TypedSaveMeta : public SaveMeta {
public:
    bool IsEqualTo(const std::shared_ptr<const SaveMeta>& meta) const final {
        const auto* other = dynamic_cast<const TSelf*>(meta.get());
        return other != nullptr && IsEqualTo(*other);
    }

    CompareResult CompareTo(const std::shared_ptr<const SaveMeta>& meta) const final {
        const auto* other = dynamic_cast<const TSelf*>(meta.get());
        if (other == nullptr) return {false, shared_from_this()};
        if (IsEqualTo(*other)) return {true, shared_from_this()};
        return {false, IsBetterThan(*other) ? shared_from_this() : meta};
    }

protected:
    virtual bool IsEqualTo(const TSelf& other) const = 0;
    virtual bool IsBetterThan(const TSelf& other) const = 0;
};

}  // namespace Vorn::Saves
