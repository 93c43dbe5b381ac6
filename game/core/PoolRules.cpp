/*
 * Judges one finished shot by the eight-ball rules, booking potted balls, fouls and extra shots in
 * the two player records. A potted black is settled first and ends the game; after it come a shot
 * that touched nothing, the open table, and the group of the first ball touched. The turn change
 * runs last because it reads the shotsLeft that those steps have updated. Table and view are
 * reached only through the effects interface, so the judge itself needs neither.
 */
#include "PoolRules.h"

#include "GameGlobals.h"
#include "GameStateRecord.h"
#include "GameTable.h"

namespace {

// The numbers are fixed because they select the text: 59153 + 10 makes CODE_LEFT_WINS text 59163.
// Left is seat 0 and right is seat 1.
enum StatusCode {
    CODE_NONE = -1,
    CODE_CHANGE_SHOOTER = 2,
    CODE_LEFT_WINS = 10,
    CODE_RIGHT_WINS = 11,
    CODE_CUE_POTTED = 12,
    CODE_NOTHING_TOUCHED = 13,
    CODE_BLACK_FIRST = 14,
    CODE_NO_RAIL = 15,
    CODE_GROUPS_SET = 16,
    CODE_SHOOT_AGAIN = 17,
    CODE_SOLIDS_NOT_FIRST = 18,
    CODE_STRIPES_NOT_FIRST = 19,
};

class CRulesJudge {
public:
    CRulesJudge(PlayerState players[2], ShotResult& shot, int shooter, IPoolRulesEffects& fx)
        : m_p(players), m_shot(shot), m_s(shooter == 1 ? 1 : 0), m_o(1 - m_s), m_fx(fx) {
        // Only a corrupt record names a ball above 15; such entries are passed
        // over rather than charged to anyone.
        int n = shot.pottedCount < kMaxPotted ? shot.pottedCount : kMaxPotted;
        for (int k = 0; k < n; ++k)
            if (shot.potted[k] < kBallCount)
                m_potted[m_pottedCount++] = shot.potted[k];
    }

    PoolRulesOutcome Judge();

private:
    int Potted(int k) const { return m_potted[k]; }
    int PottedCount() const { return m_pottedCount; }
    bool AnyPotted() const { return m_pottedCount > 0; }
    static int Group(int ball) { return CGameTable::GetBallGroup(ball); }

    // The opponent's AddShot here comes on top of the one at the turn change, so a foul that ends
    // the turn calls it twice.
    void Foul() {
        m_p[m_s].Foul();
        m_p[m_o].AddShot();
    }
    // Uses the same shotsLeft test as the turn change in Judge, so the code agrees with who shoots
    // next. Call it after any AddShot for this shot.
    int CarryOn() const { return m_p[m_s].shotsLeft <= 1 ? CODE_CHANGE_SHOOTER : CODE_SHOOT_AGAIN; }

    // After a foul the opponent's balls stay down, while the shooter's go back on the table and
    // are booked as down only when no spot is free. If a solids player fouls and pots 3 and 12,
    // the 3 is put back and the 12 is booked for the opponent.
    void PutBackOwnBalls() {
        for (int k = 0; k < PottedCount(); ++k) {
            int b = Potted(k);
            if (Group(b) == m_p[m_o].group)
                m_p[m_o].BallDown();
            else if (b == 0)
                continue;
            else if (!m_fx.RespotBall(b))
                m_p[m_s].BallDown();
        }
    }

    // Nobody owns a group yet, so these pots are banked in the shot record until OpenTable assigns
    // the groups. The counters stop at 255 instead of wrapping to 0.
    void CountOpenPots() {
        for (int k = 0; k < PottedCount(); ++k) {
            int g = Group(Potted(k));
            if (g == GROUP_SOLIDS && m_shot.solidsWhileOpen < 0xFF)
                ++m_shot.solidsWhileOpen;
            else if (g == GROUP_STRIPES && m_shot.stripesWhileOpen < 0xFF)
                ++m_shot.stripesWhileOpen;
        }
    }

    // Stops at 0, since a byte would wrap: 2 left minus 3 would store 255.
    static void TakeOff(PlayerState& p, int n) { p.ballsLeft = static_cast<uint8_t>(p.ballsLeft > n ? p.ballsLeft - n : 0); }

    int OpenTable();
    int OwnGroupFirst();
    int BlackFirst();

