// A document of 5 GB and 3 billion lines, as the 64-bit host opens it: the
// mark, the colours, the double-click and the list click land exactly where
// positions and lines beyond 32 bits say.
#include <stdexcept>

#include "Fixture.h"

namespace korvex::testing {
namespace {

// A read-only text of pieces, each a unit repeated: a few real lines around
// billions of virtual ones, without the memory. A unit ends in no CR, so that
// no CR LF straddles two pieces.
class SparseText final : public FakeText {
public:
    struct Piece {
        std::string unit;
        Position repeat = 1;
    };

    explicit SparseText(std::vector<Piece> pieces) : pieces(std::move(pieces)) {
        for (const Piece& piece : this->pieces) {
            std::vector<Position> starts;  // offsets in the unit where a line starts
            for (std::size_t i = 0; i < piece.unit.size(); ++i)
                if (piece.unit[i] == '\n' || (piece.unit[i] == '\r' && piece.unit[i + 1] != '\n'))
                    starts.push_back(static_cast<Position>(i) + 1);
            placed.push_back({length, lines, std::move(starts)});
            length += static_cast<Position>(piece.unit.size()) * piece.repeat;
            lines += static_cast<Line>(placed.back().starts.size()) * piece.repeat;
        }
    }

    Position Length() const override { return length; }
    Line Lines() const override { return lines + 1; }

    Position LineStart(Line line) const override {
        if (line == 0)
            return 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const auto perUnit = static_cast<Line>(placed[p].starts.size());
            const Line index = line - placed[p].lineStart - 1;  // of the line starts in this piece
            if (perUnit > 0 && index < perUnit * pieces[p].repeat)
                return placed[p].start + index / perUnit * UnitLength(p) + placed[p].starts[index % perUnit];
        }
        throw std::out_of_range("no such line");
    }

    Line LineOf(Position position) const override {
        const std::size_t p = PieceOf(position);
        const Position offset = position - placed[p].start;
        const Position within = offset % UnitLength(p);
        const auto& starts = placed[p].starts;
        return placed[p].lineStart + offset / UnitLength(p) * static_cast<Line>(starts.size()) +
               (std::upper_bound(starts.begin(), starts.end(), within) - starts.begin());
    }

    char At(Position position) const override {
        const std::size_t p = PieceOf(position);
        return pieces[p].unit[static_cast<std::size_t>((position - placed[p].start) % UnitLength(p))];
    }

    std::string Range(Position start, Position end) const override {
        std::string bytes;
        for (Position p = start; p < end; ++p)
            bytes += At(p);
        return bytes;
    }

    void Insert(Position, std::string_view) override { throw std::logic_error("a sparse text is read only"); }
    void Delete(Position, Position) override { throw std::logic_error("a sparse text is read only"); }

private:
    struct Placed {
        Position start;
        Line lineStart;  // the line starts before the piece
        std::vector<Position> starts;
    };

    Position UnitLength(std::size_t p) const { return static_cast<Position>(pieces[p].unit.size()); }

    std::size_t PieceOf(Position position) const {
        for (std::size_t p = pieces.size(); p-- > 0;)
            if (placed[p].start <= position && (position < placed[p].start + UnitLength(p) * pieces[p].repeat ||
                                                p + 1 == pieces.size()))
                return p;
        return 0;
    }

