/*
 * Guards the global board for the tests: builds the start-up tables, checks attack maps against a
 * recomputation, copies and compares whole positions, and sets positions up from FEN. A test
 * usually calls set(), takes a snapshot, makes and takes back moves, then compares a second
 * snapshot with the first. The state lives in the engine's globals, shared by the tests of a
 * process, and the tables must exist before set() runs.
 */
#include "support/fixture.h"

#include <cstring>
#include <mutex>

#include "eval/eval.h"
#include "search/search.h"

void build_tables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // In the start-up order; the key tables must be drawn exactly once.
        init_pseudoe();
        init_key_tables();
        init_manhattan();
        // Evaluation tables; they draw no keys, so their place does not matter.
        init_king_safe();
        init_pcsq();
    });
}

::testing::AssertionResult attacks_match()
{
    unsigned kept[128];
    std::memcpy(kept, board.attacks, sizeof kept);
    // The redraw overwrites board.attacks in place, so the old maps are saved first and copied
    // back before the comparison, whose early return then leaves the board as it was.
    board.redraw_attacks();
    unsigned fresh[128];
    std::memcpy(fresh, board.attacks, sizeof fresh);
    std::memcpy(board.attacks, kept, sizeof kept);
    for (int sq = 0; sq < 128; ++sq) {
        if (kept[sq] != fresh[sq]) {
            return ::testing::AssertionFailure()
                << "attack map of square 0x" << std::hex << sq << " is 0x" << kept[sq]
                << ", recomputed 0x" << fresh[sq];
        }
    }
    return ::testing::AssertionSuccess();
}

position_snapshot position_snapshot::take()
{
    position_snapshot s;
    std::memcpy(s.squares, board.squares, sizeof s.squares);
    std::memcpy(s.attacks, board.attacks, sizeof s.attacks);
    std::memcpy(s.plist, board.plist, sizeof s.plist);
    s.material[0] = board.material[0];
    s.material[1] = board.material[1];
    // The :: is needed: inside the struct, a plain force, castle or key would name the snapshot's
    // own member.
    s.force[0] = ::force[0];
    s.force[1] = ::force[1];
    s.castle = ::castle;
    s.enpassant = ::enpassant;
    s.fifty = ::fifty;
    s.side = ::side;
    s.xside = ::xside;
    s.ply = ::ply;
    s.count = board.hist.count;
    s.key = ::key;
    return s;
}

::testing::AssertionResult same_position(const position_snapshot& a, const position_snapshot& b)
{
    auto differ = [](const char* what) { return ::testing::AssertionFailure() << what << " differs"; };
    for (int sq = 0; sq < 128; ++sq) {
        const cSQUARE& x = a.squares[sq];
        const cSQUARE& y = b.squares[sq];
        // Testing x.type alone is enough for the index, as both types are known to be equal by
        // then.
        if (x.color != y.color || x.type != y.type || (x.type != pt_empty && x.index != y.index))
            return differ("square record") << " at 0x" << std::hex << sq;
        if (a.attacks[sq] != b.attacks[sq])
            return differ("attack map") << " at 0x" << std::hex << sq << ": 0x" << a.attacks[sq]
                                        << " vs 0x" << b.attacks[sq];
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 16; ++i)
            if (a.plist[c][i] != b.plist[c][i])
                return differ("piece list") << " (colour " << c << ", slot " << i << ")";
    if (a.material[0] != b.material[0] || a.material[1] != b.material[1]) return differ("material");
    if (a.force[0] != b.force[0] || a.force[1] != b.force[1]) return differ("force");
    if (a.castle != b.castle) return differ("castle");
    if (a.enpassant != b.enpassant) return differ("enpassant");
    if (a.fifty != b.fifty) return differ("fifty");
    if (a.side != b.side || a.xside != b.xside) return differ("side");
    if (a.ply != b.ply) return differ("ply");
    if (a.count != b.count) return differ("history count");
    if (a.key != b.key) return differ("key");
    return ::testing::AssertionSuccess();
}

void BoardTest::set(const std::string& fen)
{
    fen_ = fen;
    // The old trace must go before the new one is built. Traces form a stack, so assigning
    // directly would push the new FEN and then pop it in place of the old one.
    trace_.reset();
    trace_ = std::make_unique<::testing::ScopedTrace>(__FILE__, __LINE__, "FEN: " + fen);
    board.setup(fen.c_str());
    // A failed ASSERT leaves only set(); the calling test goes on with whatever position the board
    // holds.
    ASSERT_TRUE(position_is_legal()) << "not a position the engine can hold";
    ASSERT_EQ(board.isok(), 0);
}
