// The serial link from the window: Turn ON/OFF, the port selector, read and write.

#include "form1.h"

#include "ui_form1.h"

using namespace knet7;

void Form1::TurnOnOff_Click() {}
void Form1::ReadData_Click() {}
void Form1::WriteData_Click() {}
void Form1::configport_Click() {}

void Form1::EnableLinkButtons()
{
    for (QPushButton* b : {ui->ReadData, ui->ReadData2, ui->WriteData, ui->WriteData2})
        b->setEnabled(true);
}

void Form1::DisableLinkButtons()
{
    for (QPushButton* b : {ui->ReadData, ui->ReadData2, ui->WriteData, ui->WriteData2})
        b->setEnabled(false);
}

void Form1::FocusLinkButton() {}
