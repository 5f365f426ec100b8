// The form refresh (configuration to controls) and the field gathering (controls to
// configuration).

#include "form1.h"

#include "ui_form1.h"

using namespace knet7;

void Form1::RefreshForm() {}
void Form1::ApplySecondPageRules() {}
void Form1::ApplySerialInterface() {}
void Form1::ApplyModelLayout() {}
void Form1::GatherFields() {}
void Form1::LoadDef_Click() {}
void Form1::P2OptRS232_Click() {}
void Form1::P2OptRS485_Click() {}
void Form1::P2_FlowCtrl_Click() {}
