#pragma once

// A window that may refuse to close (an edit in progress). The main window asks every child window before it
// closes, and "Chiudi Tutte" closes only those that agree.
class ControlloChiusura
{
public:
    virtual ~ControlloChiusura() = default;
    // True when the window may close now; when not, the window itself tells the user why.
    virtual bool FormCloseQuery() = 0;
    // The program ends without asking (logout, shutdown): rows being edited, inserted, marked or searched are
    // dropped, so the window closes with nothing written.
    virtual void abbandonaOperazioni() {}
};
