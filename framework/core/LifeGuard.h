// Tells code that runs a modal loop (or calls out to code that may) whether
// the object it works for is still there afterwards: a loop dispatches link,
// socket and timer messages, and the host or the program may let a window,
// a channel or a view go meanwhile.
//
//   CLifeToken alive = m_life.Token();
//   RunDialog();
//   if (!alive) return;  // this object is gone: touch nothing of it
#pragma once

#include <memory>

class CLifeToken {
public:
    CLifeToken() = default;  // stands for nothing: never alive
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
