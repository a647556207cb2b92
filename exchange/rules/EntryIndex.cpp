/*
 * Keeps each record's name bytes in one flat buffer, beside a per-record key, and finds a matching
 * record through a table of hashes probed linearly. Each used bucket leads to a doubly linked
 * chain of the record numbers sharing its hash. The chain is threaded through the records' next
 * and previous fields and kept ascending, so find returns the lowest-numbered record whose names
 * compare equal. A whole book is loaded by calling add for each record and then linkAll. Later
 * changes go through set, which relinks a record only when its key changes.
 */
#include "exchange/rules/EntryIndex.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "exchange/rules/UpperText.h"

namespace exchange {

using books::Field;
using books::RecordView;

namespace {

// The name fields lie within a record's first bytes.
size_t EndOf(Field f) {
    return static_cast<size_t>(books::Spec(f).offset + books::Spec(f).width);
}
size_t NameBytes() {
    // Computed once: each record keeps this many leading bytes, enough to hold all three name
    // fields for later comparison.
    static const size_t bytes = std::max({EndOf(Field::FirstName), EndOf(Field::LastName), EndOf(Field::Company)});
    return bytes;
}

constexpr std::uint64_t kPersonSeed = 0x243F6A8885A308D3ull, kCompanySeed = 0x13198A2E03707344ull;

bool AllAre(std::string_view s, char c) {
    for (const char x : s)
        if (x != c) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    // For "  ab " the first non-blank is at 2 and the last at 3, giving "ab".
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::uint64_t Nonzero(std::uint64_t h) {
    // Zero marks both an empty bucket and a keyless record, so a hash that comes out zero becomes
    // 1.
    return h ? h : 1;
}

}  // namespace

void EntryIndex::clear(int records, int more) {
    records_.clear();
    names_.clear();
    records_.reserve(static_cast<size_t>(records) + static_cast<size_t>(more));
    names_.reserve((static_cast<size_t>(records) + static_cast<size_t>(more)) * NameBytes());
    // The table grows when more records come than the book holds.
    size_t size = 64;
    while (size < static_cast<size_t>(records) * 2) size *= 2;
    buckets_.assign(size, Bucket{});
    used_ = 0;
}

RecordView EntryIndex::names(int n) const {
    // Records are numbered from 1, so record n's names start at (n - 1) * NameBytes().
    return RecordView(names_.data() + static_cast<size_t>(n - 1) * NameBytes());
}

// A person when the last name holds more than blanks and zero bytes alone; else a
// company listing when the company holds more than blanks and is not all zero bytes.
EntryIndex::Key EntryIndex::keyOf(RecordView r) {
    const std::string_view last = r.raw(Field::LastName);
    if (!AllAre(last, '\0') && !AllAre(last, ' '))
        return {Kind::Person, Nonzero(HashUpper(r.raw(Field::FirstName), HashUpper(last, kPersonSeed)))};
    const std::string_view company = r.raw(Field::Company);
    const std::string_view trimmed = TrimBlanks(company);
    // Neither a person nor a company: a None key, which find never looks up and set never links.
    if (trimmed.empty() || AllAre(company, '\0')) return {};
    return {Kind::Company, Nonzero(HashUpper(trimmed, kCompanySeed))};
}

bool EntryIndex::sameKey(Kind kind, RecordView a, RecordView b) {
    if (kind == Kind::Person)
        return EqualUpper(a.raw(Field::LastName), b.raw(Field::LastName)) &&
               EqualUpper(a.raw(Field::FirstName), b.raw(Field::FirstName));
    // Company names are compared trimmed, while person names are compared over their whole width.
    return EqualUpper(TrimBlanks(a.raw(Field::Company)), TrimBlanks(b.raw(Field::Company)));
}

const EntryIndex::Bucket *EntryIndex::bucket(std::uint64_t hash) const {
    const size_t mask = buckets_.size() - 1;
    // Stops at the hash or at the first empty bucket; one exists while the table stays at most
    // half full.
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Bucket &b = buckets_[i];
        if (b.hash == hash) return &b;
        if (!b.hash) return nullptr;
    }
}

EntryIndex::Bucket *EntryIndex::bucket(std::uint64_t hash, bool add) {
    // Keeps used buckets at most half the table: with 64 buckets the 32nd hash still fits, and the
    // 33rd doubles the table first.
    if (add && static_cast<size_t>(used_ + 1) * 2 > buckets_.size()) grow();
    const size_t mask = buckets_.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        Bucket &b = buckets_[i];
        if (b.hash == hash) return &b;
        if (!b.hash) {
            if (!add) return nullptr;
            // Claims the empty bucket; its first and last stay 0 until link fills them.
            b.hash = hash;
            ++used_;
            return &b;
        }
    }
}

