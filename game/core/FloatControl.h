// Puts the floating-point unit into the state the shot simulation needs
// (round to nearest, no flush-to-zero, exceptions masked) for the guard's
// lifetime and gives the caller's state back afterwards. Other libraries on
// the UI thread may have changed it.
#pragma once

class CFloatControlGuard {
public:
    CFloatControlGuard();
    ~CFloatControlGuard();
    CFloatControlGuard(const CFloatControlGuard&) = delete;
    CFloatControlGuard& operator=(const CFloatControlGuard&) = delete;

private:
    unsigned int m_savedCsr;
};
