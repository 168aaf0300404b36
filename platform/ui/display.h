// Whether the window system is there: programs without a window of their own
// decide by it whether a message box can be shown or goes to standard error.
#pragma once

#include <string>

namespace ui {

// A display a person can look at, on which Qt can start: the first platform
// Qt will try that it can use is X with a server that answers (DISPLAY), a
// Wayland compositor that answers, or another one installed, not a headless
// one (offscreen, minimal) nor VNC.
bool HayPantalla();

// Qt can start its window system without aborting: a display as above, or a
// headless Qt platform (offscreen, minimal) chosen through QT_QPA_PLATFORM.
// A platform whose plugin is not installed, or whose display does not
// answer, does not count.
bool QtPuedeArrancar();

// The family's programs find each other's windows on the X server; on a
// desktop that also offers X (Wayland with XWayland) Qt is asked to use it,
// and without X it is told to try Wayland, then X, as the checks above do.
// Call before the QApplication is made; a platform chosen by the user stays.
void PrefiereX11();

// Why a program with windows cannot show them, and how to run it: names the
// display that is missing or does not answer (or the Qt platform that is not
// installed), then how a person runs the programs (the launcher in a desktop
// session, or on the VNC display the README describes, and formdesk from its
// button). One line, for standard error.
std::string MensajeSinPantalla(const std::string& programa);

// True when a QApplication (widgets) exists in this process.
bool HayAplicacion();

}  // namespace ui