void EntryIndex::grow() {
    std::vector<Bucket> old(buckets_.size() * 2);
    old.swap(buckets_);
    used_ = 0;
    const size_t mask = buckets_.size() - 1;
    for (const Bucket &b : old) {
        if (!b.hash || !b.first) continue;  // a hash whose records all left is dropped
        size_t i = static_cast<size_t>(b.hash) & mask;
        while (buckets_[i].hash) i = (i + 1) & mask;
        // The chain ends carry over unchanged, since records link by number and not by bucket
        // position.
        buckets_[i] = b;
        ++used_;
    }
}

// Puts record n in its hash's chain, which stays in ascending order.
void EntryIndex::link(int n) {
    Record &r = records_[static_cast<size_t>(n - 1)];
    Bucket &b = *bucket(r.hash, true);
    if (!b.first) {
        b.first = b.last = n;
        r.next = r.previous = 0;
        return;
    }
    // Walks back from the chain's end to the last record numbered below n, so appending a higher
    // number takes one step.
    int after = b.last;
    while (after && after > n) after = records_[static_cast<size_t>(after - 1)].previous;
    r.previous = after;
    // Example: with chain 3,9 and n = 5, after is 3, so previous is 3 and next is 9. The two lines
    // below patch the neighbours, or the bucket's ends.
    r.next = after ? records_[static_cast<size_t>(after - 1)].next : b.first;
    (r.previous ? records_[static_cast<size_t>(r.previous - 1)].next : b.first) = n;
    (r.next ? records_[static_cast<size_t>(r.next - 1)].previous : b.last) = n;
}

void EntryIndex::unlink(int n) {
    Record &r = records_[static_cast<size_t>(n - 1)];
    // An emptied bucket keeps its hash until grow drops it, so probes for other hashes still pass
    // through it.
    Bucket &b = *bucket(r.hash, false);
    (r.previous ? records_[static_cast<size_t>(r.previous - 1)].next : b.first) = r.next;
    (r.next ? records_[static_cast<size_t>(r.next - 1)].previous : b.last) = r.previous;
    r.next = r.previous = 0;
}

void EntryIndex::set(int n, RecordView r, const Key &key) {
    // n = size() + 1 appends a record of kind None, which the steps below fill.
    if (n > size()) {
        records_.emplace_back();
        names_.resize(names_.size() + NameBytes());
    } else {
        Record &old = records_[static_cast<size_t>(n - 1)];
        // The same key stays where it is: only its bytes change.
        if (old.kind != key.kind || old.hash != key.hash) {
            if (old.kind != Kind::None) unlink(n);
            // Marking None makes the step below link the record under its new key.
            old.kind = Kind::None;
        }
    }
    std::memcpy(names_.data() + static_cast<size_t>(n - 1) * NameBytes(), r.bytes(), NameBytes());
    Record &rec = records_[static_cast<size_t>(n - 1)];
    // Returns when there is no key to link, or when the unchanged key is still linked.
    if (key.kind == Kind::None || rec.kind != Kind::None) return;
    rec.kind = key.kind;
    rec.hash = key.hash;
    link(n);
}

// Nothing is linked here: find misses these records until linkAll runs.
void EntryIndex::add(RecordView r) {
    const Key key = keyOf(r);
    const size_t at = names_.size();
    names_.resize(at + NameBytes());
    std::memcpy(names_.data() + at, r.bytes(), NameBytes());
    Record &rec = records_.emplace_back();
    rec.kind = key.kind;
    rec.hash = key.hash;
}

void EntryIndex::linkAll() {
    // Each record's place in the table is fetched a few records ahead: the
    // records come in file order, their hashes anywhere in the table.
    constexpr size_t kAhead = 8;
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) prefetch({records_[i + kAhead].kind, records_[i + kAhead].hash});
        // Record numbers ascend here, so each link appends at its chain's end.
        if (records_[i].kind != Kind::None) link(static_cast<int>(i) + 1);
    }
}

int EntryIndex::find(RecordView r, const Key &key) const {
    if (key.kind == Kind::None) return 0;
    const Bucket *b = bucket(key.hash);
    if (!b) return 0;
    // Ascending order makes the lowest-numbered match win; records sharing only a hash are
    // rejected by kind and name.
    for (int n = b->first; n; n = records_[static_cast<size_t>(n - 1)].next) {
        const Record &rec = records_[static_cast<size_t>(n - 1)];
        if (rec.kind == key.kind && sameKey(key.kind, names(n), r)) return n;
    }
    return 0;
}

}  // namespace exchange