    std::vector<Piece> pieces;
    std::vector<Placed> placed;
    Position length = 0;
    Line lines = 0;
};

// The toy header; three billion empty lines; a trailer line of two billion
// nines; then the detail line and a last one.
constexpr Position emptyLines = 3'000'000'000;
constexpr Position nines = 2'000'000'000;
constexpr Position detail = 13 + emptyLines + nines + 1;  // where "04XY1234" starts
constexpr Line detailLine = 1 + emptyLines + 1;

static_assert(detail > (Position{1} << 32) && detailLine > (Line{1} << 31));

class LargeDocument : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        Main::alternateStylingEnabled = true;
        main = FakeEditor(std::make_shared<FakeDocument>(std::make_unique<SparseText>(std::vector<SparseText::Piece>{
                                                             {std::string(toyHeader) + "\n"},
                                                             {"\n", emptyLines},
                                                             {"99"},
                                                             {"9", nines - 2},
                                                             {"\n04XY1234\n990002"},
                                                         })),
                          0);
        Main::ei = &toy;
    }

    // The stretches where an indicator is set, as [start, end).
    std::vector<std::pair<Position, Position>> Set(const Runs& runs) const {
        std::vector<std::pair<Position, Position>> set;
        for (std::size_t run = 0; !runs.AllZero() && run < runs.Count(); ++run)
            if (runs.Value(run) != 0)
                set.emplace_back(runs.Start(run), runs.End(run));
        return set;
    }
    std::vector<std::pair<Position, Position>> Marked(int indicator) {
        return Set(main.Document().indicators[static_cast<std::size_t>(indicator)]);
    }
    std::vector<std::pair<Position, Position>> Highlighted() { return Set(main.Document().styles); }

    using Stretches = std::vector<std::pair<Position, Position>>;
};

TEST_F(LargeDocument, TheModelCountsItsLinesAndPositions) {
    EXPECT_EQ(main.LineFromPosition(detail), detailLine);
    EXPECT_EQ(main.PositionFromLine(detailLine), detail);
    EXPECT_EQ(main.LineEndPosition(detailLine), detail + 8);
    EXPECT_EQ(main.PositionFromLine(detailLine - 1), 13 + emptyLines);
    EXPECT_EQ(main.Length(), detail + 15);
}

TEST_F(LargeDocument, MarksAndColoursLandOnTheDetailLineAndLeaveIt) {
    UpdateAt(detail + 5);  // in Bedrag, columns 4 to 7
    EXPECT_EQ(Marked(Main::SCE_INDIC_ACTIVE), (Stretches{{detail + 4, detail + 8}}));
    EXPECT_EQ(Highlighted(), (Stretches{{detail + 4, detail + 8}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_FIRST), (Stretches{{detail, detail + 2}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_SECOND), (Stretches{{detail + 2, detail + 4}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_THIRD), Stretches{}) << "Bedrag carries the mark instead";
    EXPECT_EQ(panel.selected->Naam, "Bedrag");

    UpdateAt(detail + 2);  // in Code: only the gap moves
    EXPECT_EQ(Marked(Main::SCE_INDIC_ACTIVE), (Stretches{{detail + 2, detail + 4}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_SECOND), Stretches{});
    EXPECT_EQ(Marked(Main::SCE_INDIC_THIRD), (Stretches{{detail + 4, detail + 8}}));

    UpdateAt(3);  // the header: nothing is left on the detail line
    EXPECT_EQ(Marked(Main::SCE_INDIC_ACTIVE), (Stretches{{2, 5}}));
    EXPECT_EQ(Highlighted(), (Stretches{{2, 5}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_FIRST), (Stretches{{0, 2}, {9, 12}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_THIRD), (Stretches{{5, 7}}));

    UpdateAt(detail + 8);  // back, at the line's end: past the record, no mark
    EXPECT_EQ(Marked(Main::SCE_INDIC_ACTIVE), Stretches{});
    EXPECT_EQ(Highlighted(), Stretches{});
    EXPECT_EQ(Marked(Main::SCE_INDIC_FIRST), (Stretches{{detail, detail + 2}}));
    EXPECT_EQ(Marked(Main::SCE_INDIC_THIRD), (Stretches{{detail + 4, detail + 8}}));
}

TEST_F(LargeDocument, ADoubleClickAndAListClickSelectTheFieldThere) {
    UpdateAt(detail + 1);
    Main::DoubleClick(detail + 6, detailLine, 0);
    EXPECT_EQ(main.selection, std::make_pair(detail + 8, detail + 4));

    main.MoveCaret(detail + 1);
    Main::FieldListClick(*toy.FindRegel("04")->FindVeldByNaam("Bedrag"));
    EXPECT_EQ(main.Caret(), detail + 4);
}

}  // namespace
}  // namespace korvex::testing
