// Operating modes and the Master/Slave role on the first page.

#include "form1.h"

#include "ui_form1.h"

using namespace knet7;

void Form1::ModeButton_Click(int) {}
void Form1::Master_Click(int) {}
void Form1::Slave_Click(int) {}
void Form1::Help_Click(int) {}
void Form1::SetModeFrameEnabled(int, bool, bool) {}
void Form1::ActivateModeFrame(int, bool) {}
void Form1::HighlightModeButton(int) {}
void Form1::ClearModePage() {}
void Form1::ResetAddressingOptions() {}
int Form1::highlightedMode() const { return -1; }
