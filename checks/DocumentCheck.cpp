#include "checks/DocumentCheck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalogue/Berichtdefinities.h"
#include "checks/Bytes.h"
#include "checks/Names.h"

namespace korvex::checks {

namespace {

// The first LF or CR in [p, end), or end. One pass over the document: sixteen
// bytes at a time where the processor has SSE2 (every x86-64 does).
const char* FindLineEnd(const char* p, const char* const end) noexcept {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const auto ends = [&](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
    };
    // Records run to hundreds of bytes: 64 a branch, then the block that holds it.
    for (; end - p >= 64; p += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(ends(p), ends(p + 16)), _mm_or_si128(ends(p + 32), ends(p + 48)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; end - p >= 16; p += 16) {
        const int found = _mm_movemask_epi8(ends(p));
        if (found != 0)
            return p + __builtin_ctz(static_cast<unsigned>(found));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return end;
}

// The bytes of a field, if the line reaches its end.
std::optional<std::string_view> FieldOf(const Veld& veld, std::string_view start) noexcept {
    if (veld.Start < 0 || veld.Lengte < 0 ||
        static_cast<std::size_t>(veld.Start) + static_cast<std::size_t>(veld.Lengte) > start.size())
        return std::nullopt;
    return start.substr(static_cast<std::size_t>(veld.Start), static_cast<std::size_t>(veld.Lengte));
}

Finding AtField(Rule rule, std::int64_t line, const Veld& veld, std::string_view kind) {
    Finding finding = FindingAt(rule, line, veld.Start, veld.Eind, kind);
    finding.veld = veld.Naam;
    finding.nummer = veld.Nummer;
    finding.patroon = veld.Patroon;
    return finding;
}

// "Aanduiding Prestatiecodelijst" of "Aanduiding Prestatiecodelijst (01)".
std::string_view WithoutOrdinal(std::string_view naam) noexcept {
    if (naam.size() > 5 && naam.ends_with(')') && naam[naam.size() - 5] == ' ' && naam[naam.size() - 4] == '(' &&
        IsDigit(naam[naam.size() - 3]) && IsDigit(naam[naam.size() - 2]))
        return naam.substr(0, naam.size() - 5);
    return naam;
}

// The field of the parent record that a child's logical key repeats: the one of
// the same name, or of the same name but for a "(01)" that tells repeated fields apart.
const Veld* SameNamed(const Regel& parent, std::string_view naam) noexcept {
    for (const Veld& veld : parent.Velden)
        if (EqualsIgnoringCase(veld.Naam, naam))
            return &veld;
    for (const Veld& veld : parent.Velden)
        if (EqualsIgnoringCase(WithoutOrdinal(veld.Naam), WithoutOrdinal(naam)))
            return &veld;
    return nullptr;
}

// A record (at `line`, of `kind`) closed with fewer records of `child`'s kind under it than it must hold.
Finding TooFew(std::int64_t line, std::string_view kind, const Regel& child, std::int64_t counted) {
    Finding finding = FindingAt(Rule::RecordChildMissing, line, 0, 2, kind);
    finding.value = Excerpt(child.Kenmerk);
    finding.actual = counted;
    finding.expected = child.MinAantal;
    return finding;
}

// A record of `kind` past the most of its kind (`regel`) that one record of `under`'s kind may hold.
Finding TooMany(std::int64_t line, std::int64_t length, std::string_view kind, const Regel& regel,
                std::string_view under) {
    Finding finding = FindingAt(Rule::RecordChildExcess, line, 0, std::min<std::int64_t>(length, 2), kind);
    finding.value = Excerpt(under);
    finding.expected = regel.MaxAantal;
    return finding;
}

// The field right after `veld` in its record, when it is a debit/credit indicator.
const Veld* SignAfter(const Regel& regel, const Veld& veld) noexcept {
    const auto next = std::find_if(regel.Velden.begin(), regel.Velden.end(),
                                   [&](const Veld& other) { return other.Start == veld.Eind; });
    if (next == regel.Velden.end() || !IsDebitCreditField(next->Naam))
        return nullptr;
    return &*next;
}

}  // namespace

std::int64_t Report::OmittedTotal() const noexcept {
    std::int64_t total = 0;
    for (const std::int64_t count : omitted)
        total += count;
    return total;
}

DocumentChecker::DocumentChecker(const Bericht& bericht, CheckOptions options)
    : rules(bericht, options.encoding), findings(options.maxPerRule, options.stream, options.maxLevel),
      counts(bericht.Regels.size(), 0), summed(bericht.Regels.size(), false) {
    // A UTF-8 character takes up to four bytes.
    carryRoom = rules.LongestRecord() * (options.encoding == encoding::Encoding::Utf8 ? 4 : 1);
    carry.reserve(carryRoom);
    previousLine.reserve(rules.LongestRecord());
    const auto& records = rules.Records();

    // The structure, where the definition gives it: each record's parent, and
    // the fields of its logical key with the parent's fields they repeat.
    parentOf.resize(records.size());
    isParent.resize(records.size());
    mandatoryChildren.resize(records.size());
    keys.resize(records.size());
    keyBytes.resize(records.size());
    keyRuns.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Regel& regel = *records[i].regel;
        structureKnown = structureKnown || regel.Structuur;
        if (!regel.Structuur || regel.Ouder.empty() || regel.Ouder == "*")
            continue;
        const auto parent = rules.Find(regel.Ouder);
        if (!parent || *parent == i)
            continue;  // a parent the definition lacks: nothing to check it against
        parentOf[i] = parent;
        isParent[*parent] = true;
        if (regel.MinAantal > 0)
            mandatoryChildren[*parent].push_back(i);
        for (const Veld& veld : regel.Velden) {
            if (veld.Sleutel != "L")
                continue;
            if (const Veld* repeated = SameNamed(*records[*parent].regel, veld.Naam)) {
                keys[i].push_back({&veld, repeated});
                if (veld.Start >= 0 && veld.Lengte >= 0 && repeated->Start >= 0 && repeated->Lengte >= 0)
                    keyBytes[*parent] = std::max(keyBytes[*parent], static_cast<std::size_t>(repeated->Start) +
                                                                         static_cast<std::size_t>(repeated->Lengte));
            }
        }
    }

    // The order of detail kinds is checked where the structure of every detail record is known.
    std::optional<std::size_t> top;
    std::size_t details = 0;
    bool allPlaced = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].role != Role::Detail)
            continue;
        ++details;
        if (!top)
            top = i;
        allPlaced = allPlaced && NestingOf(records[i].regel->Naam) != Nesting::Unknown;
    }
    orderKnown = details <= 1 || allPlaced;
    opensGroup.resize(records.size());
    rank.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        opensGroup[i] = i == top || NestingOf(records[i].regel->Naam) == Nesting::OpensGroup;
        for (const RecordRules& other : records)
            rank[i] += other.regel->Kenmerk < records[i].regel->Kenmerk ? 1 : 0;
    }

    // A user's layout may make records each other's parents: those are not checked
    // for their place, so that every chain of parents ends.
    std::vector<bool> cyclic(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::optional<std::size_t> up = parentOf[i];
        for (std::size_t hops = 0; up && hops < records.size(); ++hops, up = parentOf[*up])
            if (*up == i) {
                cyclic[i] = true;
                break;
            }
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (cyclic[i]) {
            parentOf[i].reset();
            keys[i].clear();
        }
    for (auto& children : mandatoryChildren)
        std::erase_if(children, [&](std::size_t child) { return cyclic[child]; });
    for (std::size_t i = 0; i < records.size(); ++i)
        for (const KeyPair& pair : keys[i]) {
            const Veld& child = *pair.child;
            const Veld& parent = *pair.parent;
            if (child.Start < 0 || child.Lengte < 0 || parent.Start < 0 || parent.Lengte < 0)
                continue;  // never read: no finding
            const auto length = static_cast<std::size_t>(std::min(child.Lengte, parent.Lengte));
            auto& runs = keyRuns[i];
            if (child.Lengte != parent.Lengte) {
                runs.clear();  // fields unlike in width are never equal: always compared one by one
                runs.push_back({0, 0, std::numeric_limits<std::size_t>::max() / 2});
                break;
            }
            if (!runs.empty() && runs.back().child + runs.back().length == static_cast<std::size_t>(child.Start) &&
                runs.back().parent + runs.back().length == static_cast<std::size_t>(parent.Start))
                runs.back().length += length;
            else
                runs.push_back({static_cast<std::size_t>(child.Start), static_cast<std::size_t>(parent.Start), length});
        }

    if (const auto trailer = rules.Find(TrailerKind); trailer && records[*trailer].role == Role::Trailer)
        trailerRecord = trailer;
    if (!trailerRecord)
        return;
    const Regel& trailer = *records[*trailerRecord].regel;
    for (const Veld& veld : trailer.Velden) {
        if (const auto target = CounterOf(bericht, veld.Naam)) {
            Counter counter;
            counter.veld = &veld;
            counter.allDetails = target->allDetails;
            counter.record = target->regel;
            counters.push_back(counter);
        }
        const Veld* sign = SignAfter(trailer, veld);
        if (!IsTotalField(veld.Naam) || sign == nullptr)
            continue;
        Total total;
        total.amount = &veld;
        total.sign = sign;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].role != Role::Detail)
                continue;
            for (const Veld& detail : records[i].regel->Velden)
                if (IsAmountOf(veld.Naam, detail.Naam))
                    if (const Veld* detailSign = SignAfter(*records[i].regel, detail))
                        total.amounts.push_back({i, &detail, detailSign});
        }
        if (!total.amounts.empty())
            totals.push_back(std::move(total));
    }
    for (const Total& total : totals)
        for (const Amount& amount : total.amounts)
            summed[amount.record] = true;
}

