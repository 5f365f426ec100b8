#pragma once
// The application object of a program that draws sheets without a window (knet7ctl): Qt's
// fonts and painters need a GUI application, which here never asks for a display (the
// offscreen platform), so a sheet is made on a server or over ssh as well.

#include <QCoreApplication>

#include <memory>

namespace knet7 {

std::unique_ptr<QCoreApplication> MakeSheetApplication(int& argc, char** argv);

} // namespace knet7
