// A plain evaluation of the shot pipeline, step by step and pair by pair with
// nothing skipped: the reference the table's simulation is checked against.
#pragma once

#include "GameTable.h"

// Sees the table after every step; `energyMayGrow` tells that the step ran
// a formula that may add energy (pocket steering, a straight cushion met by
// a ball already moving away from it).
class IOracleObserver {
public:
    virtual void AfterStep(const CGameTable& table, int step, bool energyMayGrow) = 0;

protected:
    ~IOracleObserver() = default;
};

// Runs the whole shot on `table` the slow way (same set-up and outputs as
// CGameTable::SimulateShot).
void OracleSimulateShot(CGameTable& table, float vx, float vy, IOracleObserver* observer = nullptr);