DocumentChecker::DocumentChecker(const DocumentChecker& sofar, encoding::Encoding encoding) : DocumentChecker(sofar) {
    rules.encoding = encoding;
    carryRoom = rules.LongestRecord() * (encoding == encoding::Encoding::Utf8 ? 4 : 1);
    carryCharacters = {};
    carryCharacters.CountAscii(carryLength);
    // What the copy points into must be its own.
    lineFaults = LineFaults{findings};
    if (sofar.previousView.data() == sofar.previousLine.data())
        previousView = std::string_view(previousLine.data(), sofar.previousView.size());
}

void DocumentChecker::Feed(std::string_view bytes) {
    if (finished)
        throw std::logic_error("DocumentChecker: Feed after Finish");
    FeedChunk(bytes);
    KeepPrevious();
}

// The previous record, for duplicates, outlives the chunk it lay in.
void DocumentChecker::KeepPrevious() {
    if (previousRecord && previousView.data() != previousLine.data()) {
        previousLine.assign(previousView);
        previousView = previousLine;
    }
}

void DocumentChecker::FeedChunk(std::string_view bytes) {
    bytesFed += static_cast<std::int64_t>(bytes.size());
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end)
        return;
    if (pendingCr) {
        pendingCr = false;
        const bool crLf = *p == '\n';
        if (crLf)
            ++p;
        EndLine(p, p, crLf ? LineEnd::CrLf : LineEnd::Cr);
    }
    while (p < end) {
        // The editor ends a line at LF, CR LF and a lone CR alike. A correct record
        // ends where its definition says: there the line end need not be looked for.
        const std::size_t whole =
            carryLength == 0 ? rules.WholeRecordAt(p, static_cast<std::size_t>(end - p)) : 0;
        const char* const at = whole != 0 ? p + whole : FindLineEnd(p, end);
        lineInRanges = whole != 0;  // then a CR at `at` has a byte after it in the chunk
        if (at == end) {
            Partial(p, end);
            return;
        }
        if (*at == '\n') {
            EndLine(p, at, LineEnd::Lf);
            p = at + 1;
        } else if (at + 1 == end) {
            Partial(p, at);
            pendingCr = true;  // CR LF or a lone CR: the next chunk tells
            return;
        } else if (at[1] == '\n') {
            EndLine(p, at, LineEnd::CrLf);
            p = at + 2;
        } else {
            EndLine(p, at, LineEnd::Cr);
            p = at + 1;
        }
        lineInRanges = false;
    }
}

