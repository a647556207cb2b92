#pragma once
// The names of a book's records, kept to find the record holding the same person
// or company listing as an entry (the save's test, IsSameEntry): a person by both
// name fields upper-cased over their whole width, a company listing by its
// trimmed, upper-cased name. Each record keeps the bytes of its name fields and a
// hash of its key; a table leads from each hash to its records in ascending
// order, and a record found by its hash is confirmed by comparing the names
// themselves. Nothing is allocated per record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "books/rules/ContactRecord.h"

namespace exchange {

class EntryIndex {
public:
    // Forgets every record, to index a book of `records` records to which about
    // `more` may be added.
    void clear(int records, int more);
    // Records 1..size() are known.
    int size() const { return static_cast<int>(records_.size()); }
    enum class Kind : std::uint8_t { None, Person, Company };
    // What a record is found by: the kind of listing and a hash of its names.
    struct Key {
        Kind kind = Kind::None;
        std::uint64_t hash = 0;
    };
    static Key keyOf(books::RecordView r);

    // Record n (1 <= n <= size() + 1) holds `r`, whose key is `key`, from now on.
    void set(int n, books::RecordView r) { set(n, r, keyOf(r)); }
    void set(int n, books::RecordView r, const Key &key);
    // The first record holding the same person or company listing as `r`, whose
    // key is `key`, or 0.
    int find(books::RecordView r) const { return find(r, keyOf(r)); }
    int find(books::RecordView r, const Key &key) const;

    // Reading a whole book: each record added after the last in turn, then all
    // of them linked to their keys at once, before anything is found.
    void add(books::RecordView r);
    void linkAll();

    // The memory the index holds, used or not.
    std::size_t bytes() const {
        return records_.capacity() * sizeof(Record) + names_.capacity() + buckets_.capacity() * sizeof(Bucket);
    }

    // Asks for the memory that finding `key` reads, a few entries ahead of time
    // (the table is never empty).
    void prefetch(const Key &key) const { __builtin_prefetch(&buckets_[key.hash & (buckets_.size() - 1)]); }

private:
    struct Record {
        std::uint64_t hash = 0;
        int next = 0, previous = 0;  // neighbours of the same hash
        Kind kind = Kind::None;
    };
    struct Bucket {
        std::uint64_t hash = 0;  // 0: empty
        int first = 0, last = 0;
    };
    static bool sameKey(Kind kind, books::RecordView a, books::RecordView b);
    books::RecordView names(int n) const;
    Bucket *bucket(std::uint64_t hash, bool add);
    const Bucket *bucket(std::uint64_t hash) const;
    void link(int n);
    void unlink(int n);
    void grow();

    std::vector<Record> records_;                            // by record number - 1
    std::vector<char> names_;                                // each record's bytes up to its last name field
    std::vector<Bucket> buckets_ = std::vector<Bucket>(64);  // a power of two long
    int used_ = 0;
};

}  // namespace exchange
