#pragma once
// Who the program is to the desktop: its name and publisher (which also place
// the settings file), its version, the desktop entry a Wayland shell matches
// its windows to, and its icon.
#include <QIcon>
#include <QString>

// Called once at start, before any window is made.
void SetProgramIdentity();

// The icon of every window, drawn from the same picture as the installed one.
QIcon ProgramIcon();

// The About box's title: the name and the major and minor version ("Zendrik v1.0").
QString ProgramTitle();
