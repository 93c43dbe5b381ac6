// Tells code that runs a modal loop whether the object it works for is still
// there afterwards: the host may release a channel, a window or a view while
// a dialog, a popup menu or a message box of the library runs.
//
//   CLifeToken alive = m_life.Token();
//   RunDialog();
//   if (!alive) return;  // this object is gone: touch nothing of it
#pragma once

#include <memory>

class CLifeToken {
public:
    explicit CLifeToken(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}
    explicit operator bool() const { return m_alive && *m_alive; }

private:
    std::shared_ptr<const bool> m_alive;
};

class CLifeGuard {
public:
    CLifeGuard() : m_alive(std::make_shared<bool>(true)) {}
    ~CLifeGuard() { *m_alive = false; }
    CLifeGuard(const CLifeGuard&) = delete;
    CLifeGuard& operator=(const CLifeGuard&) = delete;
    CLifeToken Token() const { return CLifeToken(m_alive); }

private:
    std::shared_ptr<bool> m_alive;
};