void DocumentChecker::Partial(const char* begin, const char* end) {
    const auto size = static_cast<std::size_t>(end - begin);
    const std::size_t room = carryRoom - std::min(carry.size(), carryRoom);
    carry.append(begin, std::min(size, room));
    carryLength += static_cast<std::int64_t>(size);
    if (rules.Encoding() == encoding::Encoding::Utf8)
        carryCharacters.Feed({begin, size});
}

void DocumentChecker::EndLine(const char* begin, const char* end, LineEnd lineEnd) {
    if (carryLength == 0) {
        // The whole line lies in this chunk: checked where it lies.
        lineInChunk = true;
        CheckWhole({begin, static_cast<std::size_t>(end - begin)}, lineEnd);
        lineInChunk = false;
        return;
    }
    Partial(begin, end);
    CheckCarry(lineEnd);
}

void DocumentChecker::CheckWhole(std::string_view line, LineEnd lineEnd) {
    if (rules.Encoding() == encoding::Encoding::Windows1252 || encoding::IsAscii(line)) {
        CheckLine(line, static_cast<std::int64_t>(line.size()), lineEnd, LineCheck::NoInvalid);
        return;
    }
    encoding::Utf8Reader reader;  // one pass for the count and the first invalid byte
    reader.Feed(line);
    reader.Finish();
    CheckLine(line, reader.Characters(), lineEnd, reader.FirstInvalid().value_or(LineCheck::NoInvalid));
}

