#pragma once

#include <QApplication>

#include <cstdlib>

namespace lumetta::fuzz {

// The one application object of a Qt fuzz target, on the offscreen
// platform, made before the first input and kept until the process ends.
inline void StartQtApplication()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "lumetta-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace lumetta::fuzz