    PlayerState* m_p;
    ShotResult& m_shot;
    int m_s, m_o;
    IPoolRulesEffects& m_fx;
    int m_potted[kMaxPotted];
    int m_pottedCount = 0;
};

// The first rule that matches decides the code: touching the black first outranks a missing rail
// contact, which outranks a potted cue ball.
int CRulesJudge::OpenTable() {
    if (m_shot.firstTouched == 8) {
        Foul();
        if (AnyPotted())
            CountOpenPots();
        return CODE_BLACK_FIRST;
    }
    if (m_shot.NoRailContact()) {
        Foul();
        return CODE_NO_RAIL;
    }
    if (AnyPotted() && m_shot.CuePotted()) {
        Foul();
        CountOpenPots();
        return CODE_CUE_POTTED;
    }
    if (AnyPotted()) {
        // The first ball potted decides both groups: 11 and then 3 gives the shooter stripes and
        // books the 3 for the opponent.
        int first = Potted(0);
        int firstGroup = Group(first);
        bool solids = firstGroup == GROUP_SOLIDS;
        m_p[m_s].group = solids ? GROUP_SOLIDS : GROUP_STRIPES;
        m_p[m_o].group = solids ? GROUP_STRIPES : GROUP_SOLIDS;
        m_p[m_s].AddShot();
        // This is a ball number, not a BallGroup; TableOpen only compares with 0xFF, so any ball
        // number closes the table.
        m_shot.tableGroup = static_cast<uint8_t>(first);
        if (PottedCount() == 1) {
            m_p[m_s].BallDown();
        } else {
            for (int k = 0; k < PottedCount(); ++k) {
                if (Group(Potted(k)) == firstGroup)
                    m_p[m_s].BallDown();
                else
                    m_p[m_o].BallDown();
            }
        }
        PlayerState& solidsPlayer = solids ? m_p[m_s] : m_p[m_o];
        PlayerState& stripesPlayer = solids ? m_p[m_o] : m_p[m_s];
        // Pots banked on earlier shots come off on top of this shot's own. With stripesWhileOpen
        // at 2, the stripes player loses two more.
        TakeOff(solidsPlayer, m_shot.solidsWhileOpen);
        TakeOff(stripesPlayer, m_shot.stripesWhileOpen);
        return CODE_GROUPS_SET;
    }
    return CarryOn();
}

int CRulesJudge::OwnGroupFirst() {
    const int n = PottedCount();
    if (m_shot.NoRailContact()) {
        Foul();
        return CODE_NO_RAIL;
    }
    if (n >= 2 && m_shot.CuePotted()) {
        Foul();
        PutBackOwnBalls();
        return CODE_CUE_POTTED;
    }
    if (n >= 2) {
        // Comparing with the count before booking gives the shooter a single AddShot, however many
        // own balls fell.
        int before = m_p[m_s].ballsLeft;
        for (int k = 0; k < n; ++k) {
            if (Group(Potted(k)) == m_p[m_o].group)
                m_p[m_o].BallDown();
            else
                m_p[m_s].BallDown();
        }
        if (m_p[m_s].ballsLeft < before)
            m_p[m_s].AddShot();
        return CarryOn();
    }
    if (n == 1) {
        int b = Potted(0);
        if (b == 0) {
            Foul();
            return CODE_CHANGE_SHOOTER;
        }
        if (Group(b) == m_p[m_s].group) {
            m_p[m_s].AddShot();
            m_p[m_s].BallDown();
            return CODE_SHOOT_AGAIN;
        }
        if (Group(b) == m_p[m_o].group)
            m_p[m_o].BallDown();
    }
    return CarryOn();
}

// Touching the black first is legal only once the shooter has no own balls left; otherwise it is a
// foul whatever else happened. A shot that potted the black does not get here, as Judge has
// already ended the game.
int CRulesJudge::BlackFirst() {
    const int n = PottedCount();
    if (m_p[m_s].ballsLeft == 0) {
        if (m_shot.NoRailContact()) {
            Foul();
            return CODE_NO_RAIL;
        }
        if (!AnyPotted())
            return CarryOn();
        int code;
        if (m_shot.CuePotted()) {
            Foul();
            code = CODE_CUE_POTTED;
        } else {
            code = CarryOn();
        }
        for (int k = 0; k < n; ++k)
            if (Group(Potted(k)) == m_p[m_o].group)
                m_p[m_o].BallDown();
        return code;
    }
    Foul();
    if (!m_shot.NoRailContact()) {
        if (n == 1 && Potted(0) != 0) {
            int b = Potted(0);
            if (Group(b) != m_p[m_s].group)
                m_p[m_o].BallDown();
            else if (!m_fx.RespotBall(b))
                m_p[m_s].BallDown();
        } else if (n >= 2) {
            PutBackOwnBalls();
        }
    }
    return CODE_BLACK_FIRST;
}

PoolRulesOutcome CRulesJudge::Judge() {
    int code = CODE_NONE;
    m_p[m_s].foul = 0;
    m_shot.ScanPotted();

    if (m_shot.BlackPotted()) {
        // ballsLeft is still the count from before this shot, so potting the last own ball
        // together with the black loses.
        bool wins = m_p[m_s].ballsLeft == 0 && !m_shot.CuePotted() && m_shot.firstTouched == 8;
        // Seat 0 wins when it shoots and wins, or when seat 1 shoots and loses: for the latter,
        // false == false picks 0.
        int winner = (m_s == 0) == wins ? 0 : 1;
        code = winner == 0 ? CODE_LEFT_WINS : CODE_RIGHT_WINS;
        m_fx.ShowStatusMessage(GameStatusText(code));
        m_fx.EnableStartButton();
        m_fx.EndGame(winner);
        return PoolRulesOutcome{code, GS_GAME_OVER, m_s, winner};
    }

    if (m_shot.NoBallTouched()) {
        code = m_shot.CuePotted() ? CODE_CUE_POTTED : CODE_NOTHING_TOUCHED;
        Foul();
    } else if (m_shot.TableOpen()) {
        code = OpenTable();
    } else {
        int g = Group(m_shot.firstTouched);
        if (g == m_p[m_s].group && (g == GROUP_SOLIDS || g == GROUP_STRIPES)) {
            code = OwnGroupFirst();
        } else if (g == GROUP_BLACK) {
            code = BlackFirst();
        } else if (g == m_p[m_o].group && (g == GROUP_SOLIDS || g == GROUP_STRIPES)) {
            if (m_p[m_s].group == GROUP_SOLIDS)
                code = CODE_SOLIDS_NOT_FIRST;
            else if (m_p[m_s].group == GROUP_STRIPES)
                code = CODE_STRIPES_NOT_FIRST;
            Foul();
            if (AnyPotted())
                PutBackOwnBalls();
        }
        // Any other first ball (not a ball of the table's groups) is judged as no foul.
    }

    // Turn change.
    int next = m_s;
    // shotsLeft still includes the shot just played, so 1 or less ends the turn.
    if (m_p[m_s].shotsLeft <= 1) {
        m_p[m_s].shotsLeft = 0;
        next = m_o;
        m_p[m_o].AddShot();
        if (m_p[m_o].foul) {
            m_p[m_o].UseShot();
            m_p[m_s].foul = 0;
        }
    } else {
        m_p[m_s].UseShot();
        // Drops the opponent's old foul once the shooter is on the last shot, because the next
        // turn change tests that flag.
        if (m_p[m_s].shotsLeft == 1)
            m_p[m_o].foul = 0;
    }

    int state;
    if (m_shot.CuePotted()) {
        state = GS_BALL_IN_HAND;
        m_fx.BeginBallInHand(next);
    } else {
        state = GS_AIMING;
        m_fx.ResumeAiming(next);
    }
    if (const char* text = GameStatusText(code))
        m_fx.ShowStatusMessage(text);
    return PoolRulesOutcome{code, state, next, kNoWinner};
}

// The view's side of the rules: the table's records and the view's effects.
class CTableRulesEffects : public IPoolRulesEffects {
public:
    explicit CTableRulesEffects(CGameTable& t) : m_t(t) {}
    int RespotBall(int ball) override { return m_t.RespotBall(ball); }
    void ShowStatusMessage(const char* text) override {
        if (m_t.m_pTableView)
            m_t.m_pTableView->ShowStatusMessage(text);
    }
    void EnableStartButton() override {
        if (m_t.m_pTableView)
            m_t.m_pTableView->EnableStartButton();
    }
    void EndGame(int winner) override {
        m_t.m_winnerSeat = static_cast<BYTE>(winner);
        g_gameState = GS_GAME_OVER;
    }
    void BeginBallInHand(int shooter) override {
        m_t.m_shooterSeat = shooter;
        g_gameState = GS_BALL_IN_HAND;
        m_t.m_balls[0].onTable = 1;
        m_t.m_balls[0].x = g_aimPoint.x;
        m_t.m_balls[0].y = g_aimPoint.y;
        m_t.m_placementAllowed = 1;
        if (m_t.m_pTableView)
            m_t.m_pTableView->SetViewPreset(1);
    }
    void ResumeAiming(int shooter) override {
        // Seat and state are set before the view is called, so its aiming work can already read
        // the new shooter.
        m_t.m_shooterSeat = shooter;
        g_gameState = GS_AIMING;
        if (m_t.m_pTableView)
            m_t.m_pTableView->UpdateAimAndPower();
    }

private:
    CGameTable& m_t;
};

}  // namespace

PoolRulesOutcome ApplyPoolRules(PlayerState players[2], ShotResult& shot, int shooter,
                                IPoolRulesEffects& effects) {
    return CRulesJudge(players, shot, shooter, effects).Judge();
}

void CGameTable::ApplyPoolRules() {
    // m_shooterSeat is passed by value, so the effects may overwrite it while the judge still
    // works with the old seat.
    CTableRulesEffects effects(*this);
    ::ApplyPoolRules(m_players, m_shotResult, m_shooterSeat, effects);
}