void DocumentChecker::CheckCarry(LineEnd lineEnd) {
    if (rules.Encoding() == encoding::Encoding::Utf8) {
        carryCharacters.Finish();
        CheckLine(carry, carryCharacters.Characters(), lineEnd,
                  carryCharacters.FirstInvalid().value_or(LineCheck::NoInvalid));
        carryCharacters = {};
    } else {
        CheckLine(carry, carryLength, lineEnd, LineCheck::NoInvalid);
    }
    carry.clear();
    carryLength = 0;
}

void DocumentChecker::CheckLine(std::string_view start, std::int64_t length, LineEnd lineEnd,
                                std::int64_t firstInvalid) {
    const std::string_view kind = start.substr(0, std::min<std::size_t>(2, start.size()));
    const auto& records = rules.Records();

    // What follows the trailer is no part of the message: one finding for all
    // of it (and one for each further trailer), neither checked nor counted.
    if (trailerLine) {
        const std::optional<std::size_t> index = rules.Find(start);
        if (index && records[*index].role == Role::Trailer) {
            findings.Add(FindingAt(Rule::FileTrailerRepeated, line, 0, 2, kind));
        } else {
            if (!firstAfterTrailer) {
                firstAfterTrailer = line;
                firstAfterTrailerLength = length;
            }
            ++linesAfterTrailer;
        }
        ++line;
        return;
    }

    lineFaults.Reset();
    lastLength = length;
    const std::optional<std::size_t> index = rules.Check(start, length, line, lineFaults, firstInvalid, lineInRanges);
    if (index && rules.Encoding() == encoding::Encoding::Utf8 && !encoding::IsAscii(start)) {
        narrow.clear();
        for (std::size_t at = 0; at < start.size() && narrow.size() < rules.LongestRecord();) {
            const encoding::Character character = encoding::NextUtf8(start.substr(at));
            narrow += character.length == 1 ? start[at] : '\x7F';
            at += character.length;
        }
        start = narrow;
        lineInChunk = false;  // what the structure keeps of it lies in `narrow` now
    }
    if (index) {
        ++counts[*index];
        const RecordRules& record = records[*index];
        if (!record.length) {
            ++linesUnchecked;  // only its kind is known: it counts, and it has its place
            previousRecord.reset();
            CheckStructure(*index, {}, length, kind);
        } else {
            const bool duplicate = record.role != Role::Header && record.role != Role::Trailer &&
                                   Duplicate(*index, start, length);
            if (duplicate) {
                Finding finding = FindingAt(Rule::RecordDuplicate, line, 0, length, kind);
                findings.Add(finding);
            }
            // A repeated header has its own finding; the structure goes on around it.
            if (record.role != Role::Header || line == 0)
                CheckStructure(*index, start, length, kind);
            if (!duplicate)
                CheckSequence(record, start, kind);
        }
        if (record.role == Role::Trailer) {
            trailerLine = line;
            ReadTrailer(start);
        } else {
            CheckOrder(record, *index, start, kind);
        }
        if (record.role == Role::Detail && summed[*index])
            AddAmounts(*index, start);
    }
    if (!index) {
        previousNumber = noNumber;
        expectedNumber = noNumber;
    }  // a line of unknown kind may have been a detail record
    // Line 0 is the header's place: there, a line that is no record of the
    // definition is a broken header, not one more detail record.
    if (index ? records[*index].role != Role::Header && records[*index].role != Role::Trailer
              : kind.size() == 2 && line > 0 && kind != HeaderKind)
        ++detailLines;

    if (lineEnd == LineEnd::Cr || (lineEnd != LineEnd::None && firstLineEnd != LineEnd::None && lineEnd != firstLineEnd)) {
        Finding finding = FindingAt(Rule::FileLineEnd, line, length, length, kind);
        finding.actual = static_cast<std::int64_t>(lineEnd);
        finding.expected = static_cast<std::int64_t>(firstLineEnd);
        findings.Add(finding);
    } else if (firstLineEnd == LineEnd::None) {
        firstLineEnd = lineEnd;
    }
    ++line;
}

