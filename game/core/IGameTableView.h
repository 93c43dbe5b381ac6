// What the table logic asks of the view around it: the status line, the
// start button, the camera preset and the aiming work of the game flow.
#pragma once

class IGameTableView {
public:
    virtual void ShowStatusMessage(const char* text) = 0;
    virtual void EnableStartButton() = 0;
    virtual void SetViewPreset(int code) = 0;
    virtual void UpdateAimAndPower() = 0;

protected:
    ~IGameTableView() = default;
};
