// The chat view's one road to its page: a named script function of the top
// page called with string and number arguments, and its result read back.
// The browser's document is behind it on Windows; tests put a recorder there.
#pragma once

#include <string>

struct PageArg {
    enum Kind { STRING, NUMBER };
    Kind kind;
    const char* text;  // STRING: multibyte text of the library
    int number;        // NUMBER

    static PageArg Text(const char* t) { return {STRING, t, 0}; }
    static PageArg Number(int n) { return {NUMBER, nullptr, n}; }
};

class IChatPage {
public:
    // false when the page has no function of that name (nothing is called).
    // result, when given, receives the function's result as multibyte text.
    virtual bool Call(const char* name, const PageArg* args, int count, std::string* result) = 0;

protected:
    ~IChatPage() {}
};