// Detail kinds ascend within a group; a lower kind may follow only where it opens
// a new group (see Names.cpp). A comment follows the detail record it names,
// directly or after that record's other comments.
void DocumentChecker::CheckOrder(const RecordRules& record, std::size_t index, std::string_view start,
                                 std::string_view kind) {
    const auto& records = rules.Records();
    if (record.role == Role::Detail) {
        if (orderKnown && previousDetail && rank[index] < rank[*previousDetail] && !opensGroup[index]) {
            Finding finding = FindingAt(Rule::RecordOrder, line, 0, 2, kind);
            finding.value = Excerpt(records[*previousDetail].regel->Kenmerk);
            findings.Add(finding);
        }
        previousDetail = index;
        previousIdSize.reset();
        if (record.detailId)
            if (const auto id = FieldOf(*record.detailId, start); id && id->size() <= previousId.size()) {
                std::memcpy(previousId.data(), id->data(), id->size());
                previousIdSize = id->size();
            }
        return;
    }
    if (record.role != Role::Comment)
        return;
    if (!previousDetail) {
        findings.Add(FindingAt(Rule::RecordOrderComment, line, 0, 2, kind));
        return;
    }
    if (!record.detailId || !previousIdSize)
        return;
    const std::string_view previous(previousId.data(), *previousIdSize);
    const auto id = FieldOf(*record.detailId, start);
    if (id && *id != previous) {
        Finding finding = AtField(Rule::RecordOrderComment, line, *record.detailId, kind);
        finding.value = Excerpt(previous);
        findings.Add(finding);
    }
}

// A record identical to the one just before it, in kind, length and bytes.
bool DocumentChecker::Duplicate(std::size_t index, std::string_view start, std::int64_t length) {
    const std::string_view kept = start.substr(0, std::min(start.size(), rules.LongestRecord()));
    const bool same = previousRecord == index && previousLength == length && previousView == kept;
    // A line that lies in the caller's bytes is looked at where it lies until the
    // chunk ends (KeepPrevious); one put together in `carry` is copied at once.
    if (lineInChunk) {
        previousView = kept;
    } else {
        previousLine.assign(kept);
        previousView = previousLine;
    }
    previousLength = length;
    previousRecord = index;
    return same;
}

// "Identificatie Detailrecord" numbers the detail records one up from the one before.
void DocumentChecker::CheckSequence(const RecordRules& record, std::string_view start, std::string_view kind) {
    if (record.role != Role::Detail || record.detailId == nullptr)
        return;
    const auto id = FieldOf(*record.detailId, start);
    const std::optional<std::int64_t> read = id ? ReadNumber(*id) : std::nullopt;
    if (!read) {
        previousNumber = noNumber;  // the field's own rules speak
        expectedNumber = noNumber;
        return;
    }
    const std::int64_t number = *read;
    // After a number out of line, the next may follow either: one wrong number
    // and a gap in the numbering are each one finding.
    const bool follows = previousNumber == noNumber || number == previousNumber + 1 ||
                         (expectedNumber != noNumber && number == expectedNumber + 1);
    expectedNumber = noNumber;
    if (!follows) {
        Finding finding = AtField(Rule::RecordSequence, line, *record.detailId, kind);
        finding.value = Excerpt(*id);
        finding.expected = previousNumber + 1;
        findings.Add(finding);
        expectedNumber = previousNumber + 1;
    }
    previousNumber = number;
}

