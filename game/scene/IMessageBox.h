// How portable scene code shows a message box (an OK box with a caption).
#pragma once

class IMessageBox {
public:
    virtual void Show(const char* text, const char* caption) = 0;

protected:
    ~IMessageBox() = default;
};
