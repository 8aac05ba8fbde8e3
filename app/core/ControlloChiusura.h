#pragma once

// A window that may refuse to close (an edit in progress). The main window asks every child window before it
// closes, and "Chiudi Tutte" closes only those that agree.
class ControlloChiusura
{
public:
    virtual ~ControlloChiusura() = default;
    // True when the window may close now; when not, the window itself tells the user why.
    virtual bool FormCloseQuery() = 0;
};