// Each record under an open record of its parent's kind, at most MaxAantal of
// a kind under one, its logical keys those of the parent; a record closed (by
// one of its own level or higher) holds at least MinAantal of each child kind.
void DocumentChecker::CheckStructure(std::size_t index, std::string_view start, std::int64_t length,
                                     std::string_view kind) {
    if (!structureKnown)
        return;
    const auto& records = rules.Records();
    const Regel& regel = *records[index].regel;
    if (!regel.Structuur || regel.Ouder == "*")
        return;
    if (!regel.Ouder.empty() && !parentOf[index])
        return;
    // The deepest open record that is this one's parent or one of its ancestors.
    std::size_t at = 0;
    bool underParent = false;
    if (!regel.Ouder.empty()) {
        for (std::size_t i = depth; i > 0; --i)
            if (IsAncestor(frames[i - 1].record, index)) {
                at = i;
                underParent = frames[i - 1].record == *parentOf[index];
                break;
            }
        if (!underParent) {
            Finding finding = FindingAt(Rule::RecordParent, line, 0, std::min<std::int64_t>(length, 2), kind);
            finding.value = Excerpt(regel.Ouder);
            findings.Add(finding);
        }
    }
    while (depth > at)
        CloseFrame();
    // At the top, the file holds at most MaxAantal of a detail kind.
    if (regel.Ouder.empty() && records[index].role == Role::Detail && counts[index] > regel.MaxAantal)
        findings.Add(TooMany(line, length, kind, regel, HeaderKind));
    if (underParent) {
        Frame& parent = frames[depth - 1];
        if (++parent.children[index] > regel.MaxAantal)
            findings.Add(TooMany(line, length, kind, regel, records[parent.record].regel->Kenmerk));
        for (const KeyPair& pair : SameKeys(index, start, parent.bytes) ? std::span<const KeyPair>() : keys[index]) {
            const auto mine = FieldOf(*pair.child, start);
            const auto theirs = FieldOf(*pair.parent, parent.bytes);
            if (!mine || !theirs || *mine == *theirs || parent.Faulty(pair.parent->Start) ||
                lineFaults.At(pair.child->Start))
                continue;  // a faulty value has its own finding, and is no key to compare
            Finding finding = AtField(Rule::RecordKey, line, *pair.child, kind);
            finding.value = Excerpt(*mine);
            finding.patroon = records[parent.record].regel->Kenmerk;
            finding.expected = parent.line + 1;
            findings.Add(finding);
        }
    }
    // A record no other record belongs under is never anyone's parent: it opens no frame.
    if (!isParent[index])
        return;
    if (depth == frames.size())
        frames.emplace_back();
    Frame& frame = frames[depth++];
    frame.record = index;
    frame.line = line;
    frame.children.assign(records.size(), 0);
    frame.bytes.assign(start.substr(0, std::min(start.size(), keyBytes[index])));
    frame.faults = lineFaults;
}

// Whether every key of the line equals its parent's, compared a run of adjacent
// fields at a time: then none has a finding.
bool DocumentChecker::SameKeys(std::size_t index, std::string_view start, std::string_view parent) const noexcept {
    for (const KeyRun& run : keyRuns[index])
        if (run.child + run.length > start.size() || run.parent + run.length > parent.size() ||
            !SameBytes(start.data() + run.child, parent.data() + run.parent, run.length))
            return false;
    return true;
}

bool DocumentChecker::IsAncestor(std::size_t ancestor, std::size_t record) const noexcept {
    for (std::optional<std::size_t> up = parentOf[record]; up; up = parentOf[*up])
        if (*up == ancestor)
            return true;
    return false;
}

void DocumentChecker::CloseFrame() {
    const Frame& frame = frames[--depth];
    const auto& records = rules.Records();
    for (const std::size_t child : mandatoryChildren[frame.record]) {
        const Regel& regel = *records[child].regel;
        if (regel.MinAantal > frame.children[child])
            findings.Add(TooFew(frame.line, records[frame.record].regel->Kenmerk, regel, frame.children[child]));
    }
}

