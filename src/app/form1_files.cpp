// Files and leaving the program.

#include "form1.h"

#include "ui_form1.h"

using namespace knet7;

void Form1::open_Click() {}
void Form1::save_Click() {}
void Form1::saveas_Click() {}
void Form1::OpenConfigFile() {}
void Form1::SaveConfigFile() {}
void Form1::RequestExit() {}
void Form1::closeRequested() {}
