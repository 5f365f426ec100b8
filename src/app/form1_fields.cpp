// Numeric field validation and the cross-field rules.

#include "form1.h"

#include "ui_form1.h"

using namespace knet7;

void Form1::fieldGotFocus(int) {}
void Form1::fieldLostFocus(int) {}
void Form1::fieldKeyUp(int) {}
void Form1::RefocusField(int) {}
void Form1::EnforceMirrorCycle() {}
void Form1::EnforceLowEnergyCycle() {}
void Form1::UpdateSafetyOptions(bool) {}