void DocumentChecker::AddAmounts(std::size_t index, std::string_view start) {
    for (Total& total : totals) {
        for (const Amount& amount : total.amounts) {
            if (amount.record != index || !total.sumKnown)
                continue;
            const auto text = FieldOf(*amount.amount, start);
            const auto sign = FieldOf(*amount.sign, start);
            if (!text || !sign) {
                total.sumKnown = false;
                continue;
            }
            if (AllBlank(*text))
                continue;
            const auto value = ReadNumber(*text);
            if (!value || (*sign != "D" && *sign != "C")) {
                total.sumKnown = false;  // no sum to compare with: the field's own rules speak
                continue;
            }
            const std::int64_t signedValue = *sign == "C" ? -*value : *value;
            if (__builtin_add_overflow(total.sum, signedValue, &total.sum))
                total.sumKnown = false;
        }
    }
}

void DocumentChecker::ReadTrailer(std::string_view start) {
    for (Counter& counter : counters) {
        const auto text = FieldOf(*counter.veld, start);
        if (!text || AllBlank(*text))
            continue;
        counter.read = true;
        counter.value = ReadNumber(*text);
        counter.text = Excerpt(*text);
    }
    for (Total& total : totals) {
        const auto text = FieldOf(*total.amount, start);
        const auto sign = FieldOf(*total.sign, start);
        if (!text || !sign || AllBlank(*text))
            continue;
        const auto value = ReadNumber(*text);
        if (value && *sign != "D" && *sign != "C")
            continue;  // a sign that is neither is no total to compare
        total.read = true;
        if (value)
            total.value = *sign == "C" ? -*value : *value;
        std::string shown(*text);
        shown += ' ';
        shown += *sign;
        total.text = Excerpt(shown);
    }
}

std::int64_t DocumentChecker::Counted(const Counter& counter) const noexcept {
    return counter.allDetails ? detailLines : counts[counter.record];
}

TrailerTally DocumentChecker::Tally() const {
    TrailerTally tally;
    tally.line = trailerLine;
    for (const Counter& counter : counters)
        tally.counts.push_back({counter.veld, Counted(counter)});
    for (const Total& total : totals)
        tally.sums.push_back({total.amount, total.sign, total.sumKnown ? std::optional(total.sum) : std::nullopt});
    return tally;
}

void DocumentChecker::FileFindings() {
    const std::string_view trailerKind = TrailerKind;
    while (depth > 0)
        CloseFrame();
    // A detail kind the file must hold at its top (an insured record at least).
    const auto& records = rules.Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Regel& regel = *records[i].regel;
        if (!regel.Structuur || !regel.Ouder.empty() || records[i].role != Role::Detail ||
            counts[i] >= regel.MinAantal || !trailerLine)
            continue;
        findings.Add(TooFew(0, HeaderKind, regel, counts[i]));
    }
    if (firstAfterTrailer) {
        Finding finding = FindingAt(Rule::FileAfterTrailer, *firstAfterTrailer, 0, firstAfterTrailerLength, {});
        finding.actual = linesAfterTrailer;
        findings.Add(finding);
    }
    if (!trailerRecord)
        return;
    if (!trailerLine) {
        findings.Add(FindingAt(Rule::FileTrailerMissing, line - 1, 0, 0, {}));
        return;
    }
    for (const Counter& counter : counters) {
        if (!counter.read)
            continue;
        const std::int64_t counted = Counted(counter);
        if (counter.value == counted)
            continue;
        Finding finding = AtField(Rule::FileCount, *trailerLine, *counter.veld, trailerKind);
        finding.actual = counted;
        finding.expected = counter.value.value_or(0);
        finding.value = counter.text;
        findings.Add(finding);
    }
    for (const Total& total : totals) {
        if (!total.read || !total.sumKnown || total.value == total.sum)
            continue;
        Finding finding = AtField(Rule::FileTotal, *trailerLine, *total.amount, trailerKind);
        finding.actual = total.sum;
        finding.expected = total.value.value_or(0);
        finding.value = total.text;
        findings.Add(finding);
    }
}

Report DocumentChecker::Finish() {
    if (finished)
        throw std::logic_error("DocumentChecker: Finish twice");
    finished = true;
    if (pendingCr) {
        pendingCr = false;
        CheckCarry(LineEnd::Cr);
    } else if (carryLength > 0 || line == 0) {
        // The last line without a line end; an empty document is one empty line.
        const bool afterTrailer = trailerLine.has_value();
        const std::string kind = carry.substr(0, std::min<std::size_t>(2, carry.size()));
        CheckCarry(LineEnd::None);
        // Every record ends with a line end; what follows the trailer has its own finding.
        if (lastLength > 0 && !afterTrailer)
            findings.Add(FindingAt(Rule::FileLastLineEnd, line - 1, lastLength, lastLength, kind));
    }
    FileFindings();

    Report report;
    report.findings = findings.TakeFindings();
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    report.omitted = findings.OmittedPerRule();
    report.lines = line;
    report.linesUnchecked = linesUnchecked;
    const auto& records = rules.Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (counts[i] == 0)
            continue;
        report.fieldsUnchecked += static_cast<std::int64_t>(records[i].valuesUnchecked.size());
        for (const Veld* veld : records[i].valuesUnchecked)
            if (!veld->Codelijst.empty() && codelists::Find(veld->Codelijst) == nullptr &&
                std::find(report.listsUnknown.begin(), report.listsUnknown.end(), veld->Codelijst) ==
                    report.listsUnknown.end())
                report.listsUnknown.push_back(veld->Codelijst);
    }
    return report;
}

namespace {
CheckOptions InWindows1252(CheckOptions options) {
    options.encoding = encoding::Encoding::Windows1252;
    options.stream = nullptr;
    return options;
}
}  // namespace

AutoEncodingChecker::AutoEncodingChecker(const Bericht& bericht, CheckOptions options)
    : bytes(bericht, InWindows1252(options)) {}

void AutoEncodingChecker::Feed(std::string_view text) {
    if (!beyondAscii && !encoding::IsAscii(text)) {
        beyondAscii = true;
        utf8.emplace(bytes, encoding::Encoding::Utf8);
    }
    if (utf8) {
        reader.Feed(text);
        if (reader.FirstInvalid())
            utf8.reset();  // no UTF-8: the bytes decide
        else
            utf8->Feed(text);
    }
    bytes.Feed(text);
}

Report AutoEncodingChecker::Finish() {
    reader.Finish();
    if (utf8 && reader.Decided() == encoding::Encoding::Utf8) {
        decided = encoding::Encoding::Utf8;
        return utf8->Finish();
    }
    return bytes.Finish();
}

std::optional<HeaderKey> ReadHeaderKey(std::string_view document) noexcept {
    const std::string_view first = document.substr(0, std::min(document.find_first_of("\r\n"), document.size()));
    if (first.size() < 9 || first.substr(2, 7).find('\0') != std::string_view::npos)
        return std::nullopt;
    return HeaderKey{first.substr(2, 3), first.substr(5, 2), first.substr(7, 2)};
}

const Bericht* RecogniseBericht(std::string_view document) {
    const auto key = ReadHeaderKey(document);
    if (!key)
        return nullptr;
    return Berichtdefinities::FindBericht(key->code, key->versie, key->subversie);
}

Report CheckDocument(const Bericht& bericht, std::string_view document, CheckOptions options) {
    DocumentChecker checker(bericht, options);
    checker.Feed(document);
    return checker.Finish();
}

Report CheckDocument(std::string_view document, CheckOptions options) {
    if (const Bericht* bericht = RecogniseBericht(document))
        return CheckDocument(*bericht, document, options);
    const std::string_view first = document.substr(0, std::min(document.find_first_of("\r\n"), document.size()));
    const std::size_t from = std::min<std::size_t>(2, first.size());
    const std::size_t to = std::min<std::size_t>(9, first.size());
    Finding finding = FindingAt(Rule::FileHeaderUnrecognised, 0, static_cast<std::int64_t>(from), static_cast<std::int64_t>(to),
                         first.substr(0, from));
    finding.value = Excerpt(first.substr(from, to - from));
    Report report;
    report.findings.push_back(finding);
    // Counted as the checker counts them: a final line end starts no line.
    for (std::size_t i = 0; i < document.size(); ++i)
        if (document[i] == '\n' || (document[i] == '\r' && (i + 1 == document.size() || document[i + 1] != '\n')))
            ++report.lines;
    if (document.empty() || (document.back() != '\n' && document.back() != '\r'))
        ++report.lines;
    return report;
}

}  // namespace korvex::checks
